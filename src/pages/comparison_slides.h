// A comparison's report as slides: the table, the partitions' picture,
// the key of the measures, and what --explain says of them, each a slide
// that fits a window of its own. Pure: the report's parts in, sections out.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pages/page.h"

namespace rules {

// A comparison's report as it went out, in its parts.
struct ComparisonReport {
  // The report's text (section_text's), its heading line first; the
  // table starts at table_from, the band of best partitions at band_from,
  // what more seeds give at commoner_from and the key at key_from.
  std::string text;
  std::size_t table_from = 0, band_from = 0, commoner_from = 0, key_from = 0;
  std::size_t choices = 0;
  bool radii = false;  // the choices are first radii, not coefficients
  PagePicture partitions = ComparisonFigures{};  // or the plane's
  BandTable band;  // shown as a table on the table's slide, for its text
  // What --explain said of the picture, of the table and of the band.
  Sentences of_picture, of_table, of_band;
};

// The heading and the table; the picture; what more seeds give, where
// anything; the key; then each group of sentences, where there are any.
std::vector<PageSection> comparison_sections(const ComparisonReport& report);

}  // namespace rules
