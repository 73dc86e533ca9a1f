#include "pictures/plane_drawing.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/arithmetic.h"
#include "pictures/markup.h"
#include "pictures/palette.h"

namespace rules {

namespace {

// The words of a title. "12 members", "1 member":
void put_counted(Markup& words, std::size_t count, std::string_view one) {
  words.put_whole(static_cast<long>(count));
  words.put(' ');
  words.put(one);
  if (count != 1) words.put('s');
}

// "(3,40)":
void put_point(Markup& words, FieldPoint at) {
  words.put('(');
  words.put_whole(at.x);
  words.put(',');
  words.put_whole(at.y);
  words.put(')');
}

// "3 to 40" of one axis, or "3" where every point has that value.
void put_extent(Markup& words, int low, int high) {
  words.put_whole(low);
  if (low == high) return;
  words.put(" to ");
  words.put_whole(high);
}

int side_of(int range) { return std::max(range, 1) + 1; }

}  // namespace

PlaneDrawing plane_view_drawing(const PlaneViewFigures& view) {
  PlaneDrawing drawing;
  drawing.side = side_of(view.range);
  std::size_t members = 0, on_circle = 0;
  const PlaneCircle& c = view.view;
  for (std::size_t i = 0; i < view.x.size(); i++) {
    const bool member = inside({view.x[i], view.y[i]}, c.center(), c.radius);
    const int64_t dx = view.x[i] - c.x, dy = view.y[i] - c.y;
    members += member ? 1 : 0;
    on_circle += dx * dx + dy * dy == int64_t{c.radius} * c.radius ? 1 : 0;
    drawing.dots.push_back(
        {{view.x[i], view.y[i]}, member ? DotKind::member : DotKind::outside});
  }
  drawing.rings.push_back({c, 0});

  // The earlier centers, as many as the terminal shows, then the view's
  // own; the whole-range view has its own alone.
  const std::size_t shown = std::min(view.path_x.size(), plane_history + 1);
  for (std::size_t i = view.path_x.size() - shown; i < view.path_x.size(); i++)
    drawing.centers.push_back({view.path_x[i], view.path_y[i]});
  if (drawing.centers.empty()) drawing.centers.push_back({c.x, c.y});

  Markup title(drawing.title);
  title.put("circle of radius ");
  title.put_whole(c.radius);
  title.put(" around center ");
  put_point(title, {c.x, c.y});
  title.put("; ");
  put_counted(title, members, "member");
  title.put(" inside it");
  const std::size_t outside = view.x.size() - members;
  if (outside > 0) {
    title.put(", ");
    put_counted(title, outside, "point");
    title.put(" outside");
  }
  if (on_circle > 0) {
    title.put(", ");
    title.put_whole(static_cast<long>(on_circle));
    title.put(" of them on the circle");
  }
  title.put("; a point on the circle is outside it");
  if (drawing.centers.size() > 1) {
    title.put(drawing.centers.size() == 2 ? "; earlier center"
                                          : "; earlier centers");
    for (std::size_t i = 0; i + 1 < drawing.centers.size(); i++) {
      title.put(i == 0 ? " " : ", ");
      put_point(title, drawing.centers[i]);
    }
  }
  title.flush();
  return drawing;
}

PlaneDrawing plane_report_drawing(const PlaneReportFigures& report) {
  PlaneDrawing drawing;
  drawing.side = side_of(report.range);
  std::vector<PlanePoints> points;
  for (std::size_t t = 0; t < report.taxa_x.size(); t++)
    points.push_back({report.taxa_x[t], report.taxa_y[t]});
  const std::vector<int> colours =
      plane_colours(points, {report.left_x, report.left_y}, report.range);
  for (std::size_t i = 0; i < report.left_x.size(); i++)
    drawing.dots.push_back(
        {{report.left_x[i], report.left_y[i]}, DotKind::left});
  const std::size_t count = report.taxa_x.size();
  Markup title(drawing.title);
  if (count == 0) {
    title.put("no tacsons");
  } else {
    put_counted(title, count, "tacson");
    title.put(", each with its last circle, a point on which is outside it");
  }
  for (std::size_t t = 0; t < count; t++) {
    const int number = static_cast<int>(t) + 1;
    const std::vector<int16_t>& x = report.taxa_x[t];
    const std::vector<int16_t>& y = report.taxa_y[t];
    for (std::size_t i = 0; i < x.size(); i++)
      drawing.dots.push_back({{x[i], y[i]}, DotKind::taxon, colours[t] + 1});
    if (t < report.circles.size())
      drawing.rings.push_back({report.circles[t], colours[t] + 1});
    drawing.inks.push_back(colours[t] + 1);
    title.put(t == 0 ? ": tacson " : "; tacson ");
    title.put_whole(number);
    title.put(" has ");
    put_counted(title, x.size(), "member");
    if (x.empty()) continue;
    const auto [low_x, high_x] = std::minmax_element(x.begin(), x.end());
    const auto [low_y, high_y] = std::minmax_element(y.begin(), y.end());
    title.put(", x ");
    put_extent(title, *low_x, *high_x);
    title.put(" and y ");
    put_extent(title, *low_y, *high_y);
  }
  if (!report.left_x.empty()) {
    title.put("; ");
    put_counted(title, report.left_x.size(), "point");
    title.put(" left without a tacson");
  }
  title.flush();
  return drawing;
}

namespace {

// Strokes as wide on the screen whatever the viewBox: the page's classes
// give widths in pixels, and a field of Range 9999 is 100 times as many
// units as one of Range 100.
constexpr std::string_view steady = " vector-effect=\"non-scaling-stroke\"";
constexpr int dot_width = 10, hole_width = 6;  // pixels

// A length in field units, to a hundredth, without trailing zeros.
void put(Markup& svg, double value) {
  char digits[32];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value,
                                          std::chars_format::fixed, 2);
  std::string_view text(digits, static_cast<std::size_t>(end - digits));
  if (error == std::errc() && text.find('.') != std::string_view::npos) {
    text.remove_suffix(text.size() - text.find_last_not_of('0') - 1);
    if (text.back() == '.') text.remove_suffix(1);
  }
  if (text == "-0") text = "0";
  svg.put(text);
}

// A <path> of css_class, with a stroke width unless 0, its data to
// follow, then close_path.
void open_path(Markup& svg, std::string_view css_class, int width = 0) {
  svg.put("<path class=\"");
  svg.put(css_class);
  svg.put('"');
  if (width > 0) {
    svg.put(" stroke-width=\"");
    svg.put_whole(width);
    svg.put('"');
  }
  svg.put(steady);
  svg.put(" d=\"");
}
void close_path(Markup& svg) { svg.put("\"/>"); }

void add_dots(Markup& svg, std::string_view css_class, std::string_view d,
              int width) {
  if (d.empty()) return;
  open_path(svg, css_class, width);
  svg.put(d);
  close_path(svg);
}

// Which of a picture's dot paths a point's dot goes in.
std::size_t kind_of(const PlaneDot& dot) {
  static_assert(DotPaths::kinds == DotPaths::first_taxon + taxon_inks);
  switch (dot.kind) {
    case DotKind::member:
      return DotPaths::members;
    case DotKind::taxon:
      return DotPaths::first_taxon + static_cast<std::size_t>(dot.ink - 1);
    case DotKind::outside:
    case DotKind::left:
      break;
  }
  return DotPaths::rings;
}

// A cross of arm at (x, y), on the screen's axes.
void add_cross(Markup& d, double x, double y, double arm) {
  d.put('M');
  put(d, x - arm);
  d.put(' ');
  put(d, y);
  d.put('h');
  put(d, 2 * arm);
  d.put('M');
  put(d, x);
  d.put(' ');
  put(d, y - arm);
  d.put('v');
  put(d, 2 * arm);
}

}  // namespace

