// The heading of each slide of a run: what the pause shows, named from the
// run's own figures, as the listener of the page hears them. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace rules {

// What a pause shows, and the figures its heading names.
struct SlideFacts {
  enum Kind {
    sample,            // the sample drawn or read: given, count, range
    listing,           // the sample's listing
    set_up,            // the coefficient and the range mean: coefficient
    view,              // a view: taxon (0 the whole range), pass, radius,
                       // center
    center_of_weight,  // a pass's end: taxon, pass, weight, settled
    left,              // the data a taxon left: taxon
    report,            // the report: taxa, or continued_taxon
  } kind = sample;
  bool given = false;  // the sample came from a file
  int count = 0, range = 0;
  float coefficient = 0;
  int taxon = 0, pass = 0, radius = 0, center = 0;
  float weight = 0;  // the center of weight
  // In the plane, center and weight are x, and these y.
  bool plane = false;
  int center_y = 0;
  float weight_y = 0;
  bool settled = false;
  int taxa = 0;
  // After a listing's silent pause: the slide goes on with its list, and,
  // in the report, with the list of continued_taxon (0: of none).
  bool continued = false;
  int continued_taxon = 0;
};

std::string slide_heading(const SlideFacts& facts);

// The report's listing pauses after every 50th entry of a taxon, and of
// the elements left: for each pause, the taxon whose list the slide after
// it goes on with, or 0 where that slide starts with a list of its own or
// goes on with the elements left. sizes: each taxon's members.
std::vector<int> report_pauses(const std::vector<std::size_t>& sizes,
                               std::size_t left);

// A float as few digits give it back: 0.9 for 0.9f.
std::string shortest(float value);

}  // namespace rules
