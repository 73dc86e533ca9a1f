#include "pictures/drawing.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/arithmetic.h"
#include "pictures/markup.h"
#include "pictures/plot.h"
#include "pictures/taxon_colours.h"
#include "text/formatting.h"

namespace rules {

namespace {
// A digit's width at text_size, and a letter's or a sign's, bold, a little
// wide, so that labels never meet nor leave the picture.
constexpr double digit_width = 0.6 * text_size, letter_width = 0.9 * text_size;
}  // namespace

double text_width(std::string_view text) {
  double width = 0;
  for (const char c : text)
    width += c >= '0' && c <= '9' ? digit_width : letter_width;
  return width;
}

namespace {

// Layout, in drawing units.
constexpr double tick_length = 8;
constexpr double label_drop = 28;      // from the axis to the scale's baselines
constexpr double first_row = 58;       // from the axis to the first interval
constexpr double row_pitch = 30;       // from one interval line to the next
constexpr double under_triangle = 30;  // from its line to a label's baseline
constexpr double bottom_margin = 10;
constexpr double label_gap = 14;  // between an interval's end and its label
// A partition's row: at least room for one line of dots and its label,
// at most what keeps eight rows on one slide.
constexpr double least_row = 36, most_row = 52;

// "1 member", "2 members", in a title.
void put_counted(Markup& words, std::size_t count, std::string_view one,
                 std::string_view many) {
  words.put_whole(static_cast<long>(count));
  words.put(' ');
  words.put(count == 1 ? one : many);
}

// What stands before the i-th of count parts of a list: a comma between
// them, and before the last "and".
std::string_view list_separator(std::size_t i, std::size_t count) {
  return i == 0 ? "" : i + 1 == count ? " and " : ", ";
}

// Neighbouring values apart where the axis allows, but never too small to
// see.
double dot_radius_for(Axis axis, double least, double most) {
  const double span = static_cast<double>(axis.high - axis.low);
  const double per_value = span > 0 ? (axis.end - axis.start) / span : 2 * most;
  return std::clamp(static_cast<double>(nearest_unit(0.45 * per_value)), least,
                    most);
}

// Marks placed in ascending order, each at the lowest level where it
// keeps apart from every earlier one: the mark nearest an earlier one on
// a level is the last placed there, so each level need only remember that
// one.
class Stacks {
 public:
  // Room for the levels that most pictures have.
  explicit Stacks(double apart) : apart_(apart) { last_.reserve(8); }
  int level_of(double x) {
    std::size_t level = 0;
    while (level < last_.size() && x - last_[level] < apart_) level++;
    if (level == last_.size())
      last_.push_back(x);
    else
      last_[level] = x;
    return static_cast<int>(level);
  }
  int highest() const {
    return last_.empty() ? 0 : static_cast<int>(last_.size()) - 1;
  }

