// Pictures on the number line: where the live elements lie, the interval
// of a taxon view with the path of its earlier passes, and the partition
// that the report lists. Pure: values in, lines of text out. Colour comes
// in as a flag and goes out as spans; what a span looks like is the
// console's affair.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/taxon_colours.h"

namespace rules {

// Density glyphs, for no element in a column, one, two, three or more.
constexpr char density_glyphs[] = " .:#";
// Interval marks: its ends, a radius from the center's column (the ends
// themselves are not inside), the columns between, the center, and the
// interval reaching past the left or right end of the axis. The last two
// stand in the frame columns, outside the axis, so nothing covers them;
// inside it the center wins over the others.
constexpr char interval_end_left = '[', interval_end_right = ']',
               between_mark = '=', center_mark = '^', past_left = '<',
               past_right = '>';
// Report glyphs: taxa 1 to 9, then a to z (10 to 35) and A to Z (36 to
// 61); later taxa, a column shared by two taxa (or a taxon and elements
// left), and elements left without a taxon.
constexpr char later_taxon = '+', shared_column = '*', left_alone = '-';

// The legends, each the parts that fit the width, in this order.
constexpr std::string_view view_legend[] = {". : # 1, 2, 3+ elements",
                                            "[ ] the interval's ends",
                                            "^ its center", "< > past an end"};
constexpr std::string_view report_legend[] = {
    "1-9 a-z A-Z + tacsons", "* shared", "- left without a tacson"};

constexpr std::size_t history_passes = 6;  // interval lines of a taxon
// The report's summary: one taxon to a line up to summary_lines taxa, else
// several to a line under a heading; at most summary_taxa taxa in at most
// summary_rows rows, so that at 80 by 24 it shares the final screen with
// the picture above it and the explanations under it.
constexpr std::size_t summary_lines = 10;
constexpr std::size_t summary_taxa = 30;
constexpr std::size_t summary_rows = 12;
constexpr std::string_view short_summary_heading =
    "tacson: elements, smallest-largest, center of weight";
constexpr int narrowest = 3;  // a frame and one cell: less shows nothing

// What a span shows: the interval's members, the center, a taxon, or the
// circle of a view in the plane.
enum class Tint { members, center, taxon, circle };
struct Span {
  std::size_t from, length;
  Tint tint;
  int taxon = 0;   // for Tint::taxon, from 1
  int colour = 0;  // for Tint::taxon: which of the taxon_colours
};

struct Line {
  std::string text;
  std::vector<Span> spans;  // none without colour
};

// The lines of a picture, kept from one picture to the next so that their
// texts and spans keep their room: a picture is drawn anew into the first
// of them.
class Picture {
 public:
  void clear() { size_ = 0; }
  Line& add();  // the next line, empty; the lines before may move
  std::span<const Line> lines() const { return {lines_.data(), size_}; }
  std::vector<Line> take() &&;  // the picture's lines alone

 private:
  std::vector<Line> lines_;
  std::size_t size_ = 0;
};

struct NumberLine {
  std::string density;      // "1 |  .:#  | 100": the elements over 1..Range
  std::string interval;     // "      [==^==]": under the same columns
  std::vector<int> counts;  // elements per column
  int first_column = 0;     // where the cells start in both lines
  int cells = 0;
};

// The column, of cells, that value falls in on an axis from 1 to top;
// every column covers an equal share of the values, give or take one.
// Values off the axis fall in its end columns. Inline: a field in the
// plane places each of its points by it.
inline int column_of(int64_t value, int top, int cells) {
  const int64_t on_axis = value < 1 ? 1 : value > top ? top : value;
  return static_cast<int>((on_axis - 1) * cells / top);
}

// How many columns a radius r spans on that axis, rounded: an interval
// is drawn this many columns either side of its center's column.
int64_t radius_columns(int64_t r, int top, int cells);

// The picture for a view with radius r around center ct, at most width
// columns wide (nothing when width is below narrowest). The axis runs
// from 1 to Range, or to 1 alone when Range is below 1.
NumberLine number_line(std::span<const int16_t> values, int range, int ct,
                       int r, int width);

// The scale under an axis: 1 in its first column and Range ending in its
// last, and between them the multiples of a round step (1, 2 or 5 times a
// power of ten), each label starting at its value's column, two spaces at
// least between labels: about one in eight columns, at least three where
// three fit, and as many as fit on a narrow axis. Where the ends do not
// both fit, 1 alone. Never wider than the density line.
std::string scale_line(const NumberLine& line, int range);

// The glyph of taxon t (from 1) on the report's taxon line.
char taxon_glyph(int taxon);

// The frame and the density line of values, with no interval line;
// nothing when width is below narrowest.
NumberLine density_line(std::span<const int16_t> values, int range, int width);
// The report's taxon line under line: each column marked with the glyph of
// the taxon that holds its values (taxa holds each taxon's members), or as
// shared, or as left (the elements no taxon took).
Line taxon_line(const NumberLine& line,
                std::span<const std::span<const int16_t>> taxa,
                std::span<const int16_t> left, int range, bool colour);
// As many of a legend's parts as fit in width, two spaces apart.
std::string legend_line(std::span<const std::string_view> parts, int width);

// The summary's last line: the taxa it leaves out (more), and how many
// taxa have no element; empty when neither.
std::string summary_end(std::size_t more, std::size_t empty);

// The lines of a view's picture: the density line, then an interval line
// for each center in path, oldest first and at most history_passes, each
// labelled with its center after the interval, or before it where there is
// no room after, the current one (the last) with its radius too (^54 R=44,
// or R=44 alone where only that fits); or, with an empty path (the
// whole-range view, the run's first picture), the one interval line around
// ct, the scale and the legend. Empty when width is too narrow.
std::vector<Line> view_picture(std::span<const int16_t> values, int range,
                               int ct, int r, std::span<const int16_t> path,
                               int width, bool colour);
// The same, drawn into picture.
void view_picture(std::span<const int16_t> values, int range, int ct, int r,
                  std::span<const int16_t> path, int width, bool colour,
                  Picture& picture);

// The report's picture: the density line of every element, the taxon line
// that shows where each taxon's elements lie, the scale, the legend, and
// the summary (see summary_lines) of each taxon's count, its smallest and
// largest value and its center of weight, then how many more taxa there
// are and how many have no element. taxa holds each taxon's members; left,
// the elements no taxon took. In colour, taxa that are neighbours on the
// taxon line never share a colour.
std::vector<Line> report_picture(std::span<const std::span<const int16_t>> taxa,
                                 std::span<const int16_t> left, int range,
                                 int width, bool colour);
// The same, drawn into picture.
void report_picture(std::span<const std::span<const int16_t>> taxa,
                    std::span<const int16_t> left, int range, int width,
                    bool colour, Picture& picture);

}  // namespace rules
