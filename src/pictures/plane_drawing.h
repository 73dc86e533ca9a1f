// The plane's pictures drawn for a page, as SVG: the square field with y
// pointing up, from the same figures as the terminal's plane pictures,
// with the meanings of the line's drawings (pictures/drawing.h): members,
// points outside, the view's circle at its exact radius, its center, the
// path of earlier centers, each taxon in its colour. Strokes keep their
// width on the screen whatever the Range, so every field looks alike.
// Pure: figures in, geometry out, and the geometry written as SVG markup.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/drawing.h"
#include "pictures/plane_plot.h"

namespace rules {

// One taxon view in the plane: the whole-range view, or a pass of a taxon.
struct PlaneViewFigures {
  std::vector<int16_t> x, y;  // the live points
  int range = 0;
  PlaneCircle view{};
  // The centers of the taxon's passes so far, oldest first, this view's
  // own the last; empty for the whole-range view.
  std::vector<int16_t> path_x, path_y;
};

// The report in the plane: each taxon's points and its last circle, and
// the points no taxon took.
struct PlaneReportFigures {
  std::vector<std::vector<int16_t>> taxa_x, taxa_y;
  std::vector<PlaneCircle> circles;  // in taxon order
  std::vector<int16_t> left_x, left_y;
  int range = 0;
};

// A place in the field, as the figures give it: y counts up.
struct FieldPoint {
  int x, y;
};

// A point drawn: a member, one outside, a taxon's, or one left; a
// taxon's in its ink (from 1), which keeps neighbours apart.
struct PlaneDot {
  FieldPoint at;
  DotKind kind;
  int ink = 0;
};

// A circle drawn: the view's (ink 0), or a taxon's last, in its ink.
struct PlaneRing {
  PlaneCircle circle;
  int ink = 0;
};

struct PlaneDrawing {
  std::string title;  // in words, for a screen reader
  int side = 2;       // the viewBox runs from 0 to side both ways: Range + 1
  std::vector<PlaneDot> dots;
  std::vector<PlaneRing> rings;
  // The view's center and the earlier centers shown, oldest first, its
  // own the last; none for the report.
  std::vector<FieldPoint> centers;
  std::vector<int> inks;  // the report's: each taxon's ink, from 1
};

PlaneDrawing plane_view_drawing(const PlaneViewFigures& view);
PlaneDrawing plane_report_drawing(const PlaneReportFigures& report);

// An <svg> element, of class "plane", whose first child is its <title>;
// its classes take their colours from the page's style sheet, as the
// line's drawings do.
std::string svg_of(const PlaneDrawing& drawing);
// The same element, appended to svg.
void append_svg(std::string& svg, const PlaneDrawing& drawing);

}  // namespace rules