 private:
  double apart_;
  std::vector<double> last_;  // the last mark's x on each level
};

// The dots in value order, equal values in the order given: each key is
// a value over its index, and small keys sort fast.
void sort_by_value(std::vector<Dot>& dots) {
  std::vector<uint64_t> keys(dots.size());
  for (std::size_t i = 0; i < dots.size(); i++)
    keys[i] =
        uint64_t{static_cast<uint32_t>(dots[i].value) ^ 0x80000000u} << 32 | i;
  std::sort(keys.begin(), keys.end());
  std::vector<Dot> sorted;
  sorted.reserve(dots.size());
  for (const uint64_t key : keys)
    sorted.push_back(dots[static_cast<uint32_t>(key)]);
  dots = std::move(sorted);
}

// The dots, in value order, over the line at base, stacked where they
// would meet, the highest within room above it: one pass places each dot
// and finds its level, kept in its y until the pitch is known.
// Returns the highest level.
int stack_dots(std::vector<Dot>& dots, Axis axis, double radius, double base,
               double room) {
  Stacks stacks(2 * radius);
  for (Dot& dot : dots) {
    dot.x = x_of(axis, dot.value);
    dot.y = stacks.level_of(dot.x);
  }
  const int most = stacks.highest();
  const double lowest = base - radius - 4;  // the centers of level 0
  const double pitch =
      most == 0 ? 0 : std::min(2 * radius + 2, (room - 2 * radius - 4) / most);
  for (Dot& dot : dots) dot.y = lowest - dot.y * pitch;
  return most;
}

// The dots of a view or the report, in value order, over the axis where
// every picture has it.
void place_dots(Drawing& drawing, Axis axis, std::vector<Dot> dots) {
  drawing.dot_radius = dot_radius_for(axis, least_dot_radius, most_dot_radius);
  drawing.axis_y = standing_axis_y;
  stack_dots(dots, axis, drawing.dot_radius, drawing.axis_y,
             standing_axis_y - top_margin);
  drawing.dots = std::move(dots);
}

void place_ticks(Drawing& drawing, Axis axis) {
  const std::vector<int64_t> values = scale_values(axis);
  drawing.ticks.reserve(values.size());
  for (int64_t value : values)
    drawing.ticks.push_back({value, x_of(axis, static_cast<double>(value))});
}

double row_y(const Drawing& drawing, std::size_t row) {
  return drawing.axis_y + first_row + row_pitch * static_cast<double>(row);
}

// The interval line of center ct and radius r on axis, at height y: its
// ends a radius from the center, as on the terminal, so that one radius is
// always one length.
Bracket interval_of(Axis axis, int64_t ct, int r, double y) {
  const int64_t low = ct - r, high = ct + r;
  Bracket bracket{0, 0, y};
  bracket.past_low = low < axis.low;
  bracket.past_high = high > axis.high;
  bracket.from = x_of(axis, static_cast<double>(std::max(low, axis.low)));
  bracket.to = x_of(axis, static_cast<double>(std::min(high, axis.high)));
  return bracket;
}

// text beside the span from..to at baseline y: after it, or else before
// it; none where neither side has room.
std::optional<Label> label_beside(double from, double to, double y,
                                  std::string text) {
  const double width = text_width(text);
  if (to + label_gap + width <= drawing_width)
    return Label{to + label_gap, y, std::move(text), Anchor::start};
  if (from - label_gap - width >= 0)
    return Label{from - label_gap, y, std::move(text), Anchor::end};
  return std::nullopt;
}

// text under the line from..to at baseline y, ending at its right end or
// else starting at its left, clear of the label other; none where both
// would meet it.
std::optional<Label> label_under_end(double from, double to, double y,
                                     std::string text, const Label& other) {
  const double width = text_width(text), half = text_width(other.text) / 2;
  const auto clear = [&](double low, double high) {
    return high + label_gap <= other.x - half ||
           low - label_gap >= other.x + half;
  };
  if (clear(to - width, to)) return Label{to, y, std::move(text), Anchor::end};
  if (clear(from, from + width))
    return Label{from, y, std::move(text), Anchor::start};
  return std::nullopt;
}

// text centred under x at baseline y; the axis's margins leave room for
// five digits at either end.
Label label_under(double x, double y, std::string text) {
  return Label{x, y, std::move(text), Anchor::middle};
}

// Each taxon's key, up to legend_taxa, then a ring for elements left.
void add_taxon_legend(Drawing& drawing, const std::vector<int>& colours,
                      std::size_t taxa, bool keyed, bool left) {
  if (keyed) {
    for (std::size_t t = 0; t < std::min(taxa, legend_taxa); t++)
      drawing.legend.push_back(
          {Mark::taxon, static_cast<int>(t) + 1, colours[t]});
  } else if (taxa > 0) {
    drawing.legend.push_back({Mark::taxon});
  }
  if (left) drawing.legend.push_back({Mark::left});
}

}  // namespace

Axis axis_for(std::span<const int16_t> values, int range, int center) {
  Axis axis{1, std::max(range, 1)};
  for (int16_t value : values) {
    axis.low = std::min<int64_t>(axis.low, value);
    axis.high = std::max<int64_t>(axis.high, value);
  }
  axis.low = std::min<int64_t>(axis.low, center);
  axis.high = std::max<int64_t>(axis.high, center);
  return axis;
}

double x_of(Axis axis, double value) {
  if (axis.high <= axis.low) return (axis.start + axis.end) / 2;
  return axis.start + (value - static_cast<double>(axis.low)) *
                          (axis.end - axis.start) /
                          static_cast<double>(axis.high - axis.low);
}

std::vector<int64_t> scale_values(Axis axis) {
  if (axis.high <= axis.low) return {axis.low};
  const int64_t span = axis.high - axis.low;
  constexpr int64_t most_steps = 7;
  int64_t step = 1;
  for (int64_t power = 1;; power *= 10) {
    const int64_t roundest[] = {power, 2 * power, 5 * power};
    const auto fits = [&](int64_t s) { return s * most_steps >= span; };
    const auto found =
        std::find_if(std::begin(roundest), std::end(roundest), fits);
    if (found != std::end(roundest)) {
      step = *found;
      break;
    }
  }
  std::vector<int64_t> values;
  values.reserve(most_steps + 2);
  values.push_back(axis.low);
  // The first multiple of step above low; low may be negative.
  int64_t value = axis.low - (axis.low % step + step) % step + step;
  for (; value < axis.high; value += step)
    if (2 * (value - axis.low) >= step && 2 * (axis.high - value) >= step)
      values.push_back(value);
  values.push_back(axis.high);
  return values;
}

std::vector<int> stack_levels(std::span<const double> xs, double apart) {
  std::vector<int> levels;
  levels.reserve(xs.size());
  Stacks stacks(apart);
  for (const double x : xs) levels.push_back(stacks.level_of(x));
  return levels;
}

std::vector<int> report_colours(const ReportFigures& report) {
  // Who holds each value, in value order: -1 an element left, -2 a value
  // two hold, as a column two share on the terminal.
  std::vector<std::pair<int16_t, int>> held;
  for (int16_t value : report.left) held.emplace_back(value, -1);
  for (std::size_t t = 0; t < report.taxa.size(); t++)
    for (int16_t value : report.taxa[t])
      held.emplace_back(value, static_cast<int>(t) + 1);
  std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) {
    return a.first < b.first;
  });
  std::vector<int> owners;
  for (std::size_t i = 0; i < held.size(); i++) {
    if (i > 0 && held[i].first == held[i - 1].first) {
      if (owners.back() != held[i].second) owners.back() = -2;
      continue;
    }
    owners.push_back(held[i].second);
  }
  return neighbour_colours(owners, static_cast<int>(report.taxa.size()));
}

