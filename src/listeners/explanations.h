// --explain: every step said in plain words, from the program's own
// figures, in lines that start with "-- ".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/console.h"
#include "explain/explain.h"
#include "input/entry.h"
#include "listeners/events.h"

namespace listeners {

// Told every explanation as it is said: its sentences, whole, without the
// marks and line breaks of the screen.
class ExplanationWatcher {
 public:
  virtual ~ExplanationWatcher() = default;
  virtual void explained(const rules::Sentences& sentences) = 0;
};

class Explanations final : public events::Listener, public con::EntryWatcher {
 public:
  // Shows the hint at listing pauses, and watches the entries.
  // straight_through: the run waits for no key (--batch).
  explicit Explanations(bool straight_through = false);
  ~Explanations() override;

  void entry_read(const rules::EntryRecord& entry) override;
  void watch(ExplanationWatcher* watcher) { watcher_ = watcher; }

  void heard(const events::SampleReady& event) override;
  void heard(const events::CoefficientAsked& event) override;
  void heard(const events::SetUpDone& event) override;
  void heard(const events::TaxonStarted& event) override;
  void heard(const events::PassDone& event) override;
  void heard(const events::DataListed& event) override;
  void heard(const events::Stopped& event) override;
  void heard(const events::Ended& event) override;
  void heard(const events::ChoicesPictured& event) override;
  void heard(const events::PlaneChoicesPictured& event) override;
  void heard(const events::ChoicesTabled& event) override;
  void heard(const events::ChoicesBanded& event) override;
  // The plane's say the same, of points.
  void heard(const events::PlaneSampleReady& event) override;
  void heard(const events::PlaneSetUpDone& event) override;
  void heard(const events::PlaneTaxonStarted& event) override;
  void heard(const events::PlanePassDone& event) override;

 private:
  template <class P>
  void sample_ready(const events::SampleReadyOf<P>& event, bool plane);
  template <class P>
  void set_up(const events::SetUpDoneOf<P>& event);
  template <class P>
  void taxon_started(const events::TaxonStartedOf<P>& event);
  // A comparison's runs, pictured; plane: in the plane.
  template <class Runs>
  void pictured(const Runs& runs, bool plane);

  // The entry n back from the last (1 the last), or one that failed before
  // when there are not so many.
  rules::EntryRecord entry_back(std::size_t n) const;
  void say(const rules::Sentences& sentences);

  std::vector<rules::EntryRecord> entries_;
  const bool straight_through_;
  bool clustering_ = false;  // a taxon has started
  int sample_size_ = 0;
  rules::ListedEntry example_;       // an entry of the sample's listing
  int empty_taxa_ = 0;               // taxa that settled with no element
  rules::Fall last_members_;         // the taxon's last pass with members
  rules::Fall fall_;                 // the first that left a taxon empty
  std::vector<std::string> labels_;  // of a comparison's rows ("K=0.5")
  ExplanationWatcher* watcher_ = nullptr;
  std::string text_;  // what is said, as it goes out
};

}  // namespace listeners
