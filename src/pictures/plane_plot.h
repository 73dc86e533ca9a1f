// Pictures in the plane: the square field [1, Range]^2 as 2H cells by H
// rows of text, y upwards, so that on a cell of about 1:2 it looks square.
// Points are glyphs; circles and the path of earlier centers are braille
// dots (pictures/braille.h), or ASCII where the terminal takes no UTF-8.
// A taxon view, the report's partition, and a comparison's partitions.
// Pure: points in, lines out, colour as spans as on the line
// (pictures/plot.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/point.h"
#include "pictures/braille.h"
#include "pictures/plot.h"

namespace rules {

// Points of the plane: point i is (x[i], y[i]).
struct PlanePoints {
  std::span<const int16_t> x, y;
  std::size_t size() const { return x.size(); }
};

// A circle of the field; which points it holds is the clustering's own
// test, inside(point, center(), radius) (core/arithmetic.h), so a point
// on the circle is outside it.
struct PlaneCircle {
  int x, y, radius;
  Point center() const {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
  }
};

// Cell glyphs besides the line's (density_glyphs, taxon_glyph, left_alone,
// shared_column): the center, and the ASCII circle and path.
constexpr char plane_center = '+', ascii_circle = 'o', ascii_path = 'x';
// The frame around the field: a line of these above and below it, a bar
// either side.
constexpr char field_edge = '-', field_side = '|';

// Earlier centers drawn in a view, besides its own.
constexpr std::size_t plane_history = 6;

// Where a value falls on an axis from 1 to top cut into dots equal
// shares, values off the axis in its end dots: column_of(value, top,
// dots), by a multiply and a shift instead of a division, since every
// view places every point. per_value is dots / top in 32-bit fixed point,
// rounded up by less than 1 / top of its last unit; (value - 1) times it
// overshoots the true quotient by less than top such units, at most
// 1 / top of a whole one for every top to 65536, while the true
// quotient's fraction stays at least 1 / top short of its next whole
// number: so the shift keeps the division's quotient (a test goes through
// every value of every top to 9999). Halved, a dot is its cell; quartered,
// its row of cells.
class DotScale {
 public:
  DotScale(int top, int dots)
      : last_(std::max(top, 1) - 1),
        per_value_(((static_cast<uint64_t>(std::max(dots, 0)) << 32) +
                    static_cast<uint64_t>(last_)) /
                   (static_cast<uint64_t>(last_) + 1)) {}
  int64_t dot(int value) const {
    const int from_first = std::clamp(value - 1, 0, last_);
    return static_cast<int64_t>(
        static_cast<uint64_t>(from_first) * per_value_ >> 32);
  }