Drawing view_drawing(const ViewFigures& view) {
  Drawing drawing;
  // Equal values make equal dots, so the values in order are the dots in
  // order; and the first and the last are all the axis needs of them.
  std::vector<int16_t> sorted(view.values.begin(), view.values.end());
  std::sort(sorted.begin(), sorted.end());
  const int16_t ends[] = {sorted.empty() ? int16_t{1} : sorted.front(),
                          sorted.empty() ? int16_t{1} : sorted.back()};
  const Axis axis = axis_for(std::span(ends, sorted.empty() ? 0 : 2),
                             view.range, view.center);
  std::vector<Dot> dots;
  dots.reserve(sorted.size());
  std::size_t members = 0;
  for (int16_t value : sorted) {
    const bool member = inside(value, view.center, view.radius);
    members += member ? 1 : 0;
    dots.push_back({value, 0, 0, member ? DotKind::member : DotKind::outside});
  }
  place_dots(drawing, axis, std::move(dots));
  place_ticks(drawing, axis);

  // Earlier passes above the view's own, oldest first, as many as the
  // terminal shows; the whole-range view has its own interval only.
  const std::size_t shown = std::min(view.path.size(), history_passes);
  std::vector<int> centers(view.path.end() - static_cast<std::ptrdiff_t>(shown),
                           view.path.end());
  if (centers.empty()) centers.push_back(view.center);
  drawing.passes.reserve(centers.size());
  for (std::size_t row = 0; row < centers.size(); row++) {
    const int center = centers[row];
    const double y = row_y(drawing, row);
    PassLine pass{view.radius >= 1,
                  interval_of(axis, center, view.radius, y),
                  center,
                  x_of(axis, center),
                  row + 1 == centers.size(),
                  std::nullopt,
                  std::nullopt};
    const double from = pass.holds_values ? pass.interval.from : pass.center_x;
    const double to = pass.holds_values ? pass.interval.to : pass.center_x;
    const double baseline = y + text_size / 2 - 3;
    if (pass.current) {
      // Under its triangle, where the eye is; the radius, as on the
      // terminal, beside the line.
      pass.label = label_under(pass.center_x, y + under_triangle,
                               std::to_string(center));
      const std::string radius = "R=" + std::to_string(view.radius);
      pass.radius = label_beside(from, to, baseline, radius);
      if (!pass.radius)
        pass.radius =
            label_under_end(from, to, y + under_triangle, radius, *pass.label);
    } else {
      pass.label = label_beside(from, to, baseline, std::to_string(center));
    }
    drawing.passes.push_back(std::move(pass));
  }
  drawing.height =
      row_y(drawing, centers.size() - 1) + under_triangle + bottom_margin;

  const std::size_t outside = view.values.size() - members;
  drawing.legend.reserve(6);  // every mark but the report's
  if (members > 0) drawing.legend.push_back({Mark::member});
  if (outside > 0) drawing.legend.push_back({Mark::outside});
  const auto has = [&](auto test) {
    return std::any_of(
        drawing.passes.begin(), drawing.passes.end(),
        [&](const PassLine& p) { return p.holds_values && test(p.interval); });
  };
  if (has([](const Bracket& b) { return !b.past_low || !b.past_high; }))
    drawing.legend.push_back({Mark::ends});
  if (has([](const Bracket& b) { return b.past_low || b.past_high; }))
    drawing.legend.push_back({Mark::past_end});
  drawing.legend.push_back({Mark::center});
  if (centers.size() > 1) drawing.legend.push_back({Mark::earlier_center});

  Markup title(drawing.title);
  title.put("interval ");
  title.put_whole(view.center - view.radius);
  title.put(" to ");
  title.put_whole(view.center + view.radius);
  title.put(" around center ");
  title.put_whole(view.center);
  title.put("; ");
  put_counted(title, members, "member", "members");
  if (outside > 0) {
    title.put(", ");
    put_counted(title, outside, "element", "elements");
    title.put(" outside");
  }
  const std::size_t earlier = centers.size() - 1;
  if (earlier > 0) {
    title.put(earlier == 1 ? "; earlier center " : "; earlier centers ");
    for (std::size_t i = 0; i < earlier; i++) {
      title.put(list_separator(i, earlier));
      title.put_whole(centers[i]);
    }
  }
  title.flush();
  return drawing;
}

