#include "pages/comparison_slides.h"

#include <algorithm>

namespace rules {

namespace {

// The text from..to, without the blank lines that part it from the rest.
std::string part_of(const std::string& text, std::size_t from, std::size_t to) {
  from = std::min(from, text.size());
  to = std::clamp(to, from, text.size());
  std::string part = text.substr(from, to - from);
  part.erase(0, part.find_first_not_of('\n'));
  part.erase(part.find_last_not_of('\n') + 1);
  return part;
}

}  // namespace

std::vector<PageSection> comparison_sections(const ComparisonReport& report) {
  const std::string compared =
      "Comparison of " + std::to_string(report.choices) +
      (report.radii ? (report.choices == 1 ? " first radius" : " first radii")
                    : (report.choices == 1 ? " coefficient" : " coefficients"));
  std::vector<PageSection> sections;
  // The heading line, and the table, which the picture comes between on
  // the terminal. The band of best partitions by number of groups goes
  // with the table, on this slide.
  PageSection table;
  table.heading = compared;
  // Where a picture came between, the table's part names the sample again
  // itself; the slide says it once.
  const std::string heading = part_of(report.text, 0, report.table_from);
  const std::string rows =
      part_of(report.text, report.table_from, report.band_from);
  table.text =
      (rows.starts_with(heading) ? rows : heading + "\n\n" + rows) + "\n";
  table.band = report.band;
  sections.push_back(std::move(table));
  PageSection picture;
  picture.heading = compared + ": the partitions";
  picture.picture = report.partitions;
  sections.push_back(std::move(picture));
  const std::string commoner =
      part_of(report.text, report.commoner_from, report.key_from);
  if (!commoner.empty()) {
    PageSection seeds;
    seeds.heading = compared + ": what more seeds give";
    seeds.text = commoner + "\n";
    sections.push_back(std::move(seeds));
  }
  PageSection key;
  key.heading = compared + ": the key";
  key.text = part_of(report.text, report.key_from, report.text.size()) + "\n";
  sections.push_back(std::move(key));
  const auto add_sentences = [&](const Sentences& sentences,
                                 const char* about) {
    if (sentences.empty()) return;
    PageSection said;
    said.heading = compared + ": " + about;
    said.explanations = sentences;
    sections.push_back(std::move(said));
  };
  add_sentences(report.of_picture, "reading the picture");
  add_sentences(report.of_table, "reading the table");
  add_sentences(report.of_band, "reading the best partitions");
  return sections;
}

}  // namespace rules
