// The FOREL clustering itself, with no screen, key or file: one run's
// state, and the steps of the algorithm. A caller steps through a run pass
// by pass, as the dialogue does, showing each step, or runs it to the end.
// The random start centers come from the caller, so that a test or a
// comparison chooses them. Nothing here allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace rules {

// The working list's capacity, and the table's: the one capacity, which
// the measures and the data files take as theirs.
constexpr int nn = 100;
constexpr int most_taxa = nn - 1;  // taxa count from 1; tac[0] stays empty

// The live elements strictly inside (center - radius, center + radius),
// in list order.
struct View {
  int16_t center = 0, radius = 0;
  int16_t k = 0;           // how many
  int16_t at[nn] = {};     // their places in the working list, from 0
  int16_t value[nn] = {};  // their values
  std::span<const int16_t> values() const {
    return {value, static_cast<std::size_t>(k)};
  }
};

// A taxon: the elements it took out, the radius that took them and the
// center of weight they settled on.
struct Taxon {
  int16_t first = 0;  // where its members start in Clustering's taken lists
  int16_t count = 0;
  int16_t radius = 0;
  float center_of_weight = 0;
};

// Why the clustering stopped, or going while it has not: every element is
// in a taxon; the radius has come to 0 or less, where no interval holds an
// element and none would ever be taken out; or the table is full.
enum class Stop { going, empty, radius, table_full };

// One run's state. Several can live side by side.
struct Clustering {
  // The sample. Its elements are known by their place in the first
  // listing (from 0), which they keep wherever they go.
  int16_t rz = 0;            // Range
  int16_t n = 0;             // live elements, 0 to nn
  int16_t d[nn] = {};        // their values, in the order of the sample
  int16_t element[nn] = {};  // each live element's place in the sample

  // The set-up.
  float kof = 0.9f;
  std::optional<int16_t> given_radius;  // the first taxon's, when given
  int16_t r_min = 0;
  float M = 0;  // the range mean, then the running center of weight

  // The taxon in the making.
  int16_t nt = 0;  // taxa begun; the current one is taxon nt
  int16_t r = 0;   // its radius
  int16_t ct = 0;  // the center of its next pass
  int passes = 0;  // its passes so far
  View view;       // the members of its last pass

  // The taxon table: taxon t is tac[t], for t from 1 to nt, numbered as
  // the program shows them; tac[0] stays empty. Taxa take disjoint sets,
  // so their members fit one list, taxon after taxon.
  Taxon tac[nn];
  int16_t taken = 0;               // elements taken out so far
  int16_t taken_value[nn] = {};    // their values
  int16_t taken_element[nn] = {};  // their places in the sample
};

// ---- The sample ------------------------------------------------------------

// A fresh run on the sample (its first nn values) with Range rz.
void load(Clustering& run, std::span<const int16_t> sample, int16_t rz);

// A fresh run on a drawn sample: count values (at most nn; none for a
// count below 1), each random(rz) + 1, where random(num) is the program's
// random service. It prints nothing, so a run can draw its sample silently.
template <class Random>
void draw_sample(Clustering& run, int count, int16_t rz, Random&& random) {
  int16_t drawn[nn];
  const int size = count < 0 ? 0 : count > nn ? nn : count;
  for (int i = 0; i < size; i++)
    drawn[i] = static_cast<int16_t>(random(rz) + 1);
  load(run, std::span<const int16_t>(drawn, static_cast<std::size_t>(size)),
       rz);
}

// ---- The set-up ------------------------------------------------------------

// M[data]: the mean of 1 to rz + 1, as a float sum of each value times the
// weight of their count; 0 when rz + 1 is below 1. It depends only on the
// Range.
float range_mean(int16_t rz);
// Rmin: (rz + 1) / 2, truncated.
int16_t first_radius(int16_t rz);

// The coefficient, the range mean M (range_mean(rz)) and the first
// radius; radius: the first taxon's, when it is given.
void set_up(Clustering& run, float kof, float mean,
            std::optional<int16_t> radius = {});

// The members of the interval around center.
View view_of(const Clustering& run, int16_t center, int16_t radius);

// ---- The taxon loop --------------------------------------------------------

// A new taxon's radius: the one given, for the first, or else the last
// times the coefficient, truncated. Or why no taxon starts.
struct Radius {
  Stop stop = Stop::going;
  bool given = false;
  int16_t last = 0;    // the last radius
  double product = 0;  // last times kof, before the truncation; or the given
};
Radius next_radius(Clustering& run);

// The taxon starts on the live element at index, from 0 (held to the list).
void start_taxon(Clustering& run, int index);

// One pass around ct: its members into view, their center of weight into M,
// and the next center, M truncated. Whether the interval has come to rest
// depends on the pass count as well as on M.
struct PassResult {
  float center_of_weight;
  int16_t next_center;
  // A pass after the taxon's first that found the same M as the pass
  // before. The first never settles, whatever M it brought along from
  // the set-up or the taxon before, so that the taxon listed is the set
  // taken out.
  bool settled;
};
PassResult pass(Clustering& run);

// Takes the elements inside the interval around ct out of the list, as
// taxon nt. After a settled pass, they are that pass's members. The rest
// keep their order.
void take_taxon(Clustering& run);

// Taxon t's values and places in the sample, in the order of the sample.
std::span<const int16_t> members(const Clustering& run, int t);
std::span<const int16_t> elements(const Clustering& run, int t);
// The live elements.
std::span<const int16_t> live(const Clustering& run);

// Runs every taxon to the end and says why it stopped; pick(n) gives each
// start, an index into the n live elements.
template <class Pick>
Stop run_to_end(Clustering& run, Pick&& pick) {
  for (;;) {
    const Radius radius = next_radius(run);
    if (radius.stop != Stop::going) return radius.stop;
    start_taxon(run, pick(run.n));
    while (!pass(run).settled) {
    }
    take_taxon(run);
  }
}

}  // namespace rules
