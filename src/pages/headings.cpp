#include "pages/headings.h"

#include <charconv>

#include "text/formatting.h"

namespace rules {

std::string shortest(float value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

namespace {

std::string taxon_pass(const SlideFacts& facts) {
  return "Taxon " + std::to_string(facts.taxon) + ", pass " +
         std::to_string(facts.pass) + ": ";
}

// "45", or in the plane "(45,30)".
std::string center_words(const SlideFacts& facts) {
  if (!facts.plane) return std::to_string(facts.center);
  return '(' + std::to_string(facts.center) + ',' +
         std::to_string(facts.center_y) + ')';
}

std::string report_heading(const SlideFacts& facts) {
  if (facts.continued)
    return facts.continued_taxon > 0
               ? "Report: tacson " + std::to_string(facts.continued_taxon) +
                     ", continued"
               : std::string("Report, continued");
  return "Report: " + std::to_string(facts.taxa) +
         (facts.taxa == 1 ? " tacson" : " tacsons");
}

}  // namespace

std::string slide_heading(const SlideFacts& facts) {
  switch (facts.kind) {
    case SlideFacts::sample:
      return std::string(facts.given ? "The data set" : "A random sample") +
             ": N=" + std::to_string(facts.count) + ", Range 1 to " +
             std::to_string(facts.range);
    case SlideFacts::listing:
      return facts.continued ? "Listing, continued" : "Data listing";
    case SlideFacts::set_up:
      return "Set-up: coefficient " + shortest(facts.coefficient);
    case SlideFacts::view:
      if (facts.taxon == 0)
        return facts.continued
                   ? std::string("Whole-range view, listing continued")
                   : "Whole-range view, R=" + std::to_string(facts.radius);
      return taxon_pass(facts) + (facts.continued
                                      ? std::string("listing continued")
                                      : "R=" + std::to_string(facts.radius) +
                                            ", center " + center_words(facts));
    case SlideFacts::center_of_weight: {
      std::string text = taxon_pass(facts) + "center of weight ";
      if (facts.plane) text += '(';
      append_fixed(text, facts.weight);
      if (facts.plane) {
        text += ',';
        append_fixed(text, facts.weight_y);
        text += ')';
      }
      return facts.settled ? text + ", settled" : text;
    }
    case SlideFacts::left:
      return facts.continued
                 ? std::string("Listing, continued")
                 : "Data left after taxon " + std::to_string(facts.taxon);
    case SlideFacts::report:
      return report_heading(facts);
  }
  return {};
}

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