namespace {

// The dots of a partition, each taxon's in its colour, the elements left
// as rings; and every value they hold, into every.
std::vector<Dot> partition_dots(const ReportFigures& report,
                                const std::vector<int>& colours) {
  std::vector<Dot> dots;
  for (int16_t value : report.left)
    dots.push_back({value, 0, 0, DotKind::left});
  for (std::size_t t = 0; t < report.taxa.size(); t++)
    for (int16_t value : report.taxa[t])
      dots.push_back(
          {value, 0, 0, DotKind::taxon, static_cast<int>(t) + 1, colours[t]});
  return dots;
}

std::vector<int16_t> every_value(const ReportFigures& report) {
  std::vector<int16_t> every(report.left.begin(), report.left.end());
  for (const std::vector<int16_t>& members : report.taxa)
    every.insert(every.end(), members.begin(), members.end());
  return every;
}

}  // namespace

Drawing report_drawing(const ReportFigures& report) {
  Drawing drawing;
  const std::vector<int> colours = report_colours(report);
  const Axis axis = axis_for(every_value(report), report.range, 1);
  std::vector<Dot> dots = partition_dots(report, colours);
  sort_by_value(dots);
  place_dots(drawing, axis, std::move(dots));
  place_ticks(drawing, axis);

  // Each taxon's band on the first row where it meets no other band or
  // number, taken from the left.
  std::vector<TaxonBand> bands;
  for (std::size_t t = 0; t < report.taxa.size(); t++) {
    const std::vector<int16_t>& members = report.taxa[t];
    if (members.empty()) continue;
    const auto [low, high] =
        std::minmax_element(members.begin(), members.end());
    const int number = static_cast<int>(t) + 1;
    const double from = x_of(axis, *low), to = x_of(axis, *high);
    std::optional<Label> label =
        label_beside(from, to, 0, std::to_string(number));
    if (!label) label = Label{to + label_gap, 0, std::to_string(number)};
    bands.push_back({number, colours[t], Bracket{from, to, 0}, *label});
  }
  const auto extent = [](const TaxonBand& band) {
    const double width = text_width(band.number.text);
    const bool before = band.number.anchor == Anchor::end;
    const double low = before ? band.number.x - width : band.extent.from - 6;
    const double high = before ? band.extent.to + 6 : band.number.x + width;
    return std::pair{low, high};
  };
  std::vector<std::size_t> by_start(bands.size());
  std::iota(by_start.begin(), by_start.end(), std::size_t{0});
  std::stable_sort(by_start.begin(), by_start.end(),
                   [&](std::size_t a, std::size_t b) {
                     return extent(bands[a]).first < extent(bands[b]).first;
                   });
  std::vector<double> row_ends;  // where each row is taken up to
  std::size_t rows = 0;
  for (std::size_t i : by_start) {
    const auto [low, high] = extent(bands[i]);
    std::size_t row = 0;
    while (row < row_ends.size() && row_ends[row] > low) row++;
    if (row == row_ends.size()) row_ends.push_back(high);
    row_ends[row] = high + 8;
    const double y = row_y(drawing, row);
    bands[i].extent.y = y;
    bands[i].number.y = y + text_size / 2 - 3;
    rows = std::max(rows, row + 1);
  }
  drawing.bands = std::move(bands);
  drawing.height =
      (rows == 0 ? drawing.axis_y + label_drop : row_y(drawing, rows - 1)) +
      2 * bottom_margin;
  add_taxon_legend(drawing, colours, report.taxa.size(), true,
                   !report.left.empty());

  Markup title(drawing.title);
  if (report.taxa.empty()) {
    title.put("no tacsons");
  } else {
    put_counted(title, report.taxa.size(), "tacson", "tacsons");
    title.put(": ");
  }
  for (std::size_t i = 0; i < drawing.bands.size(); i++) {
    const int taxon = drawing.bands[i].taxon;
    const std::vector<int16_t>& members = report.taxa[taxon - 1];
    const auto [low, high] =
        std::minmax_element(members.begin(), members.end());
    title.put(list_separator(i, drawing.bands.size()));
    title.put("tacson ");
    title.put_whole(taxon);
    title.put(" has ");
    put_counted(title, members.size(), "member", "members");
    title.put(*low == *high ? " at " : " from ");
    title.put_whole(*low);
    if (*low != *high) {
      title.put(" to ");
      title.put_whole(*high);
    }
  }
  if (!report.left.empty()) {
    title.put("; ");
    put_counted(title, report.left.size(), "element", "elements");
    title.put(" left without a tacson");
  }
  title.flush();
  return drawing;
}

