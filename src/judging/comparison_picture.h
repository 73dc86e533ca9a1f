// The picture of a comparison: several partitions of one sample on one
// number line, so that a class sees where they differ. Pure: partitions
// in, lines out, each mark as the report's picture draws it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/plot.h"

namespace rules {

// One run's partition of the sample, as the report's picture takes it,
// under the label that names its choice ("K=0.5").
struct LabelledPartition {
  std::string label;
  std::span<const std::span<const int16_t>> taxa;  // each taxon's members
  std::span<const int16_t> left;                   // the elements no taxon took
};

// The sample's density line, then a line per partition that starts with
// its label and marks each value's column with its taxon's glyph, then the
// scale and the report's legend. The labels stand in a column of their
// own at the left, so that a value has the same column on every line.
// Empty when width leaves the number line too narrow.
std::vector<Line> comparison_picture(
    std::span<const int16_t> values,
    std::span<const LabelledPartition> partitions, int range, int width,
    bool colour);

}  // namespace rules
