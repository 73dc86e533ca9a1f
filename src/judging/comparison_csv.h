// The comparison's table as CSV, for a spreadsheet: a row per choice, with
// its figures in full. Pure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "judging/comparison.h"

namespace rules {

// The rows under a header (RFC 4180, "\n" line ends): the choice, the
// seed of the runs, the taxa and their sizes, then the figures at six
// decimals, each empty where the table shows "-".
std::string comparison_csv(const std::vector<ComparedChoice>& choices,
                           Varied varied, uint32_t seed);

}  // namespace rules