Drawing partitions_drawing(std::span<const LabelledReport> partitions) {
  Drawing drawing;
  std::vector<int16_t> every;
  int range = 1;
  double widest = 0;
  for (const LabelledReport& partition : partitions) {
    const std::vector<int16_t> values = every_value(partition.report);
    every.insert(every.end(), values.begin(), values.end());
    range = std::max(range, partition.report.range);
    widest = std::max(widest, text_width(partition.label));
  }
  Axis axis = axis_for(every, range, 1);
  axis.start = std::max(axis_start, widest + 2 * label_gap);
  drawing.dot_radius = dot_radius_for(axis, 4, 7);

  // Every row as high as the highest stack needs, within its bounds.
  std::vector<std::vector<Dot>> rows;
  Markup title(drawing.title);
  title.put("the partitions, one row each: ");
  bool any_left = false;
  int most = 0;
  for (std::size_t r = 0; r < partitions.size(); r++) {
    const LabelledReport& partition = partitions[r];
    rows.push_back(
        partition_dots(partition.report, report_colours(partition.report)));
    sort_by_value(rows.back());
    most = std::max(
        most, stack_dots(rows.back(), axis, drawing.dot_radius, 0, most_row));
    any_left = any_left || !partition.report.left.empty();
    title.put(list_separator(r, partitions.size()));
    title.put(partition.label);
    title.put(' ');
    put_counted(title, partition.report.taxa.size(), "tacson", "tacsons");
  }
  title.flush();
  const double room = std::clamp((most + 1) * (2 * drawing.dot_radius + 2) + 12,
                                 least_row, most_row);
  double base = top_margin;
  for (std::size_t r = 0; r < rows.size(); r++) {
    base += room;
    stack_dots(rows[r], axis, drawing.dot_radius, base, room);
    drawing.row_labels.push_back(
        Label{axis.start - label_gap,
              base - drawing.dot_radius - 4 + text_size / 2 - 3,
              partitions[r].label, Anchor::end});
    drawing.dots.insert(drawing.dots.end(), rows[r].begin(), rows[r].end());
  }
  drawing.axis_y = base + 6;
  place_ticks(drawing, axis);
  drawing.height = drawing.axis_y + label_drop + bottom_margin;
  add_taxon_legend(drawing, {}, every.empty() ? 0 : 1, false, any_left);
  return drawing;
}

