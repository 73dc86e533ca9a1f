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
#include <type_traits>

#include "core/arithmetic.h"
#include "core/point.h"

namespace rules {

// The working list's capacity, and the table's: the one capacity, which
// the measures and the data files take as theirs.
constexpr int nn = 100;
constexpr int most_taxa = nn - 1;  // taxa count from 1; tac[0] stays empty

// A pass tests the live values a block of lanes at a time, with no branch,
// so that the compiler vectorises the test; the last block reads past the
// live values, into room of its own.
constexpr int lanes = 16;
constexpr int live_room = (nn + lanes - 1) / lanes * lanes;

// The live elements strictly inside the interval (center - radius,
// center + radius), or in the plane the circle, in list order.
template <class P>
struct ViewOf {
  P center{};
  int16_t radius = 0;
  int16_t k = 0;        // how many
  int16_t at[nn] = {};  // their places in the working list, from 0
  P value[nn] = {};     // their values
  std::span<const P> values() const {
    return {value, static_cast<std::size_t>(k)};
  }
};

// A taxon: the elements it took out, the radius that took them and the
// center of weight they settled on.
template <class P>
struct TaxonOf {
  int16_t first = 0;  // where its members start in Clustering's taken lists
  int16_t count = 0;
  int16_t radius = 0;
  typename PointTraits<P>::Center center_of_weight{};
};

// Why the clustering stopped, or going while it has not: every element is
// in a taxon; the radius has come to 0 or less, where no interval holds an
// element and none would ever be taken out; or the table is full.
enum class Stop { going, empty, radius, table_full };

// One run's state, over the kind of point. Several can live side by side.
template <class P>
struct ClusteringOf {
  using Center = typename PointTraits<P>::Center;

  // The sample. Its elements are known by their place in the first
  // listing (from 0), which they keep wherever they go.
  int16_t rz = 0;            // Range
  int16_t n = 0;             // live elements, 0 to nn
  P d[live_room] = {};       // their values, in the order of the sample
  int16_t element[nn] = {};  // each live element's place in the sample

  // The set-up.
  float kof = 0.9f;
  std::optional<int16_t> given_radius;  // the first taxon's, when given
  int16_t r_min = 0;
  Center M{};  // the range mean, then the running center of weight

  // The taxon in the making.
  int16_t nt = 0;  // taxa begun; the current one is taxon nt
  int16_t r = 0;   // its radius
  P ct{};          // the center of its next pass
  int passes = 0;  // its passes so far; 0 again once it is taken out
  ViewOf<P> view;  // the members of its last pass

