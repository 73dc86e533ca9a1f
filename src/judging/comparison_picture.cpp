/*
 * Draws several partitions over one shared number line by reserving a label column at the left and
 * giving the rest of the width to the line. density_line fixes the scale once, and every later
 * line is built from it.
 */
#include "judging/comparison_picture.h"

#include <algorithm>

namespace rules {

std::vector<Line> comparison_picture(
    std::span<const int16_t> values,
    std::span<const LabelledPartition> partitions, int range, int width,
    bool colour) {
  std::size_t labels = 0;
  // One more than the longest label, so a space always follows: with "K=0.5" and "K=0.75" the
  // column is 7 wide.
  for (const LabelledPartition& p : partitions)
    labels = std::max(labels, p.label.size() + 1);
  const int room = width - static_cast<int>(labels);
  const NumberLine line = density_line(values, range, room);
  if (line.density.empty()) return {};
  const std::string indent(labels, ' ');
  std::vector<Line> lines{{indent + line.density, {}}};
  for (const LabelledPartition& p : partitions) {
    Line marks = taxon_line(line, p.taxa, p.left, range, colour);
    std::string label = p.label;
    label.resize(labels, ' ');
    marks.text.insert(0, label);
    marks.text.erase(marks.text.find_last_not_of(' ') + 1);
    // Spans were placed before the label went in, so they move right with the text.
    for (Span& span : marks.spans) span.from += labels;
    lines.push_back(std::move(marks));
  }
  lines.push_back({indent + scale_line(line, range), {}});
  lines.push_back({legend_line(report_legend, width), {}});
  return lines;
}

}  // namespace rules
