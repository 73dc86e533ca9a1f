#include "pages/band_html.h"

#include "text/escape_html.h"

namespace rules {

std::string band_html(const BandTable& band) {
  if (band.rows.empty()) return "";
  std::string html = "<table class=\"band\">";
  if (!band.sentence.empty())
    html += "<caption>" + escape_html(band.sentence) + "</caption>";
  for (const std::vector<std::string>& row : band.rows) {
    html += "<tr>";
    for (std::size_t c = 0; c < row.size(); c++) {
      const std::string cell = escape_html(row[c]);
      if (c == 0)
        html += "<th scope=\"row\">" + cell + "</th>";
      else if (c == band.starred)
        html += "<td class=\"star\">" + cell + "</td>";
      else
        html += "<td>" + cell + "</td>";
    }
    html += "</tr>";
  }
  return html + "</table>";
}

}  // namespace rules
