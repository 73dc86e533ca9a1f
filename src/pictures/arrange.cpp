/*
 * Lays out drawn pictures in rows, filling each row greedily from the left. The widths are
 * measured once, then each row is built line by line, with shorter pictures padded so that the
 * next one starts in the same column. Padding counts columns, while spans count bytes of the text.
 */
#include "pictures/arrange.h"

#include <algorithm>

#include "pictures/braille.h"

namespace rules {

namespace {

std::size_t widest(const std::vector<Line>& picture) {
  std::size_t most = 0;
  for (const Line& line : picture)
    most = std::max(most, text_columns(line.text));
  return most;
}

// Line `at` of the pictures first to last, side by side, into row.
void put_side_by_side(std::span<const std::vector<Line>> pictures,
                      std::span<const std::size_t> widths, std::size_t at,
                      Line& row) {
  for (std::size_t p = 0; p < pictures.size(); p++) {
    if (p > 0) row.text.append(static_cast<std::size_t>(picture_gap), ' ');
    const std::size_t start = row.text.size();
    std::size_t columns = 0;
    if (at < pictures[p].size()) {
      const Line& line = pictures[p][at];
      row.text += line.text;
      columns = text_columns(line.text);
      for (Span span : line.spans) {
        // Bytes already in the row, not columns: a braille character is three bytes but one
        // column.
        span.from += start;
        row.spans.push_back(span);
      }
    }
    // A picture that has run out of lines leaves columns at 0 and gets its full width in blanks.
    if (p + 1 < pictures.size()) row.text.append(widths[p] - columns, ' ');
  }
  // In an all-blank row the search gives npos, and npos + 1 is 0, so everything is erased.
  row.text.erase(row.text.find_last_not_of(' ') + 1);
  for (Span& span : row.spans)
    span.length = std::min(span.length, row.text.size() - span.from);
}

}  // namespace

std::vector<Line> arrange_pictures(std::span<const std::vector<Line>> pictures,
                                   int width) {
  std::vector<std::size_t> widths;
  for (const std::vector<Line>& picture : pictures)
    widths.push_back(widest(picture));
  const std::size_t room = static_cast<std::size_t>(std::max(width, 0));
  std::vector<Line> lines;
  for (std::size_t first = 0; first < pictures.size();) {
    // The first picture is taken whatever its width, so each pass moves on. With room 22 and
    // widths 10, 10, 10, two fit (10 + 2 + 10) and the third starts a new row.
    std::size_t end = first + 1, used = widths[first];
    while (end < pictures.size() && used + picture_gap + widths[end] <= room) {
      used += picture_gap + widths[end];
      end++;
    }
    if (first > 0) lines.emplace_back();  // a blank line between rows
    std::size_t height = 0;
    for (std::size_t p = first; p < end; p++)
      height = std::max(height, pictures[p].size());
    for (std::size_t at = 0; at < height; at++)
      put_side_by_side(pictures.subspan(first, end - first),
                       std::span(widths).subspan(first, end - first), at,
                       lines.emplace_back());
    first = end;
  }
  return lines;
}

}  // namespace rules