namespace {

// A coordinate for markup, to the nearest unit: a unit is about a pixel
// on a slide, and whole numbers keep the page small.
[[gnu::always_inline]] inline void put(Markup& svg, double value) {
  svg.put_whole(nearest_unit(value));
}

// Path data: absolute moves and lines, and shapes drawn relative to
// where the path stands, which are the same bytes wherever they are.
void step(Markup& d, char command, double x, double y) {
  d.put(command);
  put(d, x);
  d.put(' ');
  put(d, y);
}
void move(Markup& d, double x, double y) { step(d, 'M', x, y); }
void line(Markup& d, double x, double y) { step(d, 'L', x, y); }

// Both ends of an interval line: brackets turned inward, or arrows out
// where it runs past the axis.
void add_bracket(Markup& d, const Bracket& b) {
  constexpr double rise = 9, serif = 7, flare = 3;
  const double left = b.from - flare, right = b.to + flare;
  move(d, left, b.y);
  line(d, right, b.y);
  if (b.past_low) {
    move(d, left + 10, b.y - 8);
    d.put("l-10 8l10 8");
  } else {
    move(d, left + serif, b.y - rise);
    d.put("h-7v18h7");
  }
  if (b.past_high) {
    move(d, right - 10, b.y - 8);
    d.put("l10 8l-10 8");
  } else {
    move(d, right - serif, b.y - rise);
    d.put("h7v18h-7");
  }
}

// The center: a triangle pointing up at the interval line, as ^ does.
void add_triangle(Markup& d, double x, double y) {
  move(d, x, y - 10);
  d.put("l9 17h-18z");
}

// A <path> of css_class, its data to follow, then close_path.
void open_path(Markup& svg, std::string_view css_class) {
  svg.put("<path class=\"");
  svg.put(css_class);
  svg.put("\" d=\"");
}
void close_path(Markup& svg) { svg.put("\"/>"); }

// A shared part drawn at the axis's height y, in css_class, with a stroke
// width unless 0.
void add_use(Markup& svg, std::string_view id, std::string_view css_class,
             double y, double width = 0) {
  svg.put("<use href=\"#");
  svg.put(id);
  svg.put("\" class=\"");
  svg.put(css_class);
  svg.put('"');
  if (width > 0) {
    svg.put(" stroke-width=\"");
    put(svg, width);
    svg.put('"');
  }
  svg.put(" y=\"");
  put(svg, y);
  svg.put("\"/>");
}

// A label's text, starting at its x or ending there.
void add_text(Markup& svg, std::string_view css_class, const Label& label) {
  svg.put("<text class=\"");
  svg.put(css_class);
  svg.put("\" x=\"");
  put(svg, label.x);
  svg.put("\" y=\"");
  put(svg, label.y);
  svg.put(label.anchor == Anchor::end      ? "\" text-anchor=\"end\">"
          : label.anchor == Anchor::middle ? "\" text-anchor=\"middle\">"
                                           : "\">");
  svg.put_escaped(label.text);
  svg.put("</text>");
}

// The axis and its scale, as on an axis at height 0: the same in every
// picture of the same range, so drawn only when the last picture's were
// others.
SharedParts::AxisIds axis_parts(std::span<const Tick> ticks,
                                SharedParts& shared) {
  if (const auto* last = shared.last_axis(ticks)) return *last;
  std::string d, scale;
  {
    Markup axis(d), labels(scale);
    if (!ticks.empty()) {
      move(axis, ticks.front().x - 10, 0);
      line(axis, ticks.back().x + 10, 0);
    }
    for (const Tick& tick : ticks) {
      move(axis, tick.x, 0);
      line(axis, tick.x, tick_length);
      labels.put("<text x=\"");
      put(labels, tick.x);
      labels.put("\" y=\"");
      put(labels, label_drop);
      labels.put("\">");
      labels.put_whole(tick.value);
      labels.put("</text>");
    }
  }
  const SharedParts::AxisIds ids = {shared.path_id(d), shared.group_id(scale)};
  shared.remember_axis(ticks, ids);
  return ids;
}

std::size_t kind_of(const Dot& dot) {
  switch (dot.kind) {
    case DotKind::member:
      return DotPaths::members;
    case DotKind::taxon:
      return DotPaths::first_taxon + static_cast<std::size_t>(dot.colour);
    case DotKind::outside:
    case DotKind::left:
      break;
  }
  return DotPaths::rings;
}

// The ids of the dots' parts, a path a kind of dots, as over an axis at
// height 0: the last picture's when its dots were the same.
SharedParts::DotIds dot_parts(const Drawing& drawing, SharedParts& shared) {
  if (const auto* last = shared.last_dots(drawing.dots, drawing.axis_y))
    return *last;
  std::array<std::size_t, DotPaths::kinds> counts{};
  for (const Dot& dot : drawing.dots) counts[kind_of(dot)]++;
  DotPaths dots(counts);
  for (const Dot& dot : drawing.dots)
    dots.add(kind_of(dot), nearest_unit(dot.x),
             nearest_unit(dot.y - drawing.axis_y));
  SharedParts::DotIds ids{};
  for (std::size_t kind = 0; kind < DotPaths::kinds; kind++)
    if (!dots.d(kind).empty()) ids[kind] = shared.path_id(dots.d(kind));
  shared.remember_dots(drawing.dots, drawing.axis_y, ids);
  return ids;
}

}  // namespace

