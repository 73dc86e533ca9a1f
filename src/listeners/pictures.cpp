#include "listeners/pictures.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/escapes.h"

namespace listeners {

namespace {

static_assert(std::size(escapes::sgr_taxa) == rules::taxon_colours);

// How a span looks: the interval's members, the center, the plane's
// circle, and each taxon
// the palette colour the picture chose for it.
std::string_view sgr_of(const rules::Span& span) {
  switch (span.tint) {
    case rules::Tint::members:
      return escapes::sgr_members;
    case rules::Tint::center:
      return escapes::sgr_center;
    case rules::Tint::circle:
      return escapes::sgr_circle;
    case rules::Tint::taxon:
      break;
  }
  return escapes::sgr_taxa[static_cast<std::size_t>(span.colour)];
}

}  // namespace

// Room for the largest picture at once.
Pictures::Pictures(bool colour, bool braille)
    : colour_(colour), braille_(braille) {
  text_.reserve(1 << 12);
}

void Pictures::heard(const events::TaxonStarted&) { path_size_ = 0; }

void Pictures::heard(const events::ViewShown& event) {
  // The whole-range view has no path: it is no taxon's pass.
  if (event.taxon > 0) {
    if (path_size_ == rules::history_passes) {
      std::copy(path_ + 1, path_ + path_size_, path_);
      path_size_--;
    }
    path_[path_size_++] = static_cast<int16_t>(event.center);
  }
  rules::view_picture(event.values, event.range, event.center, event.radius,
                      std::span(path_, path_size_), con::columns(), colour_,
                      picture_);
  show(picture_.lines());
}

void Pictures::heard(const events::Reported& event) {
  rules::report_picture(event.taxa, event.left, event.range, con::columns(),
                        colour_, picture_);
  show(picture_.lines());
}

void Pictures::heard(const events::ChoicesRun& event) {
  show(rules::comparison_picture(event.values, event.runs, event.range,
                                 con::columns(), colour_));
}

// ---- The plane ----

namespace {

// Points of the plane, axis by axis, into xs and ys from at; the span of
// them.
rules::PlanePoints split(std::span<const rules::Point> points, int16_t* xs,
                         int16_t* ys) {
  for (std::size_t i = 0; i < points.size(); i++) {
    xs[i] = points[i].x;
    ys[i] = points[i].y;
  }
  return {{xs, points.size()}, {ys, points.size()}};
}

// The lines on the screen at a view's pause besides the field's rows: the
// two headings, the listing, the blank before the picture, the picture's
// own, the count, the prompt and the line the cursor waits on.
int lines_besides_field(int listed, bool whole_range) {
  return 2 + (listed + 4) / 5 + 1 +
         rules::view_lines_besides_rows(whole_range) + 3;
}

}  // namespace

rules::FieldStyle Pictures::field_style(int listed, bool whole_range) const {
  rules::FieldStyle style;
  style.braille = braille_;
  style.colour = colour_;
  if (const int window = con::rows(); window > 0)
    style.rows = rules::field_rows(window, con::columns(),
                                   lines_besides_field(listed, whole_range));
  return style;
}

void Pictures::heard(const events::PlaneTaxonStarted&) { plane_path_size_ = 0; }

// The circle's members are counted from the points, as the view's listing
// counts them.
void Pictures::heard(const events::PlaneViewShown& event) {
  const bool whole_range = event.taxon == 0;
  if (!whole_range) {
    if (plane_path_size_ == std::size(path_x_)) {
      std::copy(path_x_ + 1, path_x_ + plane_path_size_, path_x_);
      std::copy(path_y_ + 1, path_y_ + plane_path_size_, path_y_);
      plane_path_size_--;
    }
    path_x_[plane_path_size_] = event.center.x;
    path_y_[plane_path_size_++] = event.center.y;
  }
  // Only a window's field needs the listing's length.
  int listed = 0;
  if (con::rows() > 0)
    for (const rules::Point point : event.values)
      listed += rules::inside(point, event.center, event.radius);
  const rules::PlanePoints path = {{path_x_, plane_path_size_},
                                   {path_y_, plane_path_size_}};
  rules::plane_view_picture(
      split(event.values, xs_, ys_), event.range,
      {event.center.x, event.center.y, event.radius}, path, con::columns(),
      field_style(listed, whole_range), picture_, field_cells_);
  show(picture_.lines());
}

// The center a taxon is taken around: its last pass's next center.
void Pictures::heard(const events::PlanePassDone& event) {
  last_center_ = event.next_center;
}

void Pictures::heard(const events::PlaneTaxonTaken& event) {
  circles_.push_back({last_center_.x, last_center_.y, event.radius});
}

// The report has a screen of its own: the field takes the window's rows.
void Pictures::heard(const events::PlaneReported& event) {
  std::vector<rules::PlanePoints> taxa;
  std::size_t at = 0;
  for (const std::span<const rules::Point> taxon : event.taxa) {
    taxa.push_back(split(taxon, xs_ + at, ys_ + at));
    at += taxon.size();
  }
  const rules::PlanePoints left = split(event.left, xs_ + at, ys_ + at);
  rules::plane_report_picture(taxa, left, circles_, event.range, con::columns(),
                              field_style(0, true), picture_);
  show(picture_.lines());
}

// Each row's field as the report's, at the size a pipe gets, so that
// several stand side by side.
void Pictures::heard(const events::PlaneChoicesRun& event) {
  // Each run holds every point of the sample once.
  const std::size_t points = event.values.size() * event.runs.size();
  std::vector<int16_t> xs(points), ys(points);
  std::vector<std::vector<rules::PlanePoints>> taxa(event.runs.size());
  std::vector<rules::LabelledPlanePartition> partitions;
  std::size_t at = 0;
  for (std::size_t r = 0; r < event.runs.size(); r++) {
    const events::PlaneRun& run = event.runs[r];
    for (const std::span<const rules::Point> taxon : run.taxa) {
      taxa[r].push_back(split(taxon, xs.data() + at, ys.data() + at));
      at += taxon.size();
    }
    const rules::PlanePoints left =
        split(run.left, xs.data() + at, ys.data() + at);
    at += run.left.size();
    partitions.push_back({run.label, taxa[r], left, run.circles});
  }
  rules::FieldStyle style;
  style.braille = braille_;
  style.colour = colour_;
  show(rules::plane_comparison_picture(partitions, event.range, con::columns(),
                                       style));
}

// A blank line, then the lines; what follows ends the last of them. Each
// span is closed where it ends, so no colour outlasts its line. The
// picture goes out whole, in one print; with colour in it, the reset is
// its undo.
void Pictures::show(std::span<const rules::Line> lines) {
  if (lines.empty()) return;  // too narrow to show anything
  std::string& picture = text_;
  picture.clear();
  if (!con::at_line_start()) picture += '\n';
  // Lines without colour are their texts alone: room for them all at
  // once, then each copied in after its line break.
  std::size_t size = picture.size();
  bool plain = true;
  for (const rules::Line& line : lines) {
    size += 1 + line.text.size();
    plain = plain && line.spans.empty();
  }
  if (plain) {
    const std::size_t start = picture.size();
    picture.resize(size);
    char* out = picture.data() + start;
    for (const rules::Line& line : lines) {
      *out++ = '\n';
      out = std::copy(line.text.begin(), line.text.end(), out);
    }
    con::print(picture);
    return;
  }
  bool coloured = false;
  for (const rules::Line& line : lines) {
    const std::string_view text = line.text;
    picture += '\n';
    std::size_t at = 0;
    for (const rules::Span& span : line.spans) {
      picture.append(text.substr(at, span.from - at));
      picture.append(sgr_of(span));
      picture.append(text.substr(span.from, span.length));
      picture.append(escapes::sgr_reset);
      at = span.from + span.length;
      coloured = true;
    }
    picture.append(text.substr(at));
  }
  con::print(picture, coloured ? escapes::sgr_reset : std::string_view());
}

}  // namespace listeners
