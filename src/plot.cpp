#include "plot.h"

#include <algorithm>

namespace rules {

int column_of(int64_t value, int top, int cells) {
  const int64_t on_axis = std::clamp<int64_t>(value, 1, top);
  return static_cast<int>((on_axis - 1) * cells / top);
}

NumberLine number_line(std::span<const int16_t> values, int range, int ct,
                       int r, int width) {
  NumberLine line;
  if (width < 3) return line;
  const int top = std::max(range, 1);
  const std::string right_label = " " + std::to_string(top);
  // Labels when they leave room for ten cells (or one per value), and a
  // cell per value at the most.
  std::string left = "1 |", right = "|" + right_label;
  int room = width - static_cast<int>(left.size() + right.size());
  if (room < std::min(top, 10)) {
    left = "|";
    right = "|";
    room = width - 2;
  }
  const int cells = std::min(room, top);
  line.first_column = static_cast<int>(left.size());

  line.counts.assign(static_cast<std::size_t>(cells), 0);
  for (int16_t value : values) line.counts[column_of(value, top, cells)]++;
  line.density = left;
  for (int count : line.counts)
    line.density += density_glyphs[std::min(count, 3)];
  line.density += right;

  // The first and last whole values strictly inside (ct - r, ct + r), in
  // 32 bits since ct + r may pass 32767.
  std::string marks(static_cast<std::size_t>(cells), ' ');
  const int64_t lo = int64_t{ct} - r + 1, hi = int64_t{ct} + r - 1;
  if (lo <= hi) {
    const bool cut_left = lo < 1;
    const bool cut_right = hi > top;
    const int from = cut_left ? 0 : column_of(lo, top, cells);
    const int to = cut_right ? cells - 1 : column_of(hi, top, cells);
    if (hi >= 1 && lo <= top) {  // some of it lies on the axis
      for (int c = from; c <= to; c++) marks[c] = between_mark;
      if (!cut_left) marks[from] = first_inside;
      if (!cut_right) marks[to] = last_inside;
    }
    if (cut_left) marks[0] = past_left;
    if (cut_right) marks[cells - 1] = past_right;
  }
  if (ct >= 1 && ct <= top) marks[column_of(ct, top, cells)] = center_mark;
  marks.erase(marks.find_last_not_of(' ') + 1);
  if (!marks.empty()) line.interval = std::string(left.size(), ' ') + marks;
  return line;
}

}  // namespace rules