DotPaths::DotPaths(const std::array<std::size_t, kinds>& counts) {
  std::size_t dots = 0;
  for (const std::size_t count : counts) dots += count;
  char* room = local_.data();
  if (dots * DotPaths::dot_room > local_.size()) {
    heap_ = std::make_unique_for_overwrite<char[]>(dots * DotPaths::dot_room);
    room = heap_.get();
  }
  for (std::size_t kind = 0; kind < kinds; kind++) {
    begins_[kind] = room;
    paths_[kind].end = room;
    room += counts[kind] * dot_room;
  }
}

const std::string& SharedParts::id_of(Ids& ids, std::string_view content,
                                      std::string_view tag,
                                      std::string_view before,
                                      std::string_view after) {
  // One search finds the part or where a new one goes.
  const auto found = ids.lower_bound(content);
  if (found != ids.end() && found->first == content) return found->second;
  std::string id = prefix_;
  append_int(id, static_cast<int>(paths_.size() + groups_.size() + 1));
  parts_ += '<';
  parts_ += tag;
  parts_ += " id=\"";
  parts_ += id;
  parts_ += '"';
  parts_ += before;
  parts_ += content;
  parts_ += after;
  return ids.emplace_hint(found, content, std::move(id))->second;
}

const std::string& SharedParts::path_id(std::string_view d) {
  return id_of(paths_, d, "path", " d=\"", "\"/>");
}

