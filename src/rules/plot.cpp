#include "rules/plot.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "rules/arithmetic.h"
#include "rules/formatting.h"
#include "rules/words.h"

namespace rules {

int column_of(int64_t value, int top, int cells) {
  const int64_t on_axis = std::clamp<int64_t>(value, 1, top);
  return static_cast<int>((on_axis - 1) * cells / top);
}

namespace {

// The axis runs from 1 to Range, or to 1 alone when Range is below 1.
int axis_top(int range) { return std::max(range, 1); }

// The frame of a picture: labels when they leave room for ten cells (or
// one per value), and a cell per value at the most.
NumberLine frame(int range, int width) {
  NumberLine line;
  const int top = axis_top(range);
  std::string low_label = "1 |", high_label = "| " + std::to_string(top);
  int room = width - static_cast<int>(low_label.size() + high_label.size());
  if (room < std::min(top, 10)) {
    low_label = "|";
    high_label = "|";
    room = width - 2;
  }
  line.cells = std::min(room, top);
  line.first_column = static_cast<int>(low_label.size());
  line.density = low_label +
                 std::string(static_cast<std::size_t>(line.cells), ' ') +
                 high_label;
  return line;
}

// The interval line of a center in the frame of line: the marks over the
// cells, those for past an end in the frame columns.
std::string interval_marks(const NumberLine& line, int range, int64_t ct,
                           int r) {
  const int top = axis_top(range);
  const std::size_t at = static_cast<std::size_t>(line.first_column);
  std::string marks(at + static_cast<std::size_t>(line.cells) + 1, ' ');
  const WholeValues held = whole_values_inside(ct, r);
  if (held.first <= held.last) {
    const bool cut_left = held.first < 1;
    const bool cut_right = held.last > top;
    if (held.last >= 1 && held.first <= top) {  // some of it on the axis
      const int from = cut_left ? 0 : column_of(held.first, top, line.cells);
      const int to =
          cut_right ? line.cells - 1 : column_of(held.last, top, line.cells);
      for (int c = from; c <= to; c++) marks[at + c] = between_mark;
      if (!cut_left) marks[at + from] = first_inside;
      if (!cut_right) marks[at + to] = last_inside;
    }
    if (cut_left) marks[at - 1] = past_left;
    if (cut_right) marks[at + line.cells] = past_right;
  }
  if (ct >= 1 && ct <= top)
    marks[at + column_of(ct, top, line.cells)] = center_mark;
  return marks;
}

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Spans of one tint over the cells where flags are set.
void add_runs(Line& line, std::size_t at, const std::vector<char>& flags,
              Tint tint) {
  for (std::size_t c = 0; c < flags.size(); c++) {
    if (!flags[c]) continue;
    std::size_t end = c;
    while (end < flags.size() && flags[end]) end++;
    line.spans.push_back({at + c, end - c, tint});
    c = end;
  }
}

// The center's label on its interval line: after the interval, one space
// from it, or else before it; left out where neither side has room.
void add_label(std::string& marks, int center, int width) {
  const std::string label = "^" + std::to_string(center);
  const std::size_t first = marks.find_first_not_of(' ');
  const std::size_t after = first == std::string::npos ? 0 : marks.size() + 1;
  if (after + label.size() <= static_cast<std::size_t>(width)) {
    marks.resize(after, ' ');
    marks += label;
  } else if (first != std::string::npos && first >= label.size() + 1) {
    marks.replace(first - label.size() - 1, label.size(), label);
  }
}

// As many of the parts as fit in width, in order, two spaces apart.
std::string fit_parts(std::span<const std::string_view> parts, int width) {
  std::string text;
  for (const std::string_view part : parts) {
    const std::size_t size =
        text.empty() ? part.size() : text.size() + 2 + part.size();
    if (size > static_cast<std::size_t>(width)) break;
    if (!text.empty()) text += "  ";
    text += part;
  }
  return text;
}

}  // namespace

std::string scale_line(const NumberLine& line, int range) {
  const int top = axis_top(range);
  const int cells = line.cells;
  if (cells <= 0) return {};
  const std::string top_label = std::to_string(top);
  const int size = static_cast<int>(top_label.size());
  // Range ends the axis, its label ending in the last column; the others
  // start at evenly spaced columns before it, a label's width and a space
  // apart, one in ten columns at the most.
  const int top_start = std::max(cells - size, 0);
  const int steps =
      std::clamp(top_start / (size + 1), 1, std::max(4, cells / 10));
  std::string scale(static_cast<std::size_t>(line.first_column + cells), ' ');
  const auto put = [&](int column, const std::string& label) {
    scale.replace(static_cast<std::size_t>(line.first_column + column),
                  label.size(), label);
  };
  for (int i = 0; i < steps; i++) {
    const int column = i * top_start / steps;
    // The smallest value in the column.
    const int64_t value =
        (static_cast<int64_t>(column) * top + cells - 1) / cells + 1;
    const std::string label = std::to_string(value);
    if (column + static_cast<int>(label.size()) >= top_start)
      break;  // meets Range's
    put(column, label);
  }
  put(top_start, top_label);
  return trimmed(scale);
}

NumberLine density_line(std::span<const int16_t> values, int range, int width) {
  if (width < narrowest) return NumberLine{};
  NumberLine line = frame(range, width);
  const int top = axis_top(range);
  line.counts.assign(static_cast<std::size_t>(line.cells), 0);
  for (int16_t value : values) line.counts[column_of(value, top, line.cells)]++;
  for (int c = 0; c < line.cells; c++)
    line.density[line.first_column + c] =
        density_glyphs[std::min(line.counts[c], 3)];
  return line;
}

NumberLine number_line(std::span<const int16_t> values, int range, int ct,
                       int r, int width) {
  NumberLine line = density_line(values, range, width);
  if (!line.density.empty())
    line.interval = trimmed(interval_marks(line, range, ct, r));
  return line;
}

char taxon_glyph(int taxon) {
  if (taxon >= 1 && taxon <= 9) return static_cast<char>('0' + taxon);
  if (taxon >= 10 && taxon <= 35) return static_cast<char>('a' + taxon - 10);
  if (taxon >= 36 && taxon <= 61) return static_cast<char>('A' + taxon - 36);
  return later_taxon;
}

std::vector<Line> view_picture(std::span<const int16_t> values, int range,
                               int ct, int r, std::span<const int16_t> path,
                               int width, bool colour) {
  const NumberLine line = density_line(values, range, width);
  if (line.density.empty()) return {};
  const int top = axis_top(range);
  std::vector<Line> lines(1);
  lines.reserve(history_passes + 3);
  lines[0].text = line.density;
  if (colour) {
    std::vector<char> members(static_cast<std::size_t>(line.cells), false);
    for (int16_t value : values)
      if (inside(value, ct, r))
        members[column_of(value, top, line.cells)] = true;
    add_runs(lines[0], static_cast<std::size_t>(line.first_column), members,
             Tint::members);
  }
  const std::size_t shown = std::min(path.size(), history_passes);
  const std::span<const int16_t> centers = path.last(shown);
  const std::size_t passes = path.empty() ? 1 : shown;
  for (std::size_t i = 0; i < passes; i++) {
    const int center = path.empty() ? ct : centers[i];
    Line interval{trimmed(interval_marks(line, range, center, r)), {}};
    if (!path.empty()) add_label(interval.text, center, width);
    if (colour && center >= 1 && center <= top)
      interval.spans.push_back(
          {static_cast<std::size_t>(line.first_column +
                                    column_of(center, top, line.cells)),
           1, Tint::center});
    lines.push_back(std::move(interval));
  }
  if (path.empty()) {  // the whole-range view, the run's first picture
    lines.push_back({scale_line(line, range), {}});
    lines.push_back({fit_parts(view_legend, width), {}});
  }
  return lines;
}

Line taxon_line(const NumberLine& line,
                std::span<const std::span<const int16_t>> taxa,
                std::span<const int16_t> left, int range, bool colour) {
  const int top = axis_top(range);
  const std::size_t at = static_cast<std::size_t>(line.first_column);
  Line marks{std::string(at, ' '), {}};
  // Who owns each column: 0 nobody, -1 elements left, else the taxon;
  // shared_owner once two of them meet there.
  constexpr int shared_owner = -2;
  std::vector<int> owner(static_cast<std::size_t>(line.cells), 0);
  const auto claim = [&](int16_t value, int who) {
    int& column = owner[column_of(value, top, line.cells)];
    column = column == 0 || column == who ? who : shared_owner;
  };
  for (int16_t value : left) claim(value, -1);
  for (std::size_t t = 0; t < taxa.size(); t++)
    for (int16_t value : taxa[t]) claim(value, static_cast<int>(t) + 1);
  for (std::size_t c = 0; c < owner.size(); c++) {
    const int who = owner[c];
    marks.text += who == 0              ? ' '
                  : who == -1           ? left_alone
                  : who == shared_owner ? shared_column
                                        : taxon_glyph(who);
    if (colour && who > 0) marks.spans.push_back({at + c, 1, Tint::taxon, who});
  }
  marks.text = trimmed(marks.text);
  return marks;
}

std::string legend_line(std::span<const std::string_view> parts, int width) {
  return fit_parts(parts, width);
}

std::vector<Line> report_picture(std::span<const std::span<const int16_t>> taxa,
                                 std::span<const int16_t> left, int range,
                                 int width, bool colour) {
  std::vector<int16_t> every(left.begin(), left.end());
  for (std::span<const int16_t> members : taxa)
    every.insert(every.end(), members.begin(), members.end());
  const NumberLine line = density_line(every, range, width);
  if (line.density.empty()) return {};
  std::vector<Line> lines{{line.density, {}},
                          taxon_line(line, taxa, left, range, colour)};
  lines.push_back({scale_line(line, range), {}});
  lines.push_back({fit_parts(report_legend, width), {}});

  const std::size_t most = static_cast<std::size_t>(width);
  for (std::size_t t = 0; t < taxa.size() && t < summary_lines; t++) {
    const std::span<const int16_t> members = taxa[t];
    const int number = static_cast<int>(t) + 1;
    std::string text = std::string(1, taxon_glyph(number)) + " tacson " +
                       std::to_string(number) + ":";
    if (members.empty()) {
      text += " no elements";
    } else {
      const auto [low, high] =
          std::minmax_element(members.begin(), members.end());
      text += " " + std::to_string(members.size()) +
              (members.size() == 1 ? " element, " : " elements, ") +
              std::to_string(*low);
      if (*high != *low) text += " to " + std::to_string(*high);
      text += ", center of weight ";
      append_fixed(text, center_of_weight(members));
    }
    // Its first word, the glyph, fits any picture's width.
    Line summary{fit_words(text, most), {}};
    if (colour)
      summary.spans.push_back({0, summary.text.size(), Tint::taxon, number});
    lines.push_back(std::move(summary));
  }
  if (taxa.size() > summary_lines) {
    const std::size_t more = taxa.size() - summary_lines;
    std::string text = fit_words(
        "and " + std::to_string(more) +
            (more == 1 ? " more tacson" : " more tacsons") + ", listed below",
        most);
    lines.push_back({std::move(text), {}});
  }
  return lines;
}

}  // namespace rules
