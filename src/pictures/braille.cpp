#include "pictures/braille.h"

#include <algorithm>

namespace rules {

namespace {

// The nearest and the farthest that a center at c lies from a square's
// side from low to high, along one axis.
struct Reach {
  int64_t nearest, farthest;
};
Reach reach(int64_t c, int64_t low, int64_t high) {
  const int64_t nearest = c < low ? low - c : c > high ? c - high : 0;
  return {nearest, std::max(c - low, high - c)};
}

// Rounded down, for a numerator of either sign and a positive divisor.
int64_t floor_div(int64_t n, int64_t d) {
  return n >= 0 ? n / d : -((d - 1 - n) / d);
}

}  // namespace

bool on_circle(const DotCircle& circle, int64_t x, int64_t y) {
  const int64_t u = circle.unit;
  const Reach across = reach(circle.x, x * u, x * u + u);
  const Reach down = reach(circle.y, y * u, y * u + u);
  const int64_t squared = circle.radius * circle.radius;
  return across.nearest * across.nearest + down.nearest * down.nearest <
             squared &&
         squared <=
             across.farthest * across.farthest + down.farthest * down.farthest;
}

void append_braille(std::string& text, uint8_t dots) {
  // U+2800 + dots: 1110 0010, 10 1000 dd, 10 dddddd.
  text += static_cast<char>(0xE2);
  text += static_cast<char>(0xA0 | dots >> 6);
  text += static_cast<char>(0x80 | (dots & 0x3F));
}

std::size_t text_columns(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(),
      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void BrailleCanvas::reset(int columns, int rows) {
  columns_ = std::max(columns, 0);
  rows_ = std::max(rows, 0);
  cells_.assign(static_cast<std::size_t>(columns_ * rows_), 0);
}

void BrailleCanvas::set(int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= dot_columns() || y >= dot_rows()) return;
  cells_[static_cast<std::size_t>(y / 4 * columns_ + x / 2)] |=
      braille_bit(static_cast<int>(x % 2), static_cast<int>(y % 4));
}

void BrailleCanvas::add_circle(const DotCircle& circle) {
  if (circle.unit <= 0 || circle.radius < 0) return;
  // Only the dots of the circle's bounding square can be on its line.
  const int64_t left =
      std::max<int64_t>(0, floor_div(circle.x - circle.radius, circle.unit));
  const int64_t right = std::min<int64_t>(
      dot_columns() - 1, floor_div(circle.x + circle.radius, circle.unit));
  const int64_t top =
      std::max<int64_t>(0, floor_div(circle.y - circle.radius, circle.unit));
  const int64_t bottom = std::min<int64_t>(
      dot_rows() - 1, floor_div(circle.y + circle.radius, circle.unit));
  for (int64_t y = top; y <= bottom; y++)
    for (int64_t x = left; x <= right; x++)
      if (on_circle(circle, x, y)) set(x, y);
}

}  // namespace rules
