// The plane's pictures on a page: each view's square and the report's
// partition as SVG (pictures/plane_drawing.h), each in a figure over a
// legend of its marks, where the page puts a pause's picture. Pure.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pictures/plane_drawing.h"

namespace rules {

// A comparison's partitions of one set of points, each labelled
// ("K=0.5").
struct LabelledPlaneReport {
  std::string label;
  PlaneReportFigures report;
};
struct PlaneComparisonFigures {
  std::vector<LabelledPlaneReport> partitions;
};

// The figures of a picture in the plane, as HTML, appended to html.
void add_plane_figure(std::string& html, const PlaneViewFigures& view);
void add_plane_figure(std::string& html, const PlaneReportFigures& report);
void add_plane_figure(std::string& html,
                      const PlaneComparisonFigures& compared);

// The page's rules for the plane's squares, which fit a slide's height
// and stand side by side where the width holds them: only in a page that
// has them.
constexpr std::string_view plane_style_sheet =
    "figure.plane{display:inline-block;vertical-align:top;margin-right:1em}\n"
    "svg.plane{width:min(100%,60vh,30rem)}\n";

// Whether a page's picture is the plane's.
template <class PagePicture>
bool is_plane(const PagePicture& picture) {
  return std::visit(
      [](const auto& figures) {
        return requires(std::string & html) {
          add_plane_figure(html, figures);
        };
      },
      picture);
}

// The figures of a page's picture where it is the plane's, appended to
// html; else none.
template <class PagePicture>
void add_plane_figures(std::string& html, const PagePicture& picture) {
  std::visit(
      [&](const auto& figures) {
        if constexpr (requires { add_plane_figure(html, figures); })
          add_plane_figure(html, figures);
      },
      picture);
}

}  // namespace rules
