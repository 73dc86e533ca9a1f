#include "core/clustering.h"

#include <algorithm>

#include "core/arithmetic.h"
#include "core/tables.h"

namespace rules {

namespace {

void find_members(const Clustering& run, int16_t center, int16_t radius,
                  View& view) {
  view.center = center;
  view.radius = radius;
  view.k = 0;
  for (int16_t i = 0; i < run.n; i++) {
    if (!inside(run.d[i], center, radius)) continue;
    view.at[view.k] = i;
    view.value[view.k] = run.d[i];
    view.k++;
  }
}

}  // namespace

void load(Clustering& run, std::span<const int16_t> sample, int16_t rz) {
  run = Clustering{};
  run.rz = rz;
  run.n = static_cast<int16_t>(std::min<std::size_t>(sample.size(), nn));
  for (int16_t i = 0; i < run.n; i++) {
    run.d[i] = sample[i];
    run.element[i] = i;
  }
}

// Summed when the program is built (core/derived.h), since at Range 32767
// the sum alone would cost more than the rest of a run.
float range_mean(int16_t rz) { return rz < 0 ? 0 : tables::range_means[rz]; }

int16_t first_radius(int16_t rz) {
  return static_cast<int16_t>((int32_t{rz} + 1) / 2);
}

void set_up(Clustering& run, float kof, float mean,
            std::optional<int16_t> radius) {
  run.kof = kof;
  run.M = mean;
  run.r_min = first_radius(run.rz);
  run.r = run.r_min;
  run.given_radius = radius;
}

View view_of(const Clustering& run, int16_t center, int16_t radius) {
  View view;
  find_members(run, center, radius, view);
  return view;
}

// A radius of 0 or less is kept as it is, whatever the coefficient, and
// its product only told: no interval of it holds an element, and the run
// stops there.
Radius next_radius(Clustering& run) {
  Radius radius;
  if (run.n <= 0) {
    radius.stop = Stop::empty;
    return radius;
  }
  if (run.nt == most_taxa) {
    radius.stop = Stop::table_full;
    return radius;
  }
  radius.last = run.r;
  radius.given = run.nt == 0 && run.given_radius.has_value();
  radius.product = radius.given ? *run.given_radius : run.r * double(run.kof);
  if (radius.given || run.r > 0) run.r = trunc16(radius.product);
  if (run.r <= 0) radius.stop = Stop::radius;
  return radius;
}

void start_taxon(Clustering& run, int index) {
  if (run.n <= 0) return;
  run.ct = run.d[std::clamp(index, 0, run.n - 1)];
  run.nt++;
  run.passes = 0;
}

// Why the passes end: moving the interval right drops its smallest members
// and adds larger ones, so its center of weight cannot fall, and moving it
// left cannot make it rise. In exact arithmetic the centers therefore move
// one way only, within the values, and come to rest. Rounding matters only
// where it puts M just below a whole number: the center then lands one
// lower, or at radius 1 off every element and on to 0, where the passes
// repeat.
PassResult pass(Clustering& run) {
  const float Mo = run.M;
  find_members(run, run.ct, run.r, run.view);
  run.M = center_of_weight(run.view.values());
  run.passes++;
  run.ct = trunc16(run.M);
  return {run.M, run.ct, run.passes > 1 && run.M == Mo};
}

// A settled pass was centered on trunc(Mo), which is trunc(M): the set
// taken out is its members, which the taxon's listing showed.
void take_taxon(Clustering& run) {
  Taxon& taxon = run.tac[run.nt];
  taxon.first = run.taken;
  taxon.radius = run.r;
  taxon.center_of_weight = run.M;
  int16_t kept = 0;
  for (int16_t i = 0; i < run.n; i++) {
    if (inside(run.d[i], run.ct, run.r)) {
      run.taken_value[run.taken] = run.d[i];
      run.taken_element[run.taken] = run.element[i];
      run.taken++;
    } else {
      run.d[kept] = run.d[i];
      run.element[kept] = run.element[i];
      kept++;
    }
  }
  taxon.count = static_cast<int16_t>(run.taken - taxon.first);
  run.n = kept;
}

std::span<const int16_t> members(const Clustering& run, int t) {
  const Taxon& taxon = run.tac[t];
  return {run.taken_value + taxon.first, static_cast<std::size_t>(taxon.count)};
}

std::span<const int16_t> elements(const Clustering& run, int t) {
  const Taxon& taxon = run.tac[t];
  return {run.taken_element + taxon.first,
          static_cast<std::size_t>(taxon.count)};
}

std::span<const int16_t> live(const Clustering& run) {
  return {run.d, static_cast<std::size_t>(std::max<int16_t>(run.n, 0))};
}

}  // namespace rules
