// A picture of one taxon view on the number line: where the live elements
// lie, and the interval around the center. Pure: values in, text out.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rules {

// Density glyphs, for no element in a column, one, two, three or more.
constexpr char density_glyphs[] = " .:#";
// Interval marks: first and last value inside, the span between, the
// center, and the interval reaching past the left or right end. Where
// marks meet in one cell, the center wins, then the marks for past an end.
constexpr char first_inside = '[', last_inside = ']', between_mark = '=',
               center_mark = '^', past_left = '<', past_right = '>';

struct NumberLine {
  std::string density;      // "1 |  .:#  | 100": the elements over 1..Range
  std::string interval;     // "      [==^==]": under the same columns
  std::vector<int> counts;  // elements per column
  int first_column = 0;     // where the columns start in both lines
};

// The column, of cells, that value falls in on an axis from 1 to top;
// every column covers an equal share of the values, give or take one.
// Values off the axis fall in its end columns.
int column_of(int64_t value, int top, int cells);

// The picture for a view with radius r around center ct, at most width
// columns wide (nothing when width is below 3). The axis runs from 1 to
// Range, or to 1 alone when Range is below 1.
NumberLine number_line(std::span<const int16_t> values, int range, int ct,
                       int r, int width);

}  // namespace rules
