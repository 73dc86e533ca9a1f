// --html FILE: the whole run as one page for a browser, a projector and a
// printer (pages/page.h), a section per pause. Each section's text is what
// the console's record of pages holds of its wait; its picture comes from
// the figures the stages tell, drawn anew as SVG; its explanations are the
// sentences --explain said there, and its heading what the run's events
// say the pause shows. A comparison's report is several sections, one a
// part of it. FILE is written as --csv writes its
// file: made before the first question, put in FILE's place once the
// report is all out, and left as it was by a run that ends before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "listeners/events.h"
#include "listeners/explanations.h"
#include "listeners/export_file.h"
#include "pages/comparison_slides.h"
#include "pages/headings.h"
#include "pages/page.h"

namespace listeners {

class HtmlExport final : public events::Listener,
                         public con::PageWatcher,
                         public ExplanationWatcher {
 public:
  // What the heading takes from the command line: the data file's name as
  // given (empty for a drawn sample), the first radius, the coefficient
  // and the start seed when given.
  HtmlExport(std::string source, std::optional<int> radius,
             std::optional<float> coefficient,
             std::optional<uint32_t> start_seed);
  ~HtmlExport() override;

  // Makes the file beside path that the page goes to first, and keeps the
  // record of pages from now on; the reason when it cannot, else empty.
  std::string open(const std::string& path);

  // The page as it stands, with what went out since the last wait as its
  // last section, put in FILE's place; once. At the report's end, or at a
  // comparison's, which has no wait at all.
  void finish();

  void waited(const rules::WaitRecord& wait) override;
  void explained(const rules::Sentences& sentences) override;

  void heard(const events::SampleReady& event) override;
  void heard(const events::SetUpDone& event) override;
  void heard(const events::TaxonStarted& event) override;
  void heard(const events::ViewShown& event) override;
  void heard(const events::PassDone& event) override;
  void heard(const events::TaxonTaken& event) override;
  void heard(const events::Reported& event) override;
  void heard(const events::Ended& event) override;
  void heard(const events::ChoicesRun& event) override;
  void heard(const events::ChoicesPictured& event) override;
  void heard(const events::ChoicesTabled& event) override;
  void heard(const events::ChoicesBanded& event) override;
  void heard(const events::ChoicesKeyNext& event) override;
  void heard(const events::ChoicesCompared& event) override;
  // The plane's: the same slides, its pictures the plane's squares.
  void heard(const events::PlaneSampleReady& event) override;
  void heard(const events::PlaneSetUpDone& event) override;
  void heard(const events::PlaneTaxonStarted& event) override;
  void heard(const events::PlaneViewShown& event) override;
  void heard(const events::PlanePassDone& event) override;
  void heard(const events::PlaneTaxonTaken& event) override;
  void heard(const events::PlaneReported& event) override;
  void heard(const events::PlaneChoicesRun& event) override;
  void heard(const events::PlaneChoicesPictured& event) override;

 private:
  // The section of a wait, or of what came since the last.
  void add_section(const rules::WaitRecord& wait);
  // What the section after a prompted wait shows, as far as the events
  // so far tell; they tell more as it goes.
  void next_slide();
  void to_report();
  // How long the text since the last wait is now.
  static std::size_t text_so_far();
  // What the line's events and the plane's tell alike.
  template <class P>
  void sample_ready(const events::SampleReadyOf<P>& event);
  template <class P>
  void set_up(const events::SetUpDoneOf<P>& event);
  template <class P>
  void taxon_started(const events::TaxonStartedOf<P>& event);
  template <class P>
  void pass_done(const events::PassDoneOf<P>& event);
  template <class P>
  void taxon_taken(const events::TaxonTakenOf<P>& event);
  template <class P>
  void reported(const events::ReportedOf<P>& event);
  // A comparison's runs are out: its report starts, with their figures.
  template <class Runs>
  rules::ComparisonReport& choices_run(const Runs& event);

  ExportFile file_;
  rules::Page page_;
  // What the section in the making has besides its text.
  rules::PagePicture picture_;
  rules::Sentences sentences_;
  std::vector<int16_t> path_;  // the centers of the taxon's passes so far
  // The plane's: the same path, the center a taxon is taken around, and
  // each taxon's last circle.
  std::vector<rules::Point> plane_path_;
  rules::Point last_center_;
  std::vector<rules::PlaneCircle> circles_;
  rules::SlideFacts slide_;      // what the section in the making shows
  std::size_t report_from_ = 0;  // the report's first section
  int taxa_ = 0;                 // started so far
  // A comparison's report, as its parts go out.
  std::optional<rules::ComparisonReport> compared_;
  bool finished_ = false;
};

}  // namespace listeners
