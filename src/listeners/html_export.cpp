#include "listeners/html_export.h"

#include <span>
#include <utility>

#include "explain/explain.h"

namespace listeners {

namespace {

// A partition's figures, kept past the event that told them.
rules::ReportFigures report_of(std::span<const std::span<const int16_t>> taxa,
                               std::span<const int16_t> left, int range) {
  // Copies every span, since the page is rendered only in finish, long after the event has been
  // told.
  rules::ReportFigures report;
  for (const std::span<const int16_t> taxon : taxa)
    report.taxa.emplace_back(taxon.begin(), taxon.end());
  report.left.assign(left.begin(), left.end());
  report.range = range;
  return report;
}

}  // namespace

HtmlExport::HtmlExport(std::string source, std::optional<int> radius,
                       std::optional<float> coefficient,
                       std::optional<uint32_t> start_seed) {
  page_.heading.source = std::move(source);
  page_.heading.radius = radius;
  page_.heading.coefficient = coefficient;
  page_.heading.start_seed = start_seed;
}

// Withdraws the pointer that open registered, so the console cannot call a destroyed object.
HtmlExport::~HtmlExport() { con::watch_pages(nullptr); }

std::string HtmlExport::open(const std::string& path) {
  const std::string failed = file_.open(path, "--html");
  if (failed.empty()) con::watch_pages(this);
  return failed;
}

void HtmlExport::add_section(const rules::WaitRecord& wait) {
  // Made where it stays, not moved there.
  rules::PageSection& section = page_.sections.emplace_back();
  section.text = rules::section_text(wait);
  section.picture = std::exchange(picture_, {});
  section.explanations = std::exchange(sentences_, {});
  section.heading = rules::slide_heading(slide_);
}

void HtmlExport::waited(const rules::WaitRecord& wait) {
  if (finished_) return;
  add_section(wait);
  // A listing's silent pause: the slide after it goes on with the list.
  if (!wait.prompted) {
    slide_.continued = true;
    return;
  }
  next_slide();
}

void HtmlExport::next_slide() {
  using Kind = rules::SlideFacts::Kind;
  rules::SlideFacts& s = slide_;
  s.continued = false;
  switch (s.kind) {
    case Kind::sample:
      s.kind = Kind::listing;
      break;
    case Kind::set_up:
      s = {.kind = Kind::view, .taxon = 0, .radius = s.radius};
      break;
    case Kind::view:
      // A pass's view: its center of weight comes next. The whole-range
      // view goes on as a listing does.
      if (s.taxon == 0) to_report();
      break;
    case Kind::center_of_weight:
      // The next pass, unless the taxon settled: then what it left.
      s.kind = Kind::view;
      s.pass++;
      break;
    default:
      to_report();
      break;
  }
}

// After a listing or the whole-range view, the report, unless a taxon
// starts.
void HtmlExport::to_report() {
  report_from_ = page_.sections.size();
  slide_ = {.kind = rules::SlideFacts::report, .taxa = taxa_};
}

void HtmlExport::explained(const rules::Sentences& sentences) {
  // Room for them all at once: the page keeps every one but the key.
  std::size_t bytes = sentences_.bytes();
  sentences.for_each(
      [&](std::string_view sentence) { bytes += sentence.size() + 1; });
  sentences_.reserve(bytes);
  // The page has no key to end it.
  sentences.for_each([&](std::string_view sentence) {
    if (sentence != rules::last_key) sentences_.add(sentence);
  });
}

namespace {

// A center, or a center of weight, in a slide's facts.
void set_center(rules::SlideFacts& facts, int center) { facts.center = center; }
void set_center(rules::SlideFacts& facts, rules::Point center) {
  facts.plane = true;
  facts.center = center.x;
  facts.center_y = center.y;
}
void set_weight(rules::SlideFacts& facts, float weight) {
  facts.weight = weight;
}
void set_weight(rules::SlideFacts& facts, rules::PlaneCenter weight) {
  facts.weight = weight.x;
  facts.weight_y = weight.y;
}

// Points of the plane, axis by axis.
void split(std::span<const rules::Point> points, std::vector<int16_t>& x,
           std::vector<int16_t>& y) {
  for (const rules::Point point : points) {
    x.push_back(point.x);
    y.push_back(point.y);
  }
}

rules::PlaneReportFigures plane_report_of(
    std::span<const std::span<const rules::Point>> taxa,
    std::span<const rules::Point> left,
    const std::vector<rules::PlaneCircle>& circles, int range) {
  rules::PlaneReportFigures report;
  for (const std::span<const rules::Point> taxon : taxa)
    split(taxon, report.taxa_x.emplace_back(), report.taxa_y.emplace_back());
  split(left, report.left_x, report.left_y);
  report.circles = circles;
  report.range = range;
  return report;
}

}  // namespace

template <class P>
void HtmlExport::sample_ready(const events::SampleReadyOf<P>& event) {
  page_.heading.count = event.count;
  page_.heading.range = event.range;
  slide_ = {.kind = rules::SlideFacts::sample,
            .given = event.given,
            .count = event.count,
            .range = event.range};
}

template <class P>
void HtmlExport::set_up(const events::SetUpDoneOf<P>& event) {
  page_.heading.coefficient = event.kof;
  slide_ = {.kind = rules::SlideFacts::set_up,
            .coefficient = event.kof,
            .radius = event.r_min};
}

template <class P>
void HtmlExport::taxon_started(const events::TaxonStartedOf<P>& event) {
  path_.clear();
  plane_path_.clear();
  taxa_ = event.taxon;
  slide_ = {.kind = rules::SlideFacts::view,
            .taxon = event.taxon,
            .pass = 1,
            .radius = event.radius};
  set_center(slide_, event.center);
}

template <class P>
void HtmlExport::pass_done(const events::PassDoneOf<P>& event) {
  slide_.kind = rules::SlideFacts::center_of_weight;
  set_weight(slide_, event.center_of_weight);
  slide_.settled = event.settled;
  set_center(slide_, event.next_center);
  slide_.continued = false;
}

template <class P>
void HtmlExport::taxon_taken(const events::TaxonTakenOf<P>& event) {
  slide_ = {.kind = rules::SlideFacts::left, .taxon = event.taxon};
}

// The report's listing paused before it was told: its slides after a
// pause name the taxon they go on with.
template <class P>
void HtmlExport::reported(const events::ReportedOf<P>& event) {
  std::vector<std::size_t> sizes;
  for (const std::span<const P> taxon : event.taxa)
    sizes.push_back(taxon.size());
  const std::vector<int> pauses =
      rules::report_pauses(sizes, event.left.size());
  for (std::size_t i = 0; i < pauses.size(); i++) {
    const std::size_t section = report_from_ + i + 1;
    rules::SlideFacts facts{.kind = rules::SlideFacts::report,
                            .taxa = taxa_,
                            .continued = true,
                            .continued_taxon = pauses[i]};
    if (section < page_.sections.size())
      page_.sections[section].heading = rules::slide_heading(facts);
    else
      slide_ = facts;  // the slide in the making
  }
}

void HtmlExport::heard(const events::SampleReady& event) {
  sample_ready(event);
}
void HtmlExport::heard(const events::SetUpDone& event) { set_up(event); }
void HtmlExport::heard(const events::TaxonStarted& event) {
  taxon_started(event);
}
void HtmlExport::heard(const events::PassDone& event) { pass_done(event); }
void HtmlExport::heard(const events::TaxonTaken& event) { taxon_taken(event); }

void HtmlExport::heard(const events::ViewShown& event) {
  // The whole-range view is no taxon's pass: it has no path.
  if (event.taxon > 0) path_.push_back(static_cast<int16_t>(event.center));
  // A later view before the same wait replaces this one. path_ is copied, not moved, because the
  // next pass extends it: centers 40, 35 and 33 give pictures with one, two and three centers.
  picture_ =
      rules::ViewFigures{{event.values.begin(), event.values.end()},
                         event.range,
                         event.center,
                         event.radius,
                         event.taxon > 0 ? path_ : std::vector<int16_t>{}};
}

void HtmlExport::heard(const events::Reported& event) {
  picture_ = report_of(event.taxa, event.left, event.range);
  reported(event);
}

void HtmlExport::heard(const events::PlaneSampleReady& event) {
  sample_ready(event);
}
void HtmlExport::heard(const events::PlaneSetUpDone& event) { set_up(event); }
void HtmlExport::heard(const events::PlaneTaxonStarted& event) {
  taxon_started(event);
}

void HtmlExport::heard(const events::PlaneViewShown& event) {
  if (event.taxon > 0) plane_path_.push_back(event.center);
  rules::PlaneViewFigures view;
  split(event.values, view.x, view.y);
  view.range = event.range;
  view.view = {event.center.x, event.center.y, event.radius};
  split(plane_path_, view.path_x, view.path_y);
  picture_ = std::move(view);
}

// A taxon is taken around its last pass's next center.
void HtmlExport::heard(const events::PlanePassDone& event) {
  pass_done(event);
  last_center_ = event.next_center;
}

void HtmlExport::heard(const events::PlaneTaxonTaken& event) {
  taxon_taken(event);
  circles_.push_back({last_center_.x, last_center_.y, event.radius});
}

void HtmlExport::heard(const events::PlaneReported& event) {
  picture_ = plane_report_of(event.taxa, event.left, circles_, event.range);
  reported(event);
}

// Told last, once the others have added to the report.
void HtmlExport::heard(const events::Ended&) { finish(); }

std::size_t HtmlExport::text_so_far() {
  con::flush();
  return rules::section_text(con::pages().since_last_wait()).size();
}

// A comparison has no wait: its parts are cut where the events tell them.
template <class Runs>
rules::ComparisonReport& HtmlExport::choices_run(const Runs& event) {
  page_.heading.count = static_cast<int>(event.values.size());
  page_.heading.range = event.range;
  page_.heading.seed = event.seed;
  rules::ComparisonReport& report = compared_.emplace();
  report.table_from = text_so_far();
  report.choices = event.runs.size();
  report.radii = event.varied == rules::Varied::radius;
  return report;
}

void HtmlExport::heard(const events::ChoicesRun& event) {
  rules::ComparisonFigures figures;
  for (const rules::LabelledPartition& run : event.runs)
    figures.partitions.push_back(
        {run.label, report_of(run.taxa, run.left, event.range)});
  choices_run(event).partitions = std::move(figures);
}

// Each row's square, as the report's.
void HtmlExport::heard(const events::PlaneChoicesRun& event) {
  rules::PlaneComparisonFigures figures;
  for (const events::PlaneRun& run : event.runs)
    figures.partitions.push_back(
        {run.label, plane_report_of(run.taxa, run.left,
                                    {run.circles.begin(), run.circles.end()},
                                    event.range)});
  choices_run(event).partitions = std::move(figures);
}

// What is said of the picture comes once it is drawn.
void HtmlExport::heard(const events::ChoicesPictured&) {
  if (compared_) compared_->of_picture = std::exchange(sentences_, {});
}
void HtmlExport::heard(const events::PlaneChoicesPictured&) {
  if (compared_) compared_->of_picture = std::exchange(sentences_, {});
}

void HtmlExport::heard(const events::ChoicesTabled&) {
  if (!compared_) return;
  compared_->of_table = std::exchange(sentences_, {});
  compared_->band_from = text_so_far();
}

// The band goes on the table's slide as a table of its own, in place of
// its text.
void HtmlExport::heard(const events::ChoicesBanded& event) {
  if (!compared_) return;
  // In the plane there is no band.
  if (!event.band.columns.empty())
    compared_->band = {rules::band_cells(event.band),
                       event.band.starred.value_or(0),
                       rules::band_sentence(event.band)};
  compared_->of_band = std::exchange(sentences_, {});
  compared_->commoner_from = text_so_far();
}

void HtmlExport::heard(const events::ChoicesKeyNext&) {
  if (compared_) compared_->key_from = text_so_far();
}

// A comparison's choices as their option gives them.
void HtmlExport::heard(const events::ChoicesCompared& event) {
  std::string compared = event.varied == rules::Varied::radius
                             ? "--compare-radius "
                             : "--compare ";
  // A comma goes before each choice but the first: values 0.5 and 0.9 give "--compare 0.5,0.9".
  for (std::size_t i = 0; i < event.choices.size(); i++)
    compared += (i > 0 ? "," : "") + event.choices[i].value;
  page_.heading.compared = compared;
  finish();
}

// FILE takes the page only once the report is all out without error, as
// --csv's file does. The output goes out first here as well, since only
// what went out is in the record of pages that the last section is.
void HtmlExport::finish() {
  if (finished_) return;
  finished_ = true;
  con::flush();
  const rules::WaitRecord& rest = con::pages().since_last_wait();
  if (compared_) {
    compared_->text = rules::section_text(rest);
    for (rules::PageSection& section : rules::comparison_sections(*compared_))
      page_.sections.push_back(std::move(section));
  } else if (!rest.bytes.empty() || picture_.index() != 0 ||
             !sentences_.empty()) {
    add_section(rest);
  }
  if (const std::optional<uint32_t> seed = con::seed())
    page_.heading.seed = seed;
  const rules::PageText page = rules::page_text(page_);
  const std::string_view pieces[] = {page.head, page.body};
  file_.commit(pieces);
}

}  // namespace listeners
