#include "pages/plane_figures.h"

#include <algorithm>

#include "pictures/palette.h"
#include "text/escape_html.h"

namespace rules {

namespace {

// A square in a figure, under its label when it has one, over its legend.
std::string figure_of(const PlaneDrawing& drawing, const std::string& legend,
                      const std::string& label = {}) {
  std::string html = "<figure class=\"plane\">";
  if (!label.empty())
    html += "<figcaption>" + escape_html(label) + "</figcaption>";
  return html + svg_of(drawing) + "<figcaption>" + legend +
         "</figcaption></figure>";
}

// The taxa's keys, each in its ink, and the points left.
std::string taxa_legend(const PlaneDrawing& drawing, bool left) {
  std::string legend = "each tacson in its colour, with its last circle:";
  for (std::size_t t = 0; t < drawing.inks.size(); t++)
    legend += " <span class=\"k" + std::to_string(drawing.inks[t]) +
              "\">\u25CF " + std::to_string(t + 1) + "</span>";
  if (left)
    legend += "; <span class=\"ko\">\u25CB</span> left without a tacson";
  return legend;
}

}  // namespace

std::string plane_figure(const PlaneViewFigures& view) {
  const PlaneDrawing drawing = plane_view_drawing(view);
  std::string legend =
      "<span class=\"km\">\u25CF</span> inside the circle, "
      "<span class=\"ko\">\u25CB</span> outside it, as is a point on it, "
      "<span class=\"kc\">+</span> its center";
  if (drawing.centers.size() > 1)
    legend += ", <span class=\"ko\">+</span> earlier centers";
  return figure_of(drawing, legend);
}

std::string plane_figure(const PlaneReportFigures& report) {
  const PlaneDrawing drawing = plane_report_drawing(report);
  return figure_of(drawing, taxa_legend(drawing, !report.left_x.empty()));
}

std::string plane_figure(const PlaneComparisonFigures& compared) {
  std::string html;
  for (const LabelledPlaneReport& partition : compared.partitions) {
    const PlaneDrawing drawing = plane_report_drawing(partition.report);
    html += figure_of(drawing,
                      taxa_legend(drawing, !partition.report.left_x.empty()),
                      partition.label);
  }
  return html;
}

}  // namespace rules