  // The taxon table: taxon t is tac[t], for t from 1 to nt, numbered as
  // the program shows them; tac[0] stays empty. Taxa take disjoint sets,
  // so their members fit one list, taxon after taxon.
  TaxonOf<P> tac[nn];
  int16_t taken = 0;               // elements taken out so far
  P taken_value[nn] = {};          // their values
  int16_t taken_element[nn] = {};  // their places in the sample
};

// The number line's names, which the line's callers know.
using View = ViewOf<int16_t>;
using Taxon = TaxonOf<int16_t>;
using Clustering = ClusteringOf<int16_t>;
// The plane's.
using PlaneView = ViewOf<Point>;
using PlaneClustering = ClusteringOf<Point>;

// ---- The sample ------------------------------------------------------------

// A fresh run on the sample (its first nn values) with Range rz.
template <class P>
void load(ClusteringOf<P>& run, std::span<const P> sample, int16_t rz);
inline void load(Clustering& run, std::span<const int16_t> sample, int16_t rz) {
  load<int16_t>(run, sample, rz);
}
inline void load(PlaneClustering& run, std::span<const Point> sample,
                 int16_t rz) {
  load<Point>(run, sample, rz);
}

// A fresh run on a drawn sample: count values (at most nn; none for a
// count below 1), each random(rz) + 1 (in the plane, x and then y), where
// random(num) is the program's random service. It prints nothing, so a
// run can draw its sample silently.
template <class P, class Random>
void draw_sample(ClusteringOf<P>& run, int count, int16_t rz, Random&& random) {
  P drawn[nn];
  const int size = count < 0 ? 0 : count > nn ? nn : count;
  for (int i = 0; i < size; i++) drawn[i] = PointTraits<P>::draw(rz, random);
  load(run, std::span<const P>(drawn, static_cast<std::size_t>(size)), rz);
}

// ---- The set-up ------------------------------------------------------------

// M[data]: the mean of 1 to rz + 1, as a float sum of each value times the
// weight of their count; 0 when rz + 1 is below 1. It depends only on the
// Range.
inline float range_mean(int16_t rz) {
  return PointTraits<int16_t>::range_mean(rz);
}
// Rmin: (rz + 1) / 2, truncated.
inline int16_t first_radius(int16_t rz) {
  return PointTraits<int16_t>::first_radius(rz);
}

// The coefficient, the range mean M (range_mean(rz)) and the first
// radius; radius: the first taxon's, when it is given.
template <class P>
void set_up(ClusteringOf<P>& run, float kof,
            typename PointTraits<P>::Center mean,
            std::optional<int16_t> radius = {});

// The members of the interval, or circle, around center.
template <class P>
ViewOf<P> view_of(const ClusteringOf<P>& run, std::type_identity_t<P> center,
                  int16_t radius);

// ---- The taxon loop --------------------------------------------------------

// A new taxon's radius: the one given, for the first, or else the last
// times the coefficient, truncated. Or why no taxon starts.
struct Radius {
  Stop stop = Stop::going;
  bool given = false;
  int16_t last = 0;    // the last radius
  double product = 0;  // last times kof, before the truncation; or the given
};
template <class P>
Radius next_radius(ClusteringOf<P>& run);
// The same over a run's figures alone: n live elements, nt taxa begun, the
// coefficient, the first taxon's radius when given, and the radius r,
// which it changes. A radius of 0 or less is kept as it is, whatever the
// coefficient, and its product only told: no interval of it holds an
// element, and the run stops there.
inline Radius next_radius(int16_t n, int16_t nt, float kof,
                          std::optional<int16_t> given_radius, int16_t& r) {
  Radius radius;
  if (n <= 0) {
    radius.stop = Stop::empty;
    return radius;
  }
  if (nt == most_taxa) {
    radius.stop = Stop::table_full;
    return radius;
  }
  radius.last = r;
  radius.given = nt == 0 && given_radius.has_value();
  radius.product = radius.given ? *given_radius : r * double(kof);
  if (radius.given || r > 0) r = trunc16(radius.product);
  if (r <= 0) radius.stop = Stop::radius;
  return radius;
}

// The taxon starts on the live element at index, from 0 (held to the list).
template <class P>
void start_taxon(ClusteringOf<P>& run, int index);

// One pass around ct: its members into view, their center of weight into M,
// and the next center, M truncated. Whether the interval has come to rest
// depends on the pass count as well as on M.
template <class P>
struct PassResultOf {
  typename PointTraits<P>::Center center_of_weight;
  P next_center;
  // A pass after the taxon's first that found the same M as the pass
  // before (in the plane, both floats). The first never settles, whatever
  // M it brought along from the set-up or the taxon before, so that the
  // taxon listed is the set taken out.
  bool settled;
};
using PassResult = PassResultOf<int16_t>;
template <class P>
PassResultOf<P> pass(ClusteringOf<P>& run);

// Takes the elements inside the interval around ct out of the list, as
// taxon nt. After a settled pass, they are that pass's members, which it
// takes as the pass found them, with no second look at the list. The rest
// keep their order.
template <class P>
void take_taxon(ClusteringOf<P>& run);

// Taxon t's values and places in the sample, in the order of the sample.
template <class P>
std::span<const P> members(const ClusteringOf<P>& run, int t);
template <class P>
std::span<const int16_t> elements(const ClusteringOf<P>& run, int t);
// The live elements.
template <class P>
std::span<const P> live(const ClusteringOf<P>& run);

// Runs every taxon to the end and says why it stopped; pick(n) gives each
// start, an index into the n live elements.
template <class P, class Pick>
Stop run_to_end(ClusteringOf<P>& run, Pick&& pick) {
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
