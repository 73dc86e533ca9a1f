#include "listeners/pictures.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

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
Pictures::Pictures(bool colour) : colour_(colour) { text_.reserve(1 << 12); }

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

// A blank line, then the lines; what follows ends the last of them. Each
// span is closed where it ends, so no colour outlasts its line. The
// picture goes out whole, in one print; with colour in it, the reset is
// its undo.
void Pictures::show(std::span<const rules::Line> lines) {
  if (lines.empty()) return;  // too narrow to show anything
  std::string& picture = text_;
  picture.clear();
  if (!con::at_line_start()) picture += '\n';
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
