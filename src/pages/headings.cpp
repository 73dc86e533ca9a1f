/*
 * Builds a slide's heading from its figures and works out, for the pauses in the report's listing,
 * which taxon is still being listed. One string is passed down through the helpers, which only
 * append to it, so the order of calls is the order of the words. The slide's kind selects the
 * wording and with it the fields that are read. Taxon numbers count from 1 in both parts, which
 * leaves 0 free to mean no taxon. No state is kept between calls.
 */
#include "pages/headings.h"

#include <charconv>

#include "text/formatting.h"

namespace rules {

std::string shortest(float value) {
  char digits[32];
  // Without a precision, to_chars writes the fewest digits that read back as the same float. It
  // adds no terminating null, so the end pointer has to bound the string.
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

namespace {

void add_taxon_pass(std::string& text, const SlideFacts& facts) {
  append_formatted<int, int>(text, "Taxon %d, pass %d: ", facts.taxon,
                             facts.pass);
}

// "45", or in the plane "(45,30)".
void add_center(std::string& text, const SlideFacts& facts) {
  if (facts.plane)
    append_formatted<int, int>(text, "(%d,%d)", facts.center, facts.center_y);
  else
    append_int(text, facts.center);
}

void add_report_heading(std::string& text, const SlideFacts& facts) {
  if (!facts.continued) {
    append_formatted<int>(text, "Report: %d tacson", facts.taxa);
    // Zero takes the plural too: "0 tacsons", "1 tacson", "2 tacsons".
    if (facts.taxa != 1) text += 's';
  } else if (facts.continued_taxon > 0) {
    append_formatted<int>(text, "Report: tacson %d, continued",
                          facts.continued_taxon);
  } else {
    text += "Report, continued";
  }
}

void add_slide_heading(std::string& text, const SlideFacts& facts) {
  switch (facts.kind) {
    case SlideFacts::sample:
      text += facts.given ? "The data set" : "A random sample";
      append_formatted<int, int>(text, ": N=%d, Range 1 to %d", facts.count,
                                 facts.range);
      return;
    case SlideFacts::listing:
      text += facts.continued ? "Listing, continued" : "Data listing";
      return;
    case SlideFacts::set_up:
      text += "Set-up: coefficient ";
      text += shortest(facts.coefficient);
      return;
    case SlideFacts::view:
      if (facts.taxon == 0) {
        if (facts.continued)
          text += "Whole-range view, listing continued";
        else
          append_formatted<int>(text, "Whole-range view, R=%d", facts.radius);
        return;
      }
      // Written before the test for a continued slide, so both forms carry it: "Taxon 2, pass 3:
      // listing continued".
      add_taxon_pass(text, facts);
      if (facts.continued) {
        text += "listing continued";
        return;
      }
      append_formatted<int>(text, "R=%d, center ", facts.radius);
      add_center(text, facts);
      return;
    case SlideFacts::center_of_weight:
      add_taxon_pass(text, facts);
      text += "center of weight ";
      if (facts.plane) text += '(';
      append_fixed(text, facts.weight);
      if (facts.plane) {
        text += ',';
        append_fixed(text, facts.weight_y);
        text += ')';
      }
      if (facts.settled) text += ", settled";
      return;
    case SlideFacts::left:
      if (facts.continued)
        text += "Listing, continued";
      else
        append_formatted<int>(text, "Data left after taxon %d", facts.taxon);
      return;
    case SlideFacts::report:
      add_report_heading(text, facts);
      return;
  }
}

}  // namespace

std::string slide_heading(const SlideFacts& facts) {
  // The longest, a center of weight in the plane, fits.
  std::string text;
  text.reserve(96);
  add_slide_heading(text, facts);
  return text;
}

// Sizes {120, 50} with 60 left give {1, 1, 0, 0}: taxon 1 goes on after its 50th and 100th
// entries, taxon 2 ends exactly at its pause, and the elements left pause once. The count starts
// afresh for each list, so lists shorter than 50 add nothing.
std::vector<int> report_pauses(const std::vector<std::size_t>& sizes,
                               std::size_t left) {
  constexpr std::size_t every = 50;
  std::vector<int> pauses;
  for (std::size_t t = 0; t < sizes.size(); t++)
    for (std::size_t at = every; at <= sizes[t]; at += every)
      pauses.push_back(at < sizes[t] ? static_cast<int>(t) + 1 : 0);
  for (std::size_t at = every; at <= left; at += every) pauses.push_back(0);
  return pauses;
}

}  // namespace rules
