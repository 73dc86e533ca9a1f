// The pictures of a run drawn for a page, as SVG: from the same figures as
// the terminal's pictures (the live values, the range, the interval's
// center and radius, the centers of the passes so far; the report's taxa
// and the elements left), with the same meanings: members, the center, the
// interval's ends, an end passed, each taxon. Pure:
// figures in, geometry out, and the geometry written as SVG markup.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pictures/markup.h"
#include "pictures/taxon_colours.h"

namespace rules {

// One taxon view: the whole-range view, or a pass of a taxon.
struct ViewFigures {
  std::vector<int16_t> values;  // the live elements
  int range = 0, center = 0, radius = 0;
  // The centers of the taxon's passes so far, oldest first, this view's
  // own the last; empty for the whole-range view.
  std::vector<int16_t> path;
};

// The report: each taxon's members, and the elements no taxon took.
struct ReportFigures {
  std::vector<std::vector<int16_t>> taxa;
  std::vector<int16_t> left;
  int range = 0;
};

// The partitions of one sample, each labelled ("K=0.5"), drawn one row
// each on one axis.
struct LabelledReport {
  std::string label;
  ReportFigures report;
};

// Drawing units: the SVG's viewBox is drawing_width wide, and the page
// scales it to the width of its slide, so every label is text_size units
// high whatever the range.
constexpr double drawing_width = 1000;
constexpr double axis_start = 70, axis_end = 930;
constexpr double text_size = 20;
// Where the axis stands in every view and report, so that stepping from
// picture to picture moves the marks and not the frame: below the room
// for the highest stack of dots.
constexpr double top_margin = 10;
constexpr double standing_axis_y = 130;
// The dots' radius at the least and at the most: 14 px across at the
// least on a 1280 px slide, where a unit is about 1.2 px.
constexpr double least_dot_radius = 6, most_dot_radius = 9;

// The values at the two ends of the axis, and where the axis runs.
struct Axis {
  int64_t low, high;
  double start = axis_start, end = axis_end;
};

// The axis for these values: 1 to Range (to 1 when Range is below 1),
// stretched to any value or center outside that.
Axis axis_for(std::span<const int16_t> values, int range, int center);

// Where value falls: from the axis's start for low to its end for high;
// the middle on an axis of a single value.
double x_of(Axis axis, double value);

// The scale's values, ascending: both ends, and between them the multiples
// of the roundest step (1, 2 or 5 times a power of ten) that cuts the axis
// into at most seven steps, leaving out those nearer than half a step to
// an end, where their labels would meet: nine values at the most.
std::vector<int64_t> scale_values(Axis axis);

// For marks at xs, in ascending order, each mark's level in its stack:
// the lowest at which it keeps at least apart from every earlier mark. Equal
// values stack up 0, 1, 2, ...; values apart all stay at 0.
std::vector<int> stack_levels(std::span<const double> xs, double apart);

enum class DotKind { member, outside, taxon, left };

struct Dot {
  int value;
  double x, y;
  DotKind kind;
  int taxon = 0;   // for DotKind::taxon, from 1
  int colour = 0;  // for DotKind::taxon: which of the taxon_colours
  bool operator==(const Dot&) const = default;
};

struct Tick {
  int64_t value;
  double x;
  bool operator==(const Tick&) const = default;
};

// A label: its text starts at x, or ends there, or stands centred on it.
enum class Anchor { start, end, middle };
struct Label {
  double x, y;  // y: its baseline
  std::string text;
  Anchor anchor = Anchor::start;
};

// A label's width at text_size, a little wide, so that labels never meet.
double text_width(std::string_view text);

// An interval line at height y from one end to the other (or a taxon's
// band from its smallest member to its largest), each end a bracket, or
// an arrow at the axis's end where it runs past it.
struct Bracket {
  double from, to, y;
  bool past_low = false, past_high = false;
};

// A pass's interval with its center, a shape of its own. An earlier
// pass has its center's value beside the interval (no label where there
// is no room either side); the view's own has it under its triangle, and
// its radius beside the interval.
struct PassLine {
  bool holds_values;  // false: no whole value inside, the center alone
  Bracket interval;
  int center;
  double center_x;
  bool current;  // the view's own pass; the others are earlier ones
  std::optional<Label> label;
  std::optional<Label> radius;  // the current pass's
};

// A taxon's extent, its smallest value to its largest, in its colour,
// with its number beside it.
struct TaxonBand {
  int taxon;   // from 1
  int colour;  // which of the taxon_colours
  Bracket extent;
  Label number;
};

// What a picture's legend names: each kind of mark it draws, once.
enum class Mark {
  member,          // a dot inside the interval
  outside,         // a ring outside it
  ends,            // the interval's brackets
  past_end,        // an arrow where it runs past the axis
  center,          // the view's own center
  earlier_center,  // the centers of earlier passes
  taxon,           // a taxon's dots and band, in its colour
  left,            // a ring: an element no taxon took
};
struct LegendEntry {
  Mark mark;
  int taxon = 0, colour = 0;  // for Mark::taxon
};

struct Drawing {
  std::string title;  // in words, for a screen reader
  double height = 0;  // in drawing units; the width is drawing_width
  double axis_y = 0, dot_radius = 0;
  std::vector<Tick> ticks;
  std::vector<Dot> dots;
  std::vector<PassLine> passes;     // a view's: oldest first, its own last
  std::vector<TaxonBand> bands;     // the report's, in taxon order
  std::vector<Label> row_labels;    // a comparison's, one a partition
  std::vector<LegendEntry> legend;  // every kind of mark drawn, in order
};

Drawing view_drawing(const ViewFigures& view);
Drawing report_drawing(const ReportFigures& report);
// The partitions one under another, the scale under them all, each row
// its label at its left; in each row a taxon's dots in its colour.
Drawing partitions_drawing(std::span<const LabelledReport> partitions);

// The colours of a report's taxa (index t - 1), assigned as the
// terminal's are: by the order in which the taxa stand on the line.
std::vector<int> report_colours(const ReportFigures& report);

// The legend's keys for taxa go up to this many; the summary names the
// rest.
constexpr std::size_t legend_taxa = 8;

// To the nearest whole number, halves away from zero, as std::lround for
// the coordinates a drawing has, without the maths library.
inline long nearest_unit(double x) {
  return static_cast<long>(x < 0 ? x - 0.5 : x + 0.5);
}

// A picture's dots for <path>s, one path a kind of mark: the members,
// the rings, and the dots of each taxon colour. Each dot is a zero-length
// line with round caps: the first where it stands, each next by its step
// from the one before, a few bytes a dot.
class DotPaths {
 public:
  static constexpr std::size_t members = 0, rings = 1, first_taxon = 2;
  static constexpr std::size_t kinds =
      first_taxon + static_cast<std::size_t>(taxon_colours);
  // A step's two whole numbers and its four letters.
  static constexpr std::size_t dot_room = 2 * whole_room + 4;
  // Each kind's class in the page's style sheet.
  static constexpr std::array<std::string_view, kinds> classes = {
      "dm", "do", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8"};
  // Room for counts[kind] dots of each kind: on the stack for a sample's
  // dots, else taken from the heap.
  explicit DotPaths(const std::array<std::size_t, kinds>& counts);
  DotPaths(const DotPaths&) = delete;
  DotPaths& operator=(const DotPaths&) = delete;
  // Inlined into each caller's loop over its dots.
  [[gnu::always_inline]] void add(std::size_t kind, long x, long y) {
    Path& path = paths_[kind];
    char* out = path.end;
    const bool first = out == begins_[kind];
    *out++ = first ? 'M' : 'm';
    out = write_whole(out, first ? x : x - path.x);
    *out++ = ' ';
    out = write_whole(out, first ? y : y - path.y);
    *out++ = 'h';
    *out++ = '0';
    path.end = out;
    path.x = x;
    path.y = y;
  }
  std::string_view d(std::size_t kind) const {
    return {begins_[kind], paths_[kind].end};
  }

 private:
  struct Path {
    char* end = nullptr;
    long x = 0, y = 0;
  };
  std::array<char, 8192> local_;
  std::unique_ptr<char[]> heap_;
  std::array<char*, kinds> begins_{};
  std::array<Path, kinds> paths_{};
};

// Parts that the pictures of a page draw alike, such as an axis with its
// scale or a set of dots: each is written once, in <defs>, as drawn on an
// axis at height 0, and drawn again by a <use> at each picture's height.
// A run of many pauses draws the same axis, and often the same dots, in
// picture after picture.
class SharedParts {
 public:
  // prefix: what the parts' ids start with, unique in the page.
  explicit SharedParts(std::string prefix) : prefix_(std::move(prefix)) {}
  // The last pictures' ids are views of the ids' own strings.
  SharedParts(const SharedParts&) = delete;
  SharedParts& operator=(const SharedParts&) = delete;
  // The id of a <path> of path data d, and of a <g> of markup, each
  // written to the parts when it is new.
  const std::string& path_id(std::string_view d);
  const std::string& group_id(std::string_view markup);
  // Every part so far, to go in a <defs>.
  const std::string& parts() const { return parts_; }

