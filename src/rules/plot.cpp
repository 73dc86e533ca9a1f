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

int64_t radius_columns(int64_t r, int top, int cells) {
  return (2 * r * cells + top) / (2 * static_cast<int64_t>(top));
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

// The column of value on the axis, extended past its ends at the same
// scale: floor((value - 1) * cells / top), so that it agrees with
// column_of on the axis.
int64_t axis_column(int64_t value, int top, int cells) {
  const int64_t scaled = (value - 1) * cells;
  return scaled >= 0 ? scaled / top : -((top - 1 - scaled) / top);
}

// The interval line of a center in the frame of line: the ends a radius
// from the center's column, whatever the center, so that one radius is
// always one length at one scale; the marks for past an end in the frame
// columns.
std::string interval_marks(const NumberLine& line, int range, int64_t ct,
                           int64_t r) {
  const int top = axis_top(range);
  const int64_t cells = line.cells;
  const std::size_t at = static_cast<std::size_t>(line.first_column);
  std::string marks(at + static_cast<std::size_t>(cells) + 1, ' ');
  const int64_t center = axis_column(ct, top, line.cells);
  if (r > 0) {  // else no value is inside
    const int64_t reach = radius_columns(r, top, line.cells);
    const int64_t left = center - reach, right = center + reach;
    for (int64_t c = std::max<int64_t>(left, 0);
         c <= std::min(right, cells - 1); c++)
      marks[at + static_cast<std::size_t>(c)] = between_mark;
    if (left < 0)
      marks[at - 1] = past_left;
    else if (left < cells)
      marks[at + static_cast<std::size_t>(left)] = interval_end_left;
    if (right >= cells)
      marks[at + static_cast<std::size_t>(cells)] = past_right;
    else if (right >= 0)
      marks[at + static_cast<std::size_t>(right)] = interval_end_right;
  }
  if (center >= 0 && center < cells)
    marks[at + static_cast<std::size_t>(center)] = center_mark;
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

// A label on an interval line: after the interval, one space from it, or
// else before it. False where neither side has room.
bool add_label(std::string& marks, const std::string& label, int width) {
  const std::size_t first = marks.find_first_not_of(' ');
  const std::size_t after = first == std::string::npos ? 0 : marks.size() + 1;
  if (after + label.size() <= static_cast<std::size_t>(width)) {
    marks.resize(after, ' ');
    marks += label;
    return true;
  }
  if (first != std::string::npos && first >= label.size() + 1) {
    marks.replace(first - label.size() - 1, label.size(), label);
    return true;
  }
  return false;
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

namespace {

// The spaces at least between two labels of a scale, so that each reads
// as a number of its own.
constexpr int scale_gap = 2;

// The labels of a scale: where each starts and what it says.
struct Label {
  int column;
  std::string text;
};

// The labels between the ends at one round step: every multiple of step
// between 1 and top, each starting at its value's column, less those that
// would come too close to an end's label; none when two of them would.
std::vector<Label> inner_labels(int64_t step, int top, int cells,
                                int first_free, int last_free) {
  std::vector<Label> labels;
  for (int64_t value = step; value < top; value += step) {
    if (value <= 1) continue;
    Label label{column_of(value, top, cells), std::to_string(value)};
    const int end = label.column + static_cast<int>(label.text.size());
    if (label.column < first_free || end > last_free) continue;
    if (!labels.empty() &&
        label.column < labels.back().column +
                           static_cast<int>(labels.back().text.size()) +
                           scale_gap)
      return {};  // too close to the one before
    labels.push_back(std::move(label));
  }
  return labels;
}

}  // namespace

std::string scale_line(const NumberLine& line, int range) {
  const int top = axis_top(range);
  const int cells = line.cells;
  if (cells <= 0) return {};
  std::string scale(static_cast<std::size_t>(line.first_column + cells), ' ');
  const auto put = [&](const Label& label) {
    scale.replace(static_cast<std::size_t>(line.first_column + label.column),
                  label.text.size(), label.text);
  };
  // The ends: 1 starting in the first column, Range ending in the last;
  // where they do not both fit, 1 alone.
  put({0, "1"});
  const std::string top_text = std::to_string(top);
  const int top_column = cells - static_cast<int>(top_text.size());
  if (top == 1 || top_column < 1 + scale_gap) return trimmed(scale);
  put({top_column, top_text});

  // Between them, the multiples of a round step (1, 2 or 5 times a power
  // of ten): about one label in eight columns, and at least three where
  // three fit.
  const std::size_t most = static_cast<std::size_t>(std::max(3, cells / 8));
  std::vector<Label> chosen, fewest_of_three;
  for (int64_t power = 1; power < top * 10LL; power *= 10) {
    for (const int64_t step : {power, 2 * power, 5 * power}) {
      if (step * cells < 2LL * top) continue;  // under two columns apart
      std::vector<Label> labels =
          inner_labels(step, top, cells, 1 + scale_gap, top_column - scale_gap);
      if (labels.size() <= most && labels.size() > chosen.size())
        chosen = labels;
      if (labels.size() >= 3) fewest_of_three = std::move(labels);
    }
  }
  if (chosen.size() < 3 && !fewest_of_three.empty()) chosen = fewest_of_three;
  for (const Label& label : chosen) put(label);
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
    if (!path.empty()) {
      // The current pass names its radius too, since the heading that
      // says it may have scrolled away; the radius first, where there is
      // no room for both.
      const std::string named = "^" + std::to_string(center);
      if (i + 1 < passes) {
        add_label(interval.text, named, width);
      } else {
        const std::string radius = "R=" + std::to_string(r);
        if (!add_label(interval.text, named + " " + radius, width))
          add_label(interval.text, radius, width);
      }
    }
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

namespace {

// A colour for each taxon (index t - 1), so that taxa that are neighbours
// on the taxon line never share one: each takes its turn in the palette,
// or the next colour after it that no neighbour coloured before it has.
// Only a taxon with as many neighbours as there are colours keeps its
// turn regardless.
std::vector<int> neighbour_colours(const std::vector<int>& owner, int taxa) {
  std::vector<std::vector<int>> neighbours(static_cast<std::size_t>(taxa));
  int before = 0;
  for (const int who : owner) {
    if (who <= 0) continue;  // nobody, elements left, or shared
    if (before != 0 && before != who) {
      neighbours[static_cast<std::size_t>(before - 1)].push_back(who);
      neighbours[static_cast<std::size_t>(who - 1)].push_back(before);
    }
    before = who;
  }
  std::vector<int> colours(static_cast<std::size_t>(taxa), -1);
  for (int t = 1; t <= taxa; t++) {
    const std::vector<int>& near = neighbours[static_cast<std::size_t>(t - 1)];
    const int turn = (t - 1) % taxon_colours;
    int& chosen = colours[static_cast<std::size_t>(t - 1)];
    chosen = turn;
    for (int step = 0; step < taxon_colours; step++) {
      const int candidate = (turn + step) % taxon_colours;
      if (std::none_of(near.begin(), near.end(), [&](int other) {
            return colours[static_cast<std::size_t>(other - 1)] == candidate;
          })) {
        chosen = candidate;
        break;
      }
    }
  }
  return colours;
}

// A taxon's summary, one to a line: its glyph, its number, its count, its
// smallest and largest value and its center of weight.
std::string long_summary(int number, std::span<const int16_t> members) {
  std::string text = std::string(1, taxon_glyph(number)) + " tacson " +
                     std::to_string(number) + ":";
  if (members.empty()) return text + " no elements";
  const auto [low, high] = std::minmax_element(members.begin(), members.end());
  text += " " + std::to_string(members.size()) +
          (members.size() == 1 ? " element, " : " elements, ") +
          std::to_string(*low);
  if (*high != *low) text += " to " + std::to_string(*high);
  text += ", center of weight ";
  append_fixed(text, center_of_weight(members));
  return text;
}

// The same in short, several to a line, under short_summary_heading.
std::string short_summary(int number, std::span<const int16_t> members) {
  // Taxa 1 to 9 are their own glyphs.
  std::string text = std::to_string(number) + ":";
  if (number > 9) text = std::string(1, taxon_glyph(number)) + " " + text;
  if (members.empty()) return text + " none";
  const auto [low, high] = std::minmax_element(members.begin(), members.end());
  text += " " + std::to_string(members.size()) + ", " + std::to_string(*low);
  if (*high != *low) text += "-" + std::to_string(*high);
  text += ", ";
  // As %f writes it, less the zeros at its end: 24 for 24.000000.
  append_fixed(text, center_of_weight(members));
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// Spans end where the line does.
void clip_spans(Line& line) {
  for (Span& span : line.spans) {
    const std::size_t from = std::min(span.from, line.text.size());
    span.length = std::min(span.length, line.text.size() - from);
  }
  std::erase_if(line.spans, [](const Span& span) { return span.length == 0; });
}

std::string tacsons(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " tacson" : " tacsons");
}

// The summary's last line: the taxa it leaves out, and how many taxa have
// no element; empty when neither.
std::string summary_end(std::size_t more, std::size_t empty) {
  std::string text;
  if (more > 0) {
    text = "and " + std::to_string(more) +
           (more == 1 ? " more tacson" : " more tacsons") + ", listed above";
  }
  if (empty > 0) {
    if (!text.empty()) text += "; ";
    text += tacsons(empty) + (empty == 1 ? " has" : " have") + " no element";
  }
  return text;
}

}  // namespace

namespace {

// Who holds each column of line: 0 nobody, -1 elements left, else the
// taxon; shared_owner once two of them meet there.
constexpr int shared_owner = -2;
std::vector<int> column_owners(const NumberLine& line,
                               std::span<const std::span<const int16_t>> taxa,
                               std::span<const int16_t> left, int range) {
  const int top = axis_top(range);
  std::vector<int> owner(static_cast<std::size_t>(line.cells), 0);
  const auto claim = [&](int16_t value, int who) {
    int& column = owner[column_of(value, top, line.cells)];
    column = column == 0 || column == who ? who : shared_owner;
  };
  for (int16_t value : left) claim(value, -1);
  for (std::size_t t = 0; t < taxa.size(); t++)
    for (int16_t value : taxa[t]) claim(value, static_cast<int>(t) + 1);
  return owner;
}

// The taxon line of those owners, each taxon's columns in its colour when
// colours are given.
Line owners_line(const NumberLine& line, const std::vector<int>& owner,
                 const std::vector<int>& colours) {
  const std::size_t at = static_cast<std::size_t>(line.first_column);
  Line marks{std::string(at, ' '), {}};
  for (std::size_t c = 0; c < owner.size(); c++) {
    const int who = owner[c];
    marks.text += who == 0              ? ' '
                  : who == -1           ? left_alone
                  : who == shared_owner ? shared_column
                                        : taxon_glyph(who);
    if (!colours.empty() && who > 0)
      marks.spans.push_back({at + c, 1, Tint::taxon, who,
                             colours[static_cast<std::size_t>(who - 1)]});
  }
  marks.text = trimmed(marks.text);
  return marks;
}

}  // namespace

Line taxon_line(const NumberLine& line,
                std::span<const std::span<const int16_t>> taxa,
                std::span<const int16_t> left, int range, bool colour) {
  const std::vector<int> owner = column_owners(line, taxa, left, range);
  return owners_line(
      line, owner,
      colour ? neighbour_colours(owner, static_cast<int>(taxa.size()))
             : std::vector<int>{});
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
  const std::vector<int> owner = column_owners(line, taxa, left, range);
  const std::vector<int> colours =
      colour ? neighbour_colours(owner, static_cast<int>(taxa.size()))
             : std::vector<int>{};
  const auto tint = [&](std::size_t from, std::size_t length, int taxon) {
    return Span{from, length, Tint::taxon, taxon,
                colours[static_cast<std::size_t>(taxon - 1)]};
  };
  std::vector<Line> lines{{line.density, {}},
                          owners_line(line, owner, colours)};
  lines.push_back({scale_line(line, range), {}});
  lines.push_back({fit_parts(report_legend, width), {}});

  // The summary: every taxon one to a line while they are few, else
  // several to a line, as many as the summary's rows hold.
  const std::size_t most = static_cast<std::size_t>(width);
  const std::size_t empty = static_cast<std::size_t>(
      std::count_if(taxa.begin(), taxa.end(),
                    [](std::span<const int16_t> m) { return m.empty(); }));
  const bool one_to_a_line = taxa.size() <= summary_lines;
  std::vector<std::string> entries;
  for (std::size_t t = 0; t < taxa.size() && t < summary_taxa; t++) {
    const int number = static_cast<int>(t) + 1;
    entries.push_back(one_to_a_line ? long_summary(number, taxa[t])
                                    : short_summary(number, taxa[t]));
  }
  std::size_t per_line = 1, shown = entries.size();
  if (!one_to_a_line) {
    lines.push_back({fit_words(short_summary_heading, most), {}});
    std::size_t cell = 0;
    for (const std::string& entry : entries)
      cell = std::max(cell, entry.size());
    per_line = std::max<std::size_t>(1, (most + 2) / (cell + 2));
    std::size_t rows = summary_rows - 1;  // under the heading
    if (empty > 0 || taxa.size() > entries.size() ||
        entries.size() > rows * per_line)
      rows--;  // for the end line
    shown = std::min(shown, rows * per_line);
    for (std::string& entry : entries) entry.resize(cell, ' ');
  }
  for (std::size_t first = 0; first < shown; first += per_line) {
    Line row;
    for (std::size_t t = first; t < shown && t < first + per_line; t++) {
      if (!row.text.empty()) row.text += "  ";
      if (colour)
        row.spans.push_back(tint(row.text.size(),
                                 entries[t].find_last_not_of(' ') + 1,
                                 static_cast<int>(t) + 1));
      row.text += entries[t];
    }
    row.text = fit_words(trimmed(std::move(row.text)), most);
    clip_spans(row);
    lines.push_back(std::move(row));
  }
  const std::string end = summary_end(taxa.size() - shown, empty);
  if (!end.empty()) lines.push_back({fit_words(end, most), {}});
  return lines;
}

}  // namespace rules
