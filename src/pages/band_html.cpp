/*
 * Writes a band as one HTML table, its caption and cells passed through append_escaped; band_html
 * runs append_band_html on an empty string.
 */
#include "pages/band_html.h"

#include "text/escape_html.h"

namespace rules {

void append_band_html(std::string& html, const BandTable& band) {
  if (band.rows.empty()) return;
  html += "<table class=\"band\">";
  if (!band.sentence.empty()) {
    html += "<caption>";
    append_escaped(html, band.sentence);
    html += "</caption>";
  }
  for (const std::vector<std::string>& row : band.rows) {
    html += "<tr>";
    for (std::size_t c = 0; c < row.size(); c++) {
      // The name column is tested first, so a starred of 0 marks nothing; with 2, a row's third
      // entry gets the star class.
      if (c == 0)
        html += "<th scope=\"row\">";
      else if (c == band.starred)
        html += "<td class=\"star\">";
      else
        html += "<td>";
      append_escaped(html, row[c]);
      html += c == 0 ? "</th>" : "</td>";
    }
    html += "</tr>";
  }
  html += "</table>";
}

std::string band_html(const BandTable& band) {
  std::string html;
  append_band_html(html, band);
  return html;
}

}  // namespace rules
