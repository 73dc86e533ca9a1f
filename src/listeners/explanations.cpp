#include "listeners/explanations.h"

#include <algorithm>
#include <string>

#include "text/words.h"

namespace listeners {

namespace {

// Each line of the sentences as they go out, at most width - 3 columns
// ("-- " comes first). Below a few columns the lines are wider than the
// window, which wraps them: nothing is cut.
template <class Out>
void for_each_line(const rules::Sentences& sentences, int width, Out out) {
  constexpr int least_room = 10;
  const int room = std::max(width - 3, least_room);
  sentences.for_each([&](std::string_view sentence) {
    rules::wrap_words(sentence, static_cast<std::size_t>(room), out);
  });
}

}  // namespace

// The sentences go out together, in one print; the watcher hears them
// whole.
void Explanations::say(const rules::Sentences& sentences) {
  text_.clear();
  for_each_line(sentences, con::columns(), [&](std::string_view line) {
    text_ += "\n-- ";
    text_ += line;
  });
  if (!text_.empty()) con::print(text_);
  if (watcher_) watcher_->explained(sentences);
}

Explanations::Explanations(bool straight_through)
    : straight_through_(straight_through) {
  text_.reserve(1 << 12);  // room for the most a step says
  con::set_pause_hint(rules::listing_hint);
  con::watch_entries(this);
}

Explanations::~Explanations() { con::watch_entries(nullptr); }

void Explanations::entry_read(const rules::EntryRecord& entry) {
  entries_.push_back(entry);
}

rules::EntryRecord Explanations::entry_back(std::size_t n) const {
  if (entries_.size() < n) {
    rules::EntryRecord entry;
    entry.kind = rules::EntryRecord::failed_before;
    return entry;
  }
  return entries_[entries_.size() - n];
}

template <class P>
void Explanations::sample_ready(const events::SampleReadyOf<P>& event,
                                bool plane) {
  sample_size_ = std::max(event.count, 0);
  example_ = rules::listed_entry(event.values);
  say(rules::explain_sample(event.given, event.count, event.range,
                            entry_back(2), entry_back(1), plane));
}

void Explanations::heard(const events::SampleReady& event) {
  sample_ready(event, false);
}
void Explanations::heard(const events::PlaneSampleReady& event) {
  sample_ready(event, true);
}

// Only when the coefficient will be typed: not when it is answered on the
// command line, nor when the last line holds it already, nor once an entry
// has failed.
void Explanations::heard(const events::CoefficientAsked& event) {
  if (!event.answered && con::next_entry_is_typed())
    say(rules::explain_coefficient_question());
}

template <class P>
void Explanations::set_up(const events::SetUpDoneOf<P>& event) {
  say(rules::explain_set_up(entry_back(1), event.kof, event.range, event.r_min,
                            event.center, example_));
}

void Explanations::heard(const events::SetUpDone& event) { set_up(event); }
void Explanations::heard(const events::PlaneSetUpDone& event) { set_up(event); }

void Explanations::heard(const events::TaxonStarted& event) {
  taxon_started(event);
}
void Explanations::heard(const events::PlaneTaxonStarted& event) {
  taxon_started(event);
}

template <class P>
void Explanations::taxon_started(const events::TaxonStartedOf<P>& event) {
  clustering_ = true;
  last_members_ = {};
  if (event.radius_given)
    say(rules::explain_given_radius(event.taxon, event.radius, event.center));
  else
    say(rules::explain_taxon_start(event.taxon, event.last_radius, event.kof,
                                   event.product, event.radius, event.center));
}

void Explanations::heard(const events::PassDone& event) {
  // A taxon ends empty only at radius 1, once the float sum of equal
  // values has fallen just below them: its last pass with members says how.
  if (!event.inside.empty()) {
    last_members_ = {.count = static_cast<int>(event.inside.size()),
                     .value = event.inside[0],
                     .center_of_weight = event.center_of_weight,
                     .next_center = event.next_center};
  } else if (event.settled) {
    empty_taxa_++;
    if (fall_.count == 0) fall_ = last_members_;
  }
  say(rules::explain_pass({.members = event.inside,
                           .center = event.center,
                           .radius = event.radius,
                           .center_of_weight = event.center_of_weight,
                           .next_center = event.next_center,
                           .settled = event.settled,
                           .taxon = event.taxon}));
}

// The float sum that falls below equal values, which the end explains,
// is the line's story; the plane's empty taxa are counted all the same.
void Explanations::heard(const events::PlanePassDone& event) {
  if (event.inside.empty() && event.settled) empty_taxa_++;
  say(rules::explain_pass(
      rules::PlanePass{.members = event.inside,
                       .live = event.live,
                       .center = event.center,
                       .radius = event.radius,
                       .center_of_weight = event.center_of_weight,
                       .next_center = event.next_center,
                       .settled = event.settled,
                       .taxon = event.taxon}));
}

// The first listing is the sample's own, which the announcement explained.
void Explanations::heard(const events::DataListed& event) {
  if (clustering_) say(rules::explain_left(event.count));
}

void Explanations::heard(const events::Stopped& event) {
  say(rules::explain_stop(event.left, event.taxa, event.radius,
                          event.table_full, empty_taxa_, fall_));
}

void Explanations::heard(const events::Ended& event) {
  say(rules::explain_end(event.taxa, sample_size_, straight_through_));
}

template <class Runs>
void Explanations::pictured(const Runs& runs, bool plane) {
  labels_.clear();
  for (const auto& run : runs.runs) labels_.push_back(run.label);
  say(rules::explain_comparison_runs(runs.varied == rules::Varied::radius,
                                     runs.given, runs.seed, runs.start_seed,
                                     runs.seeds, plane));
}

void Explanations::heard(const events::ChoicesPictured& event) {
  pictured(event.runs, false);
}

void Explanations::heard(const events::PlaneChoicesPictured& event) {
  pictured(event.runs, true);
}

void Explanations::heard(const events::ChoicesTabled& event) {
  say(rules::explain_comparison_table(event.seeds));
}

// Each row as the recommendation weighs it, under its picture's label.
void Explanations::heard(const events::ChoicesBanded& event) {
  if (event.plane) {
    say(rules::explain_plane_best());
    return;
  }
  std::vector<rules::ComparedRow> rows;
  for (std::size_t i = 0; i < event.choices.size(); i++) {
    const rules::ComparedChoice& c = event.choices[i];
    const rules::Measures& m = c.measures;
    rows.push_back({.label = i < labels_.size() ? labels_[i] : c.value,
                    .taxa = static_cast<int>(m.sizes.members.size()),
                    .left = m.sizes.left,
                    .best = m.best_wss == m.wss,
                    .same = c.same,
                    .seeds = c.seeds});
  }
  const std::optional<std::size_t> starred = event.band.starred;
  say(rules::explain_band(
      starred ? std::optional(static_cast<int>(*starred)) : std::nullopt,
      rows));
}

}  // namespace listeners
