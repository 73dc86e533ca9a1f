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

// How a span looks: the interval's members, the center, and each taxon
// the palette colour the picture chose for it.
std::string_view sgr_of(const rules::Span& span) {
  switch (span.tint) {
    case rules::Tint::members:
      return escapes::sgr_members;
    case rules::Tint::center:
      return escapes::sgr_center;
    case rules::Tint::taxon:
      break;
  }
  return escapes::sgr_taxa[static_cast<std::size_t>(span.colour)];
}

}  // namespace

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
  show(rules::view_picture(event.values, event.range, event.center,
                           event.radius, std::span(path_, path_size_),
                           con::columns(), colour_));
}

void Pictures::heard(const events::Reported& event) {
  show(rules::report_picture(event.taxa, event.left, event.range,
                             con::columns(), colour_));
}

void Pictures::heard(const events::ChoicesRun& event) {
  show(rules::comparison_picture(event.values, event.runs, event.range,
                                 con::columns(), colour_));
}

// A blank line, then the lines; what follows ends the last of them. Each
// span is closed where it ends, so no colour outlasts its line.
void Pictures::show(const std::vector<rules::Line>& lines) {
  if (lines.empty()) return;  // too narrow to show anything
  if (!con::at_line_start()) con::print("\n");
  for (const rules::Line& line : lines) {
    const std::string_view text = line.text;
    con::print("\n");
    std::size_t at = 0;
    for (const rules::Span& span : line.spans) {
      con::print(text.substr(at, span.from - at));
      con::print(sgr_of(span), escapes::sgr_reset);
      con::print(text.substr(span.from, span.length));
      con::print(escapes::sgr_reset);
      at = span.from + span.length;
    }
    con::print(text.substr(at));
  }
}

}  // namespace listeners
