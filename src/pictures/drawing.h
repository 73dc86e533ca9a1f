// The pictures of a run drawn for a page, as SVG: from the same figures as
// the terminal's pictures (the live values, the range, the interval's
// center and radius, the centers of the passes so far; the report's taxa
// and the elements left), with the same meanings: members, the center, the
// interval's ends, an end passed, each taxon. Pure:
// figures in, geometry out, and the geometry written as SVG markup.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Drawing units: the SVG's viewBox is drawing_width wide, and the page
// scales it to the width of its slide, so every label is text_size units
// high whatever the range.
constexpr double drawing_width = 1000;
constexpr double axis_start = 70, axis_end = 930;
constexpr double text_size = 20;

// The values at the two ends of the axis.
struct Axis {
  int64_t low, high;
};

// The axis for these values: 1 to Range (to 1 when Range is below 1),
// stretched to any value or center outside that.
Axis axis_for(std::span<const int16_t> values, int range, int center);

// Where value falls: from axis_start for low to axis_end for high; the
// middle on an axis of a single value.
double x_of(Axis axis, double value);

// The scale's values, ascending: both ends, and between them the multiples
// of the roundest step (1, 2 or 5 times a power of ten) that cuts the axis
// into at most seven steps, leaving out those nearer than half a step to
// an end, where their labels would meet: nine values at the most.
std::vector<int64_t> scale_values(Axis axis);

// For marks at xs, in that order, each mark's level in its stack: the
// lowest at which it keeps at least apart from every earlier mark. Equal
// values stack up 0, 1, 2, ...; values apart all stay at 0.
std::vector<int> stack_levels(std::span<const double> xs, double apart);

enum class DotKind { member, outside, taxon, left };

struct Dot {
  int value;
  double x, y;
  DotKind kind;
  int taxon = 0;  // for DotKind::taxon, from 1
};

struct Tick {
  int64_t value;
  double x;
};

// A label: its text starts at x, or ends there when end_anchored.
struct Label {
  double x, y;  // y: its baseline
  std::string text;
  bool end_anchored = false;
};

// An interval line at height y from one end to the other (or a taxon's
// band from its smallest member to its largest), each end a bracket, or
// an arrow at the axis's end where it runs past it.
struct Bracket {
  double from, to, y;
  bool past_low = false, past_high = false;
};

// A pass's interval with its center, a shape of its own, and the center's
// value beside the interval (no label where there is no room either side).
struct PassLine {
  bool holds_values;  // false: no whole value inside, the center alone
  Bracket interval;
  int center;
  double center_x;
  bool current;  // the view's own pass; the others are earlier ones
  std::optional<Label> label;
};

// A taxon's extent, its smallest value to its largest, in its colour,
// with its number beside it.
struct TaxonBand {
  int taxon;  // from 1
  Bracket extent;
  Label number;
};

struct Drawing {
  std::string title;  // in words, for a screen reader
  double height = 0;  // in drawing units; the width is drawing_width
  double axis_y = 0, dot_radius = 0;
  std::vector<Tick> ticks;
  std::vector<Dot> dots;
  std::vector<PassLine> passes;  // a view's: oldest first, its own last
  std::vector<TaxonBand> bands;  // the report's, in taxon order
};

Drawing view_drawing(const ViewFigures& view);
Drawing report_drawing(const ReportFigures& report);

// The colour of taxon t (from 1) among the palette's taxon_inks, from 1.
int taxon_ink(int taxon);

// Parts that the pictures of a page draw alike, such as an axis with its
// scale or a set of dots: each is written once, in <defs>, as drawn on an
// axis at height 0, and drawn again by a <use> at each picture's height.
// A run of many pauses draws the same axis, and often the same dots, in
// picture after picture.
class SharedParts {
 public:
  // prefix: what the parts' ids start with, unique in the page.
  explicit SharedParts(std::string prefix) : prefix_(std::move(prefix)) {}
  // The id of element, an element's markup without its id ("<path d=..."
  // and the rest), written to the parts when it is new.
  std::string id_of(const std::string& element);
  // Every part so far, to go in a <defs>.
  const std::string& parts() const { return parts_; }

 private:
  std::string prefix_;
  std::map<std::string, std::string, std::less<>> ids_;
  std::string parts_;
};

// An <svg> element whose first child is its <title>; its classes take
// their colours from the page's style sheet, and the parts it shares with
// other pictures are in shared.
std::string svg_of(const Drawing& drawing, SharedParts& shared);
// The same, standing alone: its parts in a <defs> of its own, their ids
// made from id, a name unique in its page.
std::string svg_of(const Drawing& drawing, std::string_view id);

}  // namespace rules
