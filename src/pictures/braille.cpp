#include "pictures/braille.h"

#include <algorithm>
#include <limits>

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
  char bytes[braille_bytes];
  text.append(bytes, put_braille(bytes, dots));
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

namespace {

// The rows, first to last, that a column's squares meet the circle's open
// disk in, or lie wholly in it at; none when first > last.
struct Rows {
  int64_t first, last;
};

}  // namespace

// A square meets the open disk when its nearest point lies inside, and
// lies wholly in it when its farthest does; the circle's line passes
// through the squares that meet the disk and do not lie in it
// (on_circle). In a column both kinds are runs of rows, and the runs only
// shrink from one column to the next away from the center's: so the
// columns go outwards from it, to the right and then to the left, and
// each end of a run passes each row at most once a side. Every row past a
// run's ends on its side fails its test too, so a walk from the first
// row need not look for the last: a row past the bounds that no square
// fails stops it.
void BrailleCanvas::add_circle(const DotCircle& circle) {
  if (circle.unit <= 0 || circle.radius <= 0) return;
  // Locals throughout, which the dots and squares written cannot change.
  const int64_t u = circle.unit, cx = circle.x, cy = circle.y;
  const int64_t squared = circle.radius * circle.radius;
  const int64_t columns = dot_columns(), rows = dot_rows(), width = columns_;
  // Only the rows of the circle's bounding square can meet its disk.
  const Rows bounds{
      std::max<int64_t>(0, floor_div(cy - circle.radius, u)),
      std::min<int64_t>(rows - 1, floor_div(cy + circle.radius, u))};
  if (bounds.first > bounds.last) return;
  nearest_.resize(static_cast<std::size_t>(rows) + 1);
  farthest_.resize(static_cast<std::size_t>(rows) + 1);
  int64_t* const nearest = nearest_.data();
  int64_t* const farthest = farthest_.data();
  // top is how far the row's top side lies below the center, as reach
  // finds it, one dot further each row.
  for (int64_t y = bounds.first, top = y * u - cy; y <= bounds.last;
       y++, top += u) {
    const int64_t bottom = top + u;
    const int64_t near = top > 0 ? top : bottom < 0 ? -bottom : 0;
    const int64_t far = std::max(-top, bottom);
    nearest[y] = near * near;
    farthest[y] = far * far;
  }
  nearest[bounds.last + 1] = farthest[bounds.last + 1] =
      std::numeric_limits<int64_t>::min();
  uint8_t* const cells = cells_.data();
  // The dot bits of a left column's rows and of a right one's, by row
  // within the cell.
  static constexpr uint8_t column_bits[2][4] = {
      {braille_bit(0, 0), braille_bit(0, 1), braille_bit(0, 2),
       braille_bit(0, 3)},
      {braille_bit(1, 0), braille_bit(1, 1), braille_bit(1, 2),
       braille_bit(1, 3)}};
  const auto light = [&](int64_t x, int64_t first, int64_t last) {
    uint8_t* const column = cells + (x >> 1);
    const uint8_t* const bits = column_bits[x & 1];
    for (int64_t y = first; y <= last; y++)
      column[(y >> 2) * width] |= bits[y & 3];
  };
  // Each side's columns, out from the center's, clamped to one off either
  // side of the canvas. side is how far a column's side toward the center
  // lies past it: less than 0 in the center's own column alone.
  const int64_t middle = std::clamp<int64_t>(floor_div(cx, u), -1, columns);
  for (const int64_t step : {int64_t{1}, int64_t{-1}}) {
    // The interior's run starts as the bounds: a row of them outside the
    // disk's run lies outside its interior too, and so drops out.
    Rows meet = bounds, lie = bounds;
    int64_t x = step > 0 ? std::max<int64_t>(middle, 0) : middle - 1;
    for (int64_t side = step > 0 ? x * u - cx : cx - middle * u;
         x >= 0 && x < columns; x += step, side += u) {
      const int64_t across_nearest = std::max<int64_t>(side, 0);
      const int64_t across_farthest = std::max(-side, side + u);
      // What the radius leaves for the rows once the column is reached.
      const int64_t near = squared - across_nearest * across_nearest;
      while (nearest[meet.first] >= near) meet.first++;
      if (meet.first > meet.last) break;  // and so every column further out
      while (nearest[meet.last] >= near) meet.last--;
      if (lie.first <= lie.last) {
        const int64_t far = squared - across_farthest * across_farthest;
        while (farthest[lie.first] >= far) lie.first++;
        if (lie.first <= lie.last)
          while (farthest[lie.last] >= far) lie.last--;
      }
      if (lie.first > lie.last) {
        light(x, meet.first, meet.last);
      } else {
        light(x, meet.first, lie.first - 1);
        light(x, lie.last + 1, meet.last);
      }
    }
  }
}

}  // namespace rules