  // The ids of the parts that the last picture drew its axis and scale
  // with, for its ticks, and its dots with (none for a kind it had none
  // of), for its dots over its axis at axis_y; null where this picture's
  // differ. Pictures in a row mostly draw both alike: the passes of a
  // taxon over the same elements.
  using AxisIds = std::array<std::string_view, 2>;
  using DotIds = std::array<std::string_view, DotPaths::kinds>;
  const AxisIds* last_axis(std::span<const Tick> ticks) const {
    return axis_.same(ticks, 0);
  }
  void remember_axis(std::span<const Tick> ticks, const AxisIds& ids) {
    axis_.remember(ticks, 0, ids);
  }
  const DotIds* last_dots(std::span<const Dot> dots, double axis_y) const {
    return dots_.same(dots, axis_y);
  }
  void remember_dots(std::span<const Dot> dots, double axis_y,
                     const DotIds& ids) {
    dots_.remember(dots, axis_y, ids);
  }

 private:
  using Ids = std::map<std::string, std::string, std::less<>>;
  // content's id in ids; a new part is <tag id="..."before content after>.
  const std::string& id_of(Ids& ids, std::string_view content,
                           std::string_view tag, std::string_view before,
                           std::string_view after);

  // What the last picture drew, where, and the ids it drew it with.
  template <class Figure, class FigureIds>
  struct Last {
    std::vector<Figure> drawn;
    double y = 0;
    FigureIds ids{};
    bool known = false;
    const FigureIds* same(std::span<const Figure> figures, double at) const {
      return known && at == y && std::ranges::equal(figures, drawn) ? &ids
                                                                    : nullptr;
    }
    void remember(std::span<const Figure> figures, double at,
                  const FigureIds& figure_ids) {
      drawn.assign(figures.begin(), figures.end());
      y = at;
      ids = figure_ids;
      known = true;
    }
  };

  std::string prefix_;
  Ids paths_, groups_;
  std::string parts_;
  Last<Tick, AxisIds> axis_;
  Last<Dot, DotIds> dots_;
};

// An <svg> element whose first child is its <title>; its classes take
// their colours from the page's style sheet, and the parts it shares with
// other pictures are in shared.
std::string svg_of(const Drawing& drawing, SharedParts& shared);
// The same element, appended to svg.
void append_svg(std::string& svg, const Drawing& drawing, SharedParts& shared);
// The same, standing alone: its parts in a <defs> of its own, their ids
// made from id, a name unique in its page.
std::string svg_of(const Drawing& drawing, std::string_view id);

}  // namespace rules
