#include "pictures/plot.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/arithmetic.h"
#include "pictures/taxon_colours.h"
#include "text/formatting.h"
#include "text/words.h"

namespace rules {

int64_t radius_columns(int64_t r, int top, int cells) {
  return (2 * r * cells + top) / (2 * static_cast<int64_t>(top));
}

namespace {

// The axis runs from 1 to Range, or to 1 alone when Range is below 1.
int axis_top(int range) { return std::max(range, 1); }

// Where a picture's cells lie: the axis from 1 to top over cells columns,
// from first_column on in every line of the picture.
struct Axis {
  int top = 1;
  int first_column = 0, cells = 0;
  bool labelled = false;  // framed by "1 |" and "| top", else by bars
};

// The frame of a picture: labels when they leave room for ten cells (or
// one per value), and a cell per value at the most.
Axis axis_of(int range, int width) {
  Axis axis;
  axis.top = axis_top(range);
  const int high_label = 2 + static_cast<int>(std::to_string(axis.top).size());
  int room = width - 3 - high_label;
  axis.labelled = room >= std::min(axis.top, 10);
  if (!axis.labelled) room = width - 2;
  axis.cells = std::min(room, axis.top);
  axis.first_column = axis.labelled ? 3 : 1;
  return axis;
}

// The axis of a number line drawn for range, as its scale needs it.
Axis axis_of(const NumberLine& line, int range) {
  return {axis_top(range), line.first_column, line.cells, false};
}

// The frame into text, its cells blank.
void put_frame(const Axis& axis, std::string& text) {
  text.assign(axis.labelled ? "1 |" : "|");
  text.append(static_cast<std::size_t>(axis.cells), ' ');
  if (axis.labelled) {
    text += "| ";
    append_int(text, axis.top);
  } else {
    text += '|';
  }
}

// The glyph of one element more than glyph shows: the next darker, up to
// the last.
char darker(char glyph) {
  constexpr std::size_t darkest = std::size(density_glyphs) - 2;
  for (std::size_t g = 0; g < darkest; g++)
    if (density_glyphs[g] == glyph) return density_glyphs[g + 1];
  return glyph;
}

// Values onto a density line: each darkens the glyph of its column by one.
void add_elements(std::span<const int16_t> values, const Axis& axis,
                  std::string& density) {
  for (const int16_t value : values) {
    char& glyph = density[static_cast<std::size_t>(
        axis.first_column + column_of(value, axis.top, axis.cells))];
    glyph = darker(glyph);
  }
}

// The density line of values into text.
void put_density(std::span<const int16_t> values, const Axis& axis,
                 std::string& text) {
  put_frame(axis, text);
  add_elements(values, axis, text);
}

// The column of value on the axis, extended past its ends at the same
// scale: floor((value - 1) * cells / top), so that it agrees with
// column_of on the axis.
int64_t axis_column(int64_t value, int top, int cells) {
  const int64_t scaled = (value - 1) * cells;
  return scaled >= 0 ? scaled / top : -((top - 1 - scaled) / top);
}

void trim(std::string& text) { text.erase(text.find_last_not_of(' ') + 1); }

// The interval line of a center on the axis into marks: the ends a radius
// from the center's column, whatever the center, so that one radius is
// always one length at one scale; the marks for past an end in the frame
// columns.
void put_interval(const Axis& axis, int64_t ct, int64_t r, std::string& marks) {
  const int64_t cells = axis.cells;
  const std::size_t at = static_cast<std::size_t>(axis.first_column);
  marks.assign(at + static_cast<std::size_t>(cells) + 1, ' ');
  const int64_t center = axis_column(ct, axis.top, axis.cells);
  if (r > 0) {  // else no value is inside
    const int64_t reach = radius_columns(r, axis.top, axis.cells);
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
  trim(marks);
}

// The spans of the interval's members on the density line. What is inside
// is a run of whole values, so from the column of the least member to that
// of the greatest, a column holds a member exactly where it holds an
// element.
void add_member_spans(std::span<const int16_t> values, const Axis& axis, int ct,
                      int r, Line& density) {
  int first = axis.cells, last = -1;
  for (const int16_t value : values) {
    if (!inside(value, ct, r)) continue;
    const int column = column_of(value, axis.top, axis.cells);
    first = std::min(first, column);
    last = std::max(last, column);
  }
  const std::size_t at = static_cast<std::size_t>(axis.first_column);
  const auto holds = [&](int column) {
    return density.text[at + static_cast<std::size_t>(column)] != ' ';
  };
  for (int c = first; c <= last; c++) {
    if (!holds(c)) continue;
    int end = c;
    while (end <= last && holds(end)) end++;
    density.spans.push_back({at + static_cast<std::size_t>(c),
                             static_cast<std::size_t>(end - c), Tint::members});
    c = end;
  }
}

// A label on an interval line: after the interval, one space from it, or
// else before it. False where neither side has room.
bool add_label(std::string& marks, std::string_view label, int width) {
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

// As many of the parts as fit in width, in order, two spaces apart, into
// text.
void put_parts(std::span<const std::string_view> parts, int width,
               std::string& text) {
  text.clear();
  for (const std::string_view part : parts) {
    const std::size_t size =
        text.empty() ? part.size() : text.size() + 2 + part.size();
    if (size > static_cast<std::size_t>(width)) break;
    if (!text.empty()) text += "  ";
    text += part;
  }
}

}  // namespace

namespace {

// The spaces at least between two labels of a scale, so that each reads
// as a number of its own.
constexpr int scale_gap = 2;

// A label of a scale: where it starts, and the digits of its value.
struct Label {
  Label(int at, int64_t value)
      : column(at),
        size(static_cast<int>(write_int(digits, static_cast<int>(value), 1) -
                              digits)) {}
  std::string_view text() const {
    return {digits, static_cast<std::size_t>(size)};
  }
  int end() const { return column + size; }

  int column;
  char digits[int_room];
  int size;
};

// The labels between the ends at one round step, into labels: every
// multiple of step between 1 and top, each starting at its value's column,
// less those that would come too close to an end's label; none when two of
// them would.
void inner_labels(int64_t step, int top, int cells, int first_free,
                  int last_free, std::vector<Label>& labels) {
  labels.clear();
  for (int64_t value = step; value < top; value += step) {
    if (value <= 1) continue;
    const Label label(column_of(value, top, cells), value);
    if (label.column < first_free || label.end() > last_free) continue;
    if (!labels.empty() && label.column < labels.back().end() + scale_gap) {
      labels.clear();  // too close to the one before
      return;
    }
    labels.push_back(label);
  }
}

// The scale under the axis into scale.
void put_scale(const Axis& axis, std::string& scale) {
  const int top = axis.top;
  const int cells = axis.cells;
  scale.clear();
  if (cells <= 0) return;
  scale.assign(static_cast<std::size_t>(axis.first_column + cells), ' ');
  const auto put = [&](const Label& label) {
    const std::string_view text = label.text();
    std::copy(text.begin(), text.end(),
              scale.begin() + axis.first_column + label.column);
  };
  // The ends: 1 starting in the first column, Range ending in the last;
  // where they do not both fit, 1 alone.
  put({0, 1});
  Label high(0, top);
  high.column = cells - high.size;
  if (top == 1 || high.column < 1 + scale_gap) {
    trim(scale);
    return;
  }
  put(high);

  // Between them, the multiples of a round step (1, 2 or 5 times a power
  // of ten): about one label in eight columns, and at least three where
  // three fit.
  const std::size_t most = static_cast<std::size_t>(std::max(3, cells / 8));
  const int first_free = 1 + scale_gap, last_free = high.column - scale_gap;
  std::vector<Label> labels;
  labels.reserve(static_cast<std::size_t>(cells / (1 + scale_gap) + 1));
  int64_t chosen = 0, fewest_of_three = 0;  // their steps; 0 for none
  std::size_t chosen_labels = 0;
  for (int64_t power = 1; power < top * 10LL; power *= 10) {
    for (const int64_t step : {power, 2 * power, 5 * power}) {
      if (step * cells < 2LL * top) continue;  // under two columns apart
      inner_labels(step, top, cells, first_free, last_free, labels);
      if (labels.size() <= most && labels.size() > chosen_labels) {
        chosen = step;
        chosen_labels = labels.size();
      }
      if (labels.size() >= 3) fewest_of_three = step;
    }
  }
  if (chosen_labels < 3 && fewest_of_three != 0) chosen = fewest_of_three;
  if (chosen != 0) {
    inner_labels(chosen, top, cells, first_free, last_free, labels);
    for (const Label& label : labels) put(label);
  }
  trim(scale);
}

}  // namespace

std::string scale_line(const NumberLine& line, int range) {
  std::string scale;
  put_scale(axis_of(line, range), scale);
  return scale;
}

NumberLine number_line(std::span<const int16_t> values, int range, int ct,
                       int r, int width) {
  NumberLine line = density_line(values, range, width);
  if (line.density.empty()) return line;
  put_interval(axis_of(range, width), ct, r, line.interval);
  return line;
}

char taxon_glyph(int taxon) {
  if (taxon >= 1 && taxon <= 9) return static_cast<char>('0' + taxon);
  if (taxon >= 10 && taxon <= 35) return static_cast<char>('a' + taxon - 10);
  if (taxon >= 36 && taxon <= 61) return static_cast<char>('A' + taxon - 36);
  return later_taxon;
}

Line& Picture::add() {
  if (size_ == lines_.size()) lines_.emplace_back();
  Line& line = lines_[size_++];
  line.text.clear();
  line.spans.clear();
  return line;
}

std::vector<Line> Picture::take() && {
  lines_.resize(size_);
  return std::move(lines_);
}

void view_picture(std::span<const int16_t> values, int range, int ct, int r,
                  std::span<const int16_t> path, int width, bool colour,
                  Picture& picture) {
  picture.clear();
  if (width < narrowest) return;
  const Axis axis = axis_of(range, width);
  Line& density = picture.add();
  put_density(values, axis, density.text);
  if (colour) add_member_spans(values, axis, ct, r, density);
  const std::size_t shown = std::min(path.size(), history_passes);
  const std::span<const int16_t> centers = path.last(shown);
  const std::size_t passes = path.empty() ? 1 : shown;
  for (std::size_t i = 0; i < passes; i++) {
    const int center = path.empty() ? ct : centers[i];
    Line& interval = picture.add();
    put_interval(axis, center, r, interval.text);
    if (!path.empty()) {
      // The current pass names its radius too, since the heading that
      // says it may have scrolled away; the radius first, where there is
      // no room for both.
      std::string named = "^";
      append_int(named, center);
      if (i + 1 < passes) {
        add_label(interval.text, named, width);
      } else {
        std::string radius = "R=";
        append_int(radius, r);
        if (!add_label(interval.text, named + " " + radius, width))
          add_label(interval.text, radius, width);
      }
    }
    if (colour && center >= 1 && center <= axis.top)
      interval.spans.push_back(
          {static_cast<std::size_t>(axis.first_column +
                                    column_of(center, axis.top, axis.cells)),
           1, Tint::center});
  }
  if (path.empty()) {  // the whole-range view, the run's first picture
    put_scale(axis, picture.add().text);
    put_parts(view_legend, width, picture.add().text);
  }
}

std::vector<Line> view_picture(std::span<const int16_t> values, int range,
                               int ct, int r, std::span<const int16_t> path,
                               int width, bool colour) {
  Picture picture;
  view_picture(values, range, ct, r, path, width, colour, picture);
  return std::move(picture).take();
}

namespace {

// A taxon's summary, one to a line: its glyph, its number, its count, its
// smallest and largest value and its center of weight.
std::string long_summary(int number, std::span<const int16_t> members) {
  std::string text(1, taxon_glyph(number));
  text += " tacson ";
  append_int(text, number);
  text += ':';
  if (members.empty()) return text + " no elements";
  const auto [low, high] = std::minmax_element(members.begin(), members.end());
  text += ' ';
  append_int(text, static_cast<int>(members.size()));
  text += members.size() == 1 ? " element, " : " elements, ";
  append_int(text, *low);
  if (*high != *low) {
    text += " to ";
    append_int(text, *high);
  }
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

// Who holds each column of the axis: 0 nobody, -1 elements left, else the
// taxon (taxa holds each one's members); shared_owner once two meet there.
constexpr int shared_owner = -2;
std::vector<int> column_owners(const Axis& axis,
                               std::span<const std::span<const int16_t>> taxa,
                               std::span<const int16_t> left) {
  std::vector<int> owner(static_cast<std::size_t>(axis.cells), 0);
  const auto claim = [&](int16_t value, int who) {
    int& column = owner[column_of(value, axis.top, axis.cells)];
    column = column == 0 || column == who ? who : shared_owner;
  };
  for (int16_t value : left) claim(value, -1);
  for (std::size_t t = 0; t < taxa.size(); t++)
    for (int16_t value : taxa[t]) claim(value, static_cast<int>(t) + 1);
  return owner;
}

// The taxon line of those owners into line, each taxon's columns in its
// colour where colours are given.
void put_owners(const Axis& axis, const std::vector<int>& owner,
                const std::vector<int>& colours, Line& line) {
  const std::size_t at = static_cast<std::size_t>(axis.first_column);
  line.text.assign(at + owner.size(), ' ');
  if (!colours.empty()) line.spans.reserve(owner.size());
  for (std::size_t c = 0; c < owner.size(); c++) {
    const int who = owner[c];
    if (who == 0) continue;
    line.text[at + c] = who == -1             ? left_alone
                        : who == shared_owner ? shared_column
                                              : taxon_glyph(who);
    if (!colours.empty() && who > 0)
      line.spans.push_back({at + c, 1, Tint::taxon, who,
                            colours[static_cast<std::size_t>(who - 1)]});
  }
  trim(line.text);
}

std::string tacsons(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " tacson" : " tacsons");
}

}  // namespace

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

NumberLine density_line(std::span<const int16_t> values, int range, int width) {
  if (width < narrowest) return NumberLine{};
  const Axis axis = axis_of(range, width);
  NumberLine line;
  line.first_column = axis.first_column;
  line.cells = axis.cells;
  put_density(values, axis, line.density);
  line.counts.assign(static_cast<std::size_t>(axis.cells), 0);
  for (int16_t value : values)
    line.counts[column_of(value, axis.top, axis.cells)]++;
  return line;
}

Line taxon_line(const NumberLine& line,
                std::span<const std::span<const int16_t>> taxa,
                std::span<const int16_t> left, int range, bool colour) {
  const Axis axis = axis_of(line, range);
  const std::vector<int> owner = column_owners(axis, taxa, left);
  Line marks;
  put_owners(axis, owner,
             colour ? neighbour_colours(owner, static_cast<int>(taxa.size()))
                    : std::vector<int>{},
             marks);
  return marks;
}

std::string legend_line(std::span<const std::string_view> parts, int width) {
  std::string legend;
  put_parts(parts, width, legend);
  return legend;
}

void report_picture(std::span<const std::span<const int16_t>> taxa,
                    std::span<const int16_t> left, int range, int width,
                    bool colour, Picture& picture) {
  picture.clear();
  if (width < narrowest) return;
  const Axis axis = axis_of(range, width);
  {
    std::string& density = picture.add().text;
    put_frame(axis, density);
    add_elements(left, axis, density);
    for (std::span<const int16_t> members : taxa)
      add_elements(members, axis, density);
  }

  const std::vector<int> owner = column_owners(axis, taxa, left);
  const std::vector<int> colours =
      colour ? neighbour_colours(owner, static_cast<int>(taxa.size()))
             : std::vector<int>{};
  const auto tint = [&](std::size_t from, std::size_t length, int taxon) {
    return Span{from, length, Tint::taxon, taxon,
                colours[static_cast<std::size_t>(taxon - 1)]};
  };
  put_owners(axis, owner, colours, picture.add());
  put_scale(axis, picture.add().text);
  put_parts(report_legend, width, picture.add().text);

  // The summary: every taxon one to a line while they are few, else
  // several to a line, as many as the summary's rows hold.
  const std::size_t most = static_cast<std::size_t>(width);
  const std::size_t empty = static_cast<std::size_t>(
      std::count_if(taxa.begin(), taxa.end(),
                    [](std::span<const int16_t> m) { return m.empty(); }));
  const bool one_to_a_line = taxa.size() <= summary_lines;
  std::vector<std::string> entries;
  entries.reserve(std::min(taxa.size(), summary_taxa));
  for (std::size_t t = 0; t < taxa.size() && t < summary_taxa; t++) {
    const int number = static_cast<int>(t) + 1;
    entries.push_back(one_to_a_line ? long_summary(number, taxa[t])
                                    : short_summary(number, taxa[t]));
  }
  std::size_t per_line = 1, shown = entries.size();
  if (!one_to_a_line) {
    picture.add().text = fit_words(short_summary_heading, most);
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
    Line& row = picture.add();
    for (std::size_t t = first; t < shown && t < first + per_line; t++) {
      if (!row.text.empty()) row.text += "  ";
      if (colour)
        row.spans.push_back(tint(row.text.size(),
                                 entries[t].find_last_not_of(' ') + 1,
                                 static_cast<int>(t) + 1));
      row.text += entries[t];
    }
    trim(row.text);
    if (row.text.size() > most) row.text = fit_words(row.text, most);
    clip_spans(row);
  }
  const std::string end = summary_end(taxa.size() - shown, empty);
  if (!end.empty()) picture.add().text = fit_words(end, most);
}

std::vector<Line> report_picture(std::span<const std::span<const int16_t>> taxa,
                                 std::span<const int16_t> left, int range,
                                 int width, bool colour) {
  Picture picture;
  report_picture(taxa, left, range, width, colour, picture);
  return std::move(picture).take();
}

}  // namespace rules
