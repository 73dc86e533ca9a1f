// What happens in a run, as the stages report it, once each, and the
// listeners that the options add: pictures, explanations, an export. The
// stages tell; they know no listener. Each listener writes its lines
// through con::print, where the stages' output stands at that moment.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "judging/band.h"
#include "judging/comparison.h"
#include "judging/comparison_picture.h"

namespace events {

// The sample is listed next: drawn, or given in a file.
struct SampleReady {
  bool given;
  int count, range;
  std::span<const int16_t> values;
};
// The coefficient's question comes next; answered: on the command line.
struct CoefficientAsked {
  bool answered;
};
// The coefficient has been read and the range mean shown.
struct SetUpDone {
  float kof;
  int range, r_min, center;
};
// A taxon starts: its radius, given or from the last one, and its start
// center.
struct TaxonStarted {
  int taxon;
  bool radius_given;  // on the command line, for the first taxon
  int last_radius;
  float kof;
  double product;  // last_radius times kof, before the truncation
  int radius, center;
};
// A view's members are listed, up to its count: the whole-range view
// (taxon 0) or a pass of a taxon.
struct ViewShown {
  int taxon;
  std::span<const int16_t> values;  // the live elements
  int range, center, radius;
};
// A pass has given its center of weight.
struct PassDone {
  int taxon, center, radius;
  std::span<const int16_t> inside;  // the members, in list order
  float center_of_weight;
  int next_center;
  bool settled;
};
// A taxon's elements have been taken out of the data.
struct TaxonTaken {
  int taxon, radius;
  float center_of_weight;             // its last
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
struct Reported {
  std::span<const std::span<const int16_t>> taxa;
  std::span<const int16_t> left;
  int range;
};
// The last wait comes next.
struct Ended {
  int taxa;
};

// A comparison's runs are made, after its heading: one per choice, on
// one sample, from one seed; and the runs of each from `seeds` start seeds.
struct ChoicesRun {
  rules::Varied varied;
  bool given;  // the sample came from a file
  uint32_t seed;
  std::optional<uint32_t> start_seed;  // of each row's own starts, if given
  int seeds;
  std::span<const int16_t> values;  // the sample
  int range;
  std::span<const rules::LabelledPartition> runs;  // in the order given
};
// A comparison's picture is out, where the window has room for it: what
// is said of the runs comes after it, and stands apart from it.
struct ChoicesPictured {
  const ChoicesRun& runs;
};
// A comparison's table is out.
struct ChoicesTabled {
  int seeds;
};
// A comparison's band of best partitions is out, under its table.
struct ChoicesBanded {
  const rules::Band& band;
  const std::vector<rules::ComparedChoice>& choices;  // the table's rows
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
  virtual void heard(const ChoicesBanded&) {}
  virtual void heard(const ChoicesCompared&) {}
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
