// What --explain says: every explanation of the program, written in this
// one place. Pure: the program's own figures in, lines of plain English
// out, each without its "-- " and without a line break.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/point.h"
#include "input/entry.h"
#include "text/sentences.h"

namespace rules {

// After the announcement. given: the sample came from a file; plane: of
// points.
Sentences explain_sample(bool given, int count, int range,
                         const EntryRecord& count_entry,
                         const EntryRecord& range_entry, bool plane);
// A listed entry of the data, for an example: "07=49", position 7, value
// 49; or "07=(20,05)", point (20,5). None for an empty list.
struct ListedEntry {
  std::string entry;
  int position = 0;
  std::string value;
  const char* what = "value";
  bool empty() const { return entry.empty(); }
};
// The entry at position 7 of the listing, or the last one when there are
// fewer.
ListedEntry listed_entry(std::span<const int16_t> values);
ListedEntry listed_entry(std::span<const Point> points);

// After "M[data]=": the coefficient, then the first interval (in the
// plane, circle), and what a listed entry says, with example, when there
// is one.
Sentences explain_set_up(const EntryRecord& entry, float kof, int range,
                         int r_min, int center, const ListedEntry& example);
Sentences explain_set_up(const EntryRecord& entry, float kof, int range,
                         int r_min, Point center, const ListedEntry& example);
// Before a taxon's first pass: its radius, product and start center.
Sentences explain_taxon_start(int taxon, int old_radius, float kof,
                              double product, int radius, int center);
Sentences explain_taxon_start(int taxon, int old_radius, float kof,
                              double product, int radius, Point center);
// The same, when the radius was given on the command line (--radius).
Sentences explain_given_radius(int taxon, int radius, int center);
Sentences explain_given_radius(int taxon, int radius, Point center);
// Before "Takson koeficient = ", when it is read: what to type.
Sentences explain_coefficient_question();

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
Sentences explain_pass(const Pass& pass);
// A pass in the plane: the membership as sums of squares, for the
// farthest member and the nearest point outside, and the center of weight
// axis by axis.
struct PlanePass {
  std::span<const Point> members;  // in list order
  std::span<const Point> live;     // every live point
  Point center;
  int radius;
  PlaneCenter center_of_weight;
  Point next_center;
  bool settled;
  int taxon;
};
Sentences explain_pass(const PlanePass& pass);
// Before the closing prompt of a listing of the data left.
Sentences explain_left(int left);
// A pass whose float sum of equal values fell just below them, so that
// its next center missed them: count values of value gave
// center_of_weight. count 0 for none.
struct Fall {
  int count = 0, value = 0;
  float center_of_weight = 0;
  int next_center = 0;
};
// At the end of the report: why the clustering stopped, and how many taxa
// have no element, and why (the first fall that emptied one).
Sentences explain_stop(int left, int taxa, int radius, bool table_full,
                       int empty = 0, const Fall& fall = {});
// Before the last wait: how many taxa, and, last, last_key, or for a run
// that waits for no key (straight_through), that the report is the end.
Sentences explain_end(int taxa, int elements, bool straight_through = false);
constexpr std::string_view last_key = "The next key ends the program.";

// After a comparison's picture: what each row's run is, the runs of the
// start seeds 1 to seeds behind its stability, and how to read the
// picture. radii: the choices are first radii, not coefficients; given:
// the sample came from a file; start_seed: the rows' own starts, when
// --start-seed gave them; plane: the runs are in the plane.
Sentences explain_comparison_runs(bool radii, bool given, uint32_t seed,
                                  std::optional<uint32_t> start_seed, int seeds,
                                  bool plane = false);
// After a comparison's table: what each measure means, and how to read it.
Sentences explain_comparison_table(int seeds);

// A row of a comparison's table, as its recommendation weighs it.
struct ComparedRow {
  std::string label;  // "K=0.5"
  int taxa = 0;       // with members
  int left = 0;       // elements left, each a group of one
  bool best = false;  // its WSS is the least with as many groups
  int same = 0;       // of seeds, the start seeds that give it
  int seeds = 0;
};
// After the band of best partitions: how to read it, the number of groups
// it stars (none without a silhouette), and, row by row, whether each is a
// choice to trust: only a row with the starred number of groups, no
// element left and 2 tacsons or more, whose WSS is best and that half the
// seeds or more give.
Sentences explain_band(std::optional<int> starred,
                       std::span<const ComparedRow> rows);
// In the plane, in place of the band: why best is "-" and no row is
// called a choice to trust.
Sentences explain_plane_best();

// Shown, on a terminal, at a pause inside a listing, and erased after.
constexpr char listing_hint[] = "  -- more: press a key";

}  // namespace rules
