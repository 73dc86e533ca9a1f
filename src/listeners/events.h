// What happens in a run, as the stages report it, once each, and the
// listeners that the options add: pictures, explanations, an export. The
// stages tell; they know no listener. Each listener writes its lines
// through con::print, where the stages' output stands at that moment.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/point.h"
#include "judging/band.h"
#include "judging/comparison.h"
#include "judging/comparison_picture.h"
#include "pictures/plane_plot.h"

namespace events {

// How an event holds a point: the line's as an int, as it always has.
template <class P>
struct Held {
  using type = P;
};
template <>
struct Held<int16_t> {
  using type = int;
};
template <class P>
using HeldPoint = typename Held<P>::type;
template <class P>
using CenterOf = typename rules::PointTraits<P>::Center;

// The sample is listed next: drawn, or given in a file.
template <class P>
struct SampleReadyOf {
  bool given;
  int count, range;
  std::span<const P> values;
};
// The coefficient's question comes next; answered: on the command line.
struct CoefficientAsked {
  bool answered;
};
// The coefficient has been read and the range mean shown.
template <class P>
struct SetUpDoneOf {
  float kof;
  int range, r_min;
  HeldPoint<P> center;
};
// A taxon starts: its radius, given or from the last one, and its start
// center.
template <class P>
struct TaxonStartedOf {
  int taxon;
  bool radius_given;  // on the command line, for the first taxon
  int last_radius;
  float kof;
  double product;  // last_radius times kof, before the truncation
  int radius;
  HeldPoint<P> center;
};
// A view's members are listed, up to its count: the whole-range view
// (taxon 0) or a pass of a taxon.
template <class P>
struct ViewShownOf {
  int taxon;
  std::span<const P> values;  // the live elements
  int range;
  HeldPoint<P> center;
  int radius;
};
// A pass has given its center of weight.
template <class P>
struct PassDoneOf {
  int taxon;
  HeldPoint<P> center;
  int radius;
  std::span<const P> inside;  // the members, in list order
  std::span<const P> live;    // every live element
  CenterOf<P> center_of_weight;
  HeldPoint<P> next_center;
  bool settled;
};
// A taxon's elements have been taken out of the data.
template <class P>
struct TaxonTakenOf {
  int taxon, radius;
  CenterOf<P> center_of_weight;       // its last
  std::span<const int16_t> elements;  // their places in the sample, from 0
};
// A listing of the data is complete, up to its closing prompt.
struct DataListed {
  int count;
};
// Why the clustering stopped, said at the end of the report.
struct Stopped {
  int left, taxa, radius;
  bool table_full;
};
// The report is listed: every taxon's members, and the elements left.
template <class P>
struct ReportedOf {
  std::span<const std::span<const P>> taxa;
  std::span<const P> left;
  int range;
};
// The last wait comes next.
struct Ended {
  int taxa;
};

// The number line's events, which its listeners know by these names.
using SampleReady = SampleReadyOf<int16_t>;
using SetUpDone = SetUpDoneOf<int16_t>;
using TaxonStarted = TaxonStartedOf<int16_t>;
using ViewShown = ViewShownOf<int16_t>;
using PassDone = PassDoneOf<int16_t>;
using TaxonTaken = TaxonTakenOf<int16_t>;
using Reported = ReportedOf<int16_t>;
// The plane's.
using PlaneSampleReady = SampleReadyOf<rules::Point>;
using PlaneSetUpDone = SetUpDoneOf<rules::Point>;
using PlaneTaxonStarted = TaxonStartedOf<rules::Point>;
using PlaneViewShown = ViewShownOf<rules::Point>;
using PlanePassDone = PassDoneOf<rules::Point>;
using PlaneTaxonTaken = TaxonTakenOf<rules::Point>;
using PlaneReported = ReportedOf<rules::Point>;

// A plane run's partition, as the report's picture takes it, under the
// label that names its choice ("K=0.5").
struct PlaneRun {
  std::string label;
  std::span<const std::span<const rules::Point>> taxa;  // each one's members
  std::span<const rules::Point> left;           // the elements no taxon took
  std::span<const rules::PlaneCircle> circles;  // each taxon's last
};

// A comparison's runs are made, after its heading: one per choice, on
// one sample, from one seed; and the runs of each from `seeds` start seeds.
template <class P, class Run>
struct ChoicesRunOf {
  rules::Varied varied;
  bool given;  // the sample came from a file
  uint32_t seed;
  std::optional<uint32_t> start_seed;  // of each row's own starts, if given
  int seeds;
  std::span<const P> values;  // the sample
  int range;
  std::span<const Run> runs;  // in the order given
};
// A comparison's picture is out, where the window has room for it: what
// is said of the runs comes after it, and stands apart from it.
template <class Runs>
struct ChoicesPicturedOf {
  const Runs& runs;
};
using ChoicesRun = ChoicesRunOf<int16_t, rules::LabelledPartition>;
using ChoicesPictured = ChoicesPicturedOf<ChoicesRun>;
using PlaneChoicesRun = ChoicesRunOf<rules::Point, PlaneRun>;
using PlaneChoicesPictured = ChoicesPicturedOf<PlaneChoicesRun>;
// A comparison's table is out.
struct ChoicesTabled {
  int seeds;
};
// A comparison's key of its measures comes next: its table is out, and
// what more seeds give.
struct ChoicesKeyNext {};
// A comparison's band of best partitions is out, under its table; in the
// plane, where there is none, the band is empty.
struct ChoicesBanded {
  const rules::Band& band;
  const std::vector<rules::ComparedChoice>& choices;  // the table's rows
  bool plane = false;  // the runs are in the plane, where there is no band
};
// A comparison is all out: nothing follows.
struct ChoicesCompared {
  rules::Varied varied;
  uint32_t seed;
  const std::vector<rules::ComparedChoice>& choices;
  const rules::Band& band;
};

class Listener {
 public:
  virtual ~Listener() = default;
  virtual void heard(const SampleReady&) {}
  virtual void heard(const CoefficientAsked&) {}
  virtual void heard(const SetUpDone&) {}
  virtual void heard(const TaxonStarted&) {}
  virtual void heard(const ViewShown&) {}
  virtual void heard(const PassDone&) {}
  virtual void heard(const TaxonTaken&) {}
  virtual void heard(const DataListed&) {}
  virtual void heard(const Stopped&) {}
  virtual void heard(const Reported&) {}
  virtual void heard(const Ended&) {}
  virtual void heard(const ChoicesRun&) {}
  virtual void heard(const ChoicesPictured&) {}
  virtual void heard(const ChoicesTabled&) {}
  virtual void heard(const ChoicesKeyNext&) {}
  virtual void heard(const ChoicesBanded&) {}
  virtual void heard(const ChoicesCompared&) {}
  // The plane's: a listener hears those it has something for.
  virtual void heard(const PlaneSampleReady&) {}
  virtual void heard(const PlaneSetUpDone&) {}
  virtual void heard(const PlaneTaxonStarted&) {}
  virtual void heard(const PlaneViewShown&) {}
  virtual void heard(const PlanePassDone&) {}
  virtual void heard(const PlaneTaxonTaken&) {}
  virtual void heard(const PlaneReported&) {}
  virtual void heard(const PlaneChoicesRun&) {}
  virtual void heard(const PlaneChoicesPictured&) {}
};

// main adds the listeners that the options ask for; tests start afresh.
void add_listener(Listener& listener);
void remove_listeners();

namespace detail {
std::vector<Listener*>& listeners();
}  // namespace detail

// Tells every listener, in the order they were added.
template <class Event>
void tell(const Event& event) {
  for (Listener* listener : detail::listeners()) listener->heard(event);
}

}  // namespace events
