// A canvas of braille cells, each 2 dots wide and 4 high (U+2800 to
// U+28FF), for the plane's circles and the path of earlier centers: dots
// square on a terminal cell of about 1:2, four times as fine as a cell.
// The circle's dots come from squared distances in whole numbers, so that
// no run needs the maths library. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// A circle in units of 1/unit of a dot: dot (x, y), x to the right and y
// down from the canvas's top left dot, is the square from (x * unit,
// y * unit) to ((x + 1) * unit, (y + 1) * unit). Exact while the center's
// coordinates and the radius stay within 2^30.
struct DotCircle {
  int64_t x, y, radius, unit;
  friend bool operator==(const DotCircle&, const DotCircle&) = default;
};

// Whether the circle's line passes through the square of dot (x, y): the
// square's nearest point lies nearer the center than the radius, and its
// farthest corner no nearer. Every point of the circle lies in such a
// square (one that only touches the circle from outside is left out), so
// the dots that pass draw it with no gap at any angle. A circle of radius
// 0 has no dot.
bool on_circle(const DotCircle& circle, int64_t x, int64_t y);

// The dot bit of dot (dx, dy) within its cell, dx 0 or 1 from the left,
// dy 0 to 3 from the top, in Unicode's braille order.
constexpr uint8_t braille_bit(int dx, int dy) {
  constexpr uint8_t left[] = {0x01, 0x02, 0x04, 0x40};
  constexpr uint8_t right[] = {0x08, 0x10, 0x20, 0x80};
  return dx == 0 ? left[dy] : right[dy];
}

// U+2800 plus dots, in UTF-8, after text: three bytes, one column.
void append_braille(std::string& text, uint8_t dots);
constexpr std::size_t braille_bytes = 3;
// The same at out, which has room for braille_bytes; the end of them.
constexpr char* put_braille(char* out, uint8_t dots) {
  // U+2800 + dots: 1110 0010, 10 1000 dd, 10 dddddd.
  *out++ = static_cast<char>(0xE2);
  *out++ = static_cast<char>(0xA0 | dots >> 6);
  *out++ = static_cast<char>(0x80 | (dots & 0x3F));
  return out;
}

// The columns that text takes on a terminal where each character takes
// one, as ASCII and braille do: its bytes less the UTF-8 continuations.
std::size_t text_columns(std::string_view text);

class BrailleCanvas {
 public:
  BrailleCanvas() = default;
  BrailleCanvas(int columns, int rows) { reset(columns, rows); }
  // Every dot off, at this size; the room is kept.
  void reset(int columns, int rows);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int dot_columns() const { return 2 * columns_; }
  int dot_rows() const { return 4 * rows_; }

  // Dot (x, y) on; off the canvas, nothing.
  void set(int64_t x, int64_t y);
  // Every dot of the canvas that the circle's line passes through, as
  // on_circle finds them, in time for the circle's dots and the canvas's
  // sides rather than its area.
  void add_circle(const DotCircle& circle);
  // The dots that are on in a cell, as braille_bit puts them.
  uint8_t cell(int column, int row) const {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }
  // The cells of a row, left to right.
  const uint8_t* row(int row) const {
    return cells_.data() + static_cast<std::ptrdiff_t>(row) * columns_;
  }

 private:
  std::vector<uint8_t> cells_;
  int columns_ = 0, rows_ = 0;
  // For the circle being added: the squares of the nearest and the
  // farthest that each row of dots lies from its center, up or down; the
  // room is kept.
  std::vector<int64_t> nearest_, farthest_;
};

}  // namespace rules
