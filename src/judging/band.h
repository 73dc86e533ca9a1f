// The band under a comparison's table: for each number of groups, the
// least WSS of any partition of the whole sample into that many, and how
// clear that best partition's groups are, so that a class sees how many
// groups the sample itself has. Pure: values in, figures and lines out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "judging/measures.h"

namespace rules {

// The best partition into one number of groups.
struct BandColumn {
  std::size_t groups = 0;
  double least_wss = 0;
  std::optional<double> silhouette;  // undefined for 1 group, or 1 a group
};

struct Band {
  std::vector<BandColumn> columns;  // for 1 group up
  // The number of groups whose best partition has the largest silhouette
  // (the fewest of those as large); none where no silhouette is defined.
  std::optional<std::size_t> starred;
};

// Groups from 1 to the larger of 6 and most_in_a_row, but at most the
// sample's distinct values and 12.
Band best_band(std::span<const int16_t> values, std::size_t most_in_a_row);
// The same, from the best partitions memo keeps of its values.
Band best_band(SampleMemo<int16_t>& memo, std::size_t most_in_a_row);

// The band's three rows, as cells: the name of each row first ("groups",
// "least WSS", "silh."), then a cell for each number of groups; the
// starred silhouette ends in "*".
std::vector<std::vector<std::string>> band_cells(const Band& band);

// "The best partitions are clearest with 3 groups (*)."; empty with none
// starred.
std::string band_sentence(const Band& band);

// The band in lines of at most width columns: its rows with a column per
// number of groups, in as many bands one under another as it takes, a
// blank line between two; where a line holds too few columns, a line of
// pairs for each number ("3 groups: WSS=426.7 silh.=0.74*"), no pair
// split. Then the sentence, wrapped.
std::vector<std::string> band_lines(const Band& band, std::size_t width);

}  // namespace rules
