/*
 * Turns plane drawings into HTML figures, the SVG square first and then a legend of its marks.
 * Each figure is built in a fixed order on the caller's string: opening, legend text, closing
 * tags. A view and a report give one figure, while a comparison sends its partitions through the
 * report's path one by one, each under its label.
 */
#include "pages/plane_figures.h"

#include <algorithm>
#include <string_view>

#include "pictures/palette.h"
#include "text/escape_html.h"
#include "text/formatting.h"

namespace rules {

namespace {

// A square in a figure, under its label when it has one; its legend comes
// next, and then the figure's end.
void open_figure(std::string& html, const PlaneDrawing& drawing,
                 std::string_view label = {}) {
  // Leaves the legend's figcaption open, so the caller must append the legend and then figure_end.
  html += "<figure class=\"plane\">";
  if (!label.empty()) {
    html += "<figcaption>";
    append_escaped(html, label);
    html += "</figcaption>";
  }
  append_svg(html, drawing);
  html += "<figcaption>";
}

constexpr std::string_view figure_end = "</figcaption></figure>";

// The taxa's keys, each in its ink, and the points left.
void add_taxa_legend(std::string& html, const PlaneDrawing& drawing,
                     bool left) {
  html += "each tacson in its colour, with its last circle:";
  // Keys count from 1 and inks from 0: inks[0] colours the key numbered 1.
  for (std::size_t t = 0; t < drawing.inks.size(); t++)
    append_formatted<int, int>(html, " <span class=\"k%d\">\u25CF %d</span>",
                               drawing.inks[t], static_cast<int>(t + 1));
  if (left) html += "; <span class=\"ko\">\u25CB</span> left without a tacson";
}

void add_report(std::string& html, const PlaneReportFigures& report,
                std::string_view label) {
  const PlaneDrawing drawing = plane_report_drawing(report);
  open_figure(html, drawing, label);
  add_taxa_legend(html, drawing, !report.left_x.empty());
  html += figure_end;
}

}  // namespace

void add_plane_figure(std::string& html, const PlaneViewFigures& view) {
  const PlaneDrawing drawing = plane_view_drawing(view);
  open_figure(html, drawing);
  html +=
      "<span class=\"km\">\u25CF</span> inside the circle, "
      "<span class=\"ko\">\u25CB</span> outside it, as is a point on it, "
      "<span class=\"kc\">+</span> its center";
  // A single center is the current one, so earlier ones need a key only from two centers on.
  if (drawing.centers.size() > 1)
    html += ", <span class=\"ko\">+</span> earlier centers";
  html += figure_end;
}

void add_plane_figure(std::string& html, const PlaneReportFigures& report) {
  // With an empty label open_figure writes no caption above the square.
  add_report(html, report, {});
}

void add_plane_figure(std::string& html,
                      const PlaneComparisonFigures& compared) {
  for (const LabelledPlaneReport& partition : compared.partitions)
    add_report(html, partition.report, partition.label);
}

}  // namespace rules
