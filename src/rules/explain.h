// What --explain says: every explanation of the program, written in this
// one place. Pure: the program's own figures in, lines of plain English
// out, each without its "-- " and without a line break.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rules/entry.h"

namespace rules {

using Lines = std::vector<std::string>;

// After the announcement. given: the sample came from a file.
Lines explain_sample(bool given, int count, int range,
                     const EntryRecord& count_entry,
                     const EntryRecord& range_entry);
// After "M[data]=": the coefficient, then the first interval.
Lines explain_set_up(const EntryRecord& entry, float kof, int range, int r_min,
                     int center);
// Before a taxon's first pass: its radius, product and start center.
Lines explain_taxon_start(int taxon, int old_radius, float kof, double product,
                          int radius, int center);
// The same, when the radius was given on the command line (--radius).
Lines explain_given_radius(int taxon, int radius, int center);
// Before "Takson koeficient = ", when it is read: what to type.
Lines explain_coefficient_question();

// A pass as its explanation needs it.
struct Pass {
  std::span<const int16_t> members;  // in list order
  int center, radius;
  float center_of_weight;  // as the program formed it
  int next_center;         // the center of weight truncated
  bool settled;
  int taxon;
};
// After "Center of weight: ": the interval's bounds, the sum and count
// behind the center of weight and what exact arithmetic makes of them,
// and where the interval goes, or that it settled.
Lines explain_pass(const Pass& pass);
// Before the closing prompt of a listing of the data left.
Lines explain_left(int left);
// Before the report's list: why the clustering stopped.
Lines explain_stop(int left, int taxa, int radius, bool table_full);
// Before the last wait.
Lines explain_end(int taxa, int elements);

// After a comparison's picture: what each row's run is, the runs of the
// start seeds 1 to seeds behind its stability, and how to read the
// picture. radii: the choices are first radii, not coefficients; given:
// the sample came from a file.
Lines explain_comparison_runs(bool radii, bool given, uint32_t seed, int seeds);
// After a comparison's table: what each measure means, and how to read it.
Lines explain_comparison_table(int seeds);

// Shown, on a terminal, at a pause inside a listing, and erased after.
constexpr char listing_hint[] = "  -- more: press a key";

}  // namespace rules
