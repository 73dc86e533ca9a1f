// The band of best partitions by number of groups on a comparison's page,
// as an HTML table. Pure: the band's cells as the terminal prints them in,
// markup out.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace rules {

struct BandTable {
  // The rows, each its name first, then a cell for each number of groups;
  // none for a comparison without a band.
  std::vector<std::vector<std::string>> rows;
  std::size_t starred = 0;  // the starred column, from 1; 0 for none
  std::string sentence;     // that names it
};

// A table with the row names as headers, the starred column marked, and
// its sentence as a caption; empty for no rows.
std::string band_html(const BandTable& band);
// The same, appended to html.
void append_band_html(std::string& html, const BandTable& band);

}  // namespace rules