const std::string& SharedParts::group_id(std::string_view markup) {
  return id_of(groups_, markup, "g", ">", "</g>");
}

std::string svg_of(const Drawing& drawing, std::string_view id) {
  SharedParts own(std::string(id) + "s");
  std::string svg = svg_of(drawing, own);
  const std::string title_end = "</title>";
  svg.insert(svg.find(title_end) + title_end.size(),
             "<defs>" + own.parts() + "</defs>");
  return svg;
}

std::string svg_of(const Drawing& drawing, SharedParts& shared) {
  std::string svg;
  append_svg(svg, drawing, shared);
  return svg;
}

void append_svg(std::string& out, const Drawing& drawing, SharedParts& shared) {
  Markup svg(out);
  svg.put("<svg viewBox=\"0 0 ");
  put(svg, drawing_width);
  svg.put(' ');
  put(svg, drawing.height);
  svg.put("\" role=\"img\"><title>");
  svg.put_escaped(drawing.title);
  svg.put("</title>");

  const auto [axis_id, scale_id] = axis_parts(drawing.ticks, shared);
  add_use(svg, axis_id, "ax", drawing.axis_y);
  add_use(svg, scale_id, "sc", drawing.axis_y);

  // The current center's guide, up through the elements.
  for (const PassLine& pass : drawing.passes) {
    if (!pass.current) continue;
    open_path(svg, "gd");
    move(svg, pass.center_x, pass.interval.y - 12);
    line(svg, pass.center_x, top_margin);
    close_path(svg);
  }

  // Dots are zero-length lines with round caps, a few bytes a dot, placed
  // as over an axis at height 0. A ring, for an element outside or left,
  // is such a dot with a smaller one of the page's colour drawn over it.
  const SharedParts::DotIds dot_ids = dot_parts(drawing, shared);
  const double dot_width = 2 * drawing.dot_radius;
  for (std::size_t kind = 0; kind < DotPaths::kinds; kind++) {
    if (dot_ids[kind].empty()) continue;
    const std::string_view part = dot_ids[kind];
    add_use(svg, part, DotPaths::classes[kind], drawing.axis_y, dot_width);
    if (kind == DotPaths::rings)
      add_use(svg, part, "dh", drawing.axis_y, dot_width - 4);
  }

  for (const PassLine& pass : drawing.passes) {
    if (pass.holds_values) {
      open_path(svg, pass.current ? "ic" : "ie");
      add_bracket(svg, pass.interval);
      close_path(svg);
    }
    open_path(svg, pass.current ? "cc" : "ce");
    add_triangle(svg, pass.center_x, pass.interval.y);
    close_path(svg);
    if (pass.label) add_text(svg, pass.current ? "lc" : "le", *pass.label);
    if (pass.radius) add_text(svg, "lc", *pass.radius);
  }
  for (const Label& label : drawing.row_labels) add_text(svg, "rl", label);

  for (const TaxonBand& band : drawing.bands) {
    const std::string ink = std::to_string(band.colour + 1);
    open_path(svg, "b" + ink);
    add_bracket(svg, band.extent);
    close_path(svg);
    add_text(svg, "n" + ink, band.number);
  }
  svg.put("</svg>");
}

}  // namespace rules