 private:
  int last_;  // top - 1
  uint64_t per_value_;
};

// The field's rows: through a pipe, and the least and most on a terminal.
constexpr int piped_field_rows = 10;
constexpr int fewest_field_rows = 8, most_field_rows = 30;

// The columns that a field of rows takes, its frame included.
constexpr int field_width(int rows) { return 2 * rows + 2; }

// The field's rows on a terminal of window_rows by window_columns, where
// other_lines are the lines the screen holds at the pause besides the
// field's own rows (the view's heading, its listing, the picture's other
// lines, view_lines_besides_rows, the count, the prompt): the most, from
// fewest_field_rows to most_field_rows, that fit the window, else
// fewest_field_rows; then fewer where the field would be wider than the
// window, down to 0 where not even one row fits.
int field_rows(int window_rows, int window_columns, int other_lines);

// Whether the terminal's characters are UTF-8, so braille can be drawn:
// the first of LC_ALL, LC_CTYPE and LANG that is set and not empty
// decides, as the C library takes them, by its character set (after a
// dot, before any @), "UTF-8" or "utf8" in any case. None set is the C
// locale: not UTF-8. Each null where unset.
bool locale_is_utf8(const char* lc_all, const char* lc_ctype, const char* lang);

// How a field is drawn.
struct FieldStyle {
  int rows = piped_field_rows;
  bool braille = true;  // else the ASCII circle and path
  bool colour = false;
};

// The lines a view's picture takes besides its field's rows: the frame's
// two, the axis line, and for the whole-range view the legend.
constexpr int view_lines_besides_rows(bool whole_range) {
  return whole_range ? 4 : 3;
}

// What each cell of a field shows: a glyph, or where it has none (a
// blank) the dots of the circles and of the path; and in colour each
// cell's tint, a span of length 0 where it has none. Kept from one view to
// the next, as a Picture keeps its lines, so that their room is kept too;
// and each row's text as it is written, before it is copied to its line.
struct FieldCells {
  std::vector<char> glyph;
  std::vector<Span> tint;
  BrailleCanvas circles, path;
  std::vector<char> row;
  // The one circle whose dots circles holds, if a view drew them, so that
  // the next view of the same circle on a field of the same size, as a
  // taxon's settled pass repeats the one before, keeps them.
  std::optional<DotCircle> circle;
};

// A view's picture: the field of the live points, a cell holding 1, 2 or
// 3 and more showing . : # (density_glyphs); the center plane_center;
// and in the other cells the circle and the last plane_history centers
// of path before its own, as braille dots. path holds the centers of the
// taxon's passes so far, oldest first, this view's own the last, as on the
// line; empty for the whole-range view, whose picture adds the legend.
// Under the field, the axis line names the range, the center and the
// radius. In colour, the cells of members (points inside the circle),
// the center and the circle. Nothing where the field is wider than width.
// The cells are drawn anew in cells, whatever they held, but for the dots
// of a circle they hold already (FieldCells::circle).
void plane_view_picture(PlanePoints points, int range, PlaneCircle view,
                        PlanePoints path, int width, const FieldStyle& style,
                        Picture& picture, FieldCells& cells);
std::vector<Line> plane_view_picture(PlanePoints points, int range,
                                     PlaneCircle view, PlanePoints path,
                                     int width, const FieldStyle& style);

// The report's picture in the plane: the field with every taxon's points
// marked with its glyph (taxon_glyph), the points no taxon took with
// left_alone, a cell that two share (two taxa, or a taxon and points left)
// with shared_column, and in the other cells every taxon's last circle
// (circles, in taxon order) in braille; under it the range, the legend,
// and a line for each taxon, up to summary_lines, with its count, its x
// and y ranges and its center of weight, then summary_end. In colour,
// each taxon's cells, its circle where no other crosses it, and its line;
// taxa whose cells are near each other never share a colour. Nothing
// where the field is wider than width.
void plane_report_picture(std::span<const PlanePoints> taxa, PlanePoints left,
                          std::span<const PlaneCircle> circles, int range,
                          int width, const FieldStyle& style, Picture& picture);
std::vector<Line> plane_report_picture(std::span<const PlanePoints> taxa,
                                       PlanePoints left,
                                       std::span<const PlaneCircle> circles,
                                       int range, int width,
                                       const FieldStyle& style);

// One run's partition in the plane, as the report's picture takes it,
// under the label that names its choice ("K=0.5").
struct LabelledPlanePartition {
  std::string label;
  std::span<const PlanePoints> taxa;
  PlanePoints left;
  std::span<const PlaneCircle> circles;  // each taxon's last
};

// A comparison's picture in the plane: each partition's field as the
// report draws it, under its label, side by side where width holds them,
// else one under another (arrange_pictures); then the range and the
// report's legend. Empty where one field is wider than width.
std::vector<Line> plane_comparison_picture(
    std::span<const LabelledPlanePartition> partitions, int range, int width,
    const FieldStyle& style);

// The colours of a partition's taxa (index t - 1, from 0), so that taxa
// whose cells lie near each other in a field of rows rows never share one:
// the report's picture's rule, which the page takes for its squares.
std::vector<int> plane_colours(std::span<const PlanePoints> taxa,
                               PlanePoints left, int range,
                               int rows = piped_field_rows);

}  // namespace rules