std::string svg_of(const PlaneDrawing& drawing) {
  std::string svg;
  append_svg(svg, drawing);
  return svg;
}

void append_svg(std::string& out, const PlaneDrawing& drawing) {
  const int side = drawing.side;
  // The field's y counts up, the SVG's down.
  const auto down = [&](int y) { return side - y; };
  Markup svg(out);
  svg.put("<svg class=\"plane\" viewBox=\"0 0 ");
  svg.put_whole(side);
  svg.put(' ');
  svg.put_whole(side);
  svg.put("\" role=\"img\"><title>");
  svg.put_escaped(drawing.title);
  svg.put("</title><rect class=\"ax\" width=\"");
  svg.put_whole(side);
  svg.put("\" height=\"");
  svg.put_whole(side);
  svg.put('"');
  svg.put(steady);
  svg.put("/>");

  for (const PlaneRing& ring : drawing.rings) {
    svg.put("<circle class=\"");
    if (ring.ink == 0) {
      svg.put("ic");
    } else {
      svg.put('b');
      svg.put_whole(ring.ink);
    }
    svg.put("\" cx=\"");
    svg.put_whole(ring.circle.x);
    svg.put("\" cy=\"");
    svg.put_whole(down(ring.circle.y));
    svg.put("\" r=\"");
    svg.put_whole(std::max(ring.circle.radius, 0));
    svg.put('"');
    svg.put(steady);
    svg.put("/>");
  }

  // A ring, for a point outside or left, is a dot with a smaller one of
  // the page's colour over it, as on the line.
  std::array<std::size_t, DotPaths::kinds> counts{};
  for (const PlaneDot& dot : drawing.dots) counts[kind_of(dot)]++;
  DotPaths dots(counts);
  for (const PlaneDot& dot : drawing.dots)
    dots.add(kind_of(dot), dot.at.x, down(dot.at.y));
  add_dots(svg, "dm", dots.d(DotPaths::members), dot_width);
  add_dots(svg, "do", dots.d(DotPaths::rings), dot_width);
  add_dots(svg, "dh", dots.d(DotPaths::rings), hole_width);
  for (std::size_t kind = DotPaths::first_taxon; kind < DotPaths::kinds; kind++)
    add_dots(svg, DotPaths::classes[kind], dots.d(kind), dot_width);

  // The path through the earlier centers to the view's own, each earlier
  // one a muted cross, the view's own in the center's colour.
  const std::vector<FieldPoint>& centers = drawing.centers;
  const double arm = side / 50.0;
  if (centers.size() > 1) {
    open_path(svg, "gd");
    for (std::size_t i = 0; i < centers.size(); i++) {
      svg.put(i == 0 ? 'M' : 'L');
      svg.put_whole(centers[i].x);
      svg.put(' ');
      svg.put_whole(down(centers[i].y));
    }
    close_path(svg);
    open_path(svg, "ie");
    for (std::size_t i = 0; i + 1 < centers.size(); i++)
      add_cross(svg, centers[i].x, down(centers[i].y), arm);
    close_path(svg);
  }
  if (!centers.empty()) {
    open_path(svg, "cc");
    add_cross(svg, centers.back().x, down(centers.back().y), arm);
    close_path(svg);
  }
  svg.put("</svg>");
}

}  // namespace rules
