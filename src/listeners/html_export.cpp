#include "listeners/html_export.h"

#include <span>
#include <utility>

#include "console/terminal.h"
#include "text/printable.h"

namespace listeners {

namespace {

// A partition's figures, kept past the event that told them.
rules::ReportFigures report_of(std::span<const std::span<const int16_t>> taxa,
                               std::span<const int16_t> left, int range) {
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

HtmlExport::~HtmlExport() { con::watch_pages(nullptr); }

std::string HtmlExport::open(const std::string& path) {
  name_ = rules::printable(path);
  const std::string failed = file_.open(path, "--html");
  if (failed.empty()) con::watch_pages(this);
  return failed;
}

void HtmlExport::add_section(const rules::WaitRecord& wait) {
  page_.sections.push_back({rules::section_text(wait),
                            std::exchange(picture_, {}),
                            std::exchange(sentences_, {})});
}

void HtmlExport::waited(const rules::WaitRecord& wait) {
  if (!finished_) add_section(wait);
}

void HtmlExport::explained(const rules::Lines& sentences) {
  sentences.for_each(
      [&](std::string_view sentence) { sentences_.emplace_back(sentence); });
}

void HtmlExport::heard(const events::SampleReady& event) {
  page_.heading.count = event.count;
  page_.heading.range = event.range;
}

void HtmlExport::heard(const events::SetUpDone& event) {
  page_.heading.coefficient = event.kof;
}

void HtmlExport::heard(const events::TaxonStarted&) { path_.clear(); }

void HtmlExport::heard(const events::ViewShown& event) {
  // The whole-range view is no taxon's pass: it has no path.
  if (event.taxon > 0) path_.push_back(static_cast<int16_t>(event.center));
  picture_ =
      rules::ViewFigures{{event.values.begin(), event.values.end()},
                         event.range,
                         event.center,
                         event.radius,
                         event.taxon > 0 ? path_ : std::vector<int16_t>{}};
}

void HtmlExport::heard(const events::Reported& event) {
  picture_ = report_of(event.taxa, event.left, event.range);
}

// Told last, once the others have added to the report.
void HtmlExport::heard(const events::Ended&) { finish(); }

void HtmlExport::heard(const events::ChoicesRun& event) {
  page_.heading.count = static_cast<int>(event.values.size());
  page_.heading.range = event.range;
  page_.heading.seed = event.seed;
  rules::ComparisonFigures compared;
  for (const rules::LabelledPartition& run : event.runs)
    compared.partitions.push_back(
        {run.label, report_of(run.taxa, run.left, event.range)});
  picture_ = std::move(compared);
}

// A comparison's choices as their option gives them, and its band beside
// its partitions; its report is one section, since it has no wait.
void HtmlExport::heard(const events::ChoicesCompared& event) {
  if (auto* compared = std::get_if<rules::ComparisonFigures>(&picture_))
    compared->band = {rules::band_cells(event.band),
                      event.band.starred.value_or(0),
                      rules::band_sentence(event.band)};
  std::string compared = event.varied == rules::Varied::radius
                             ? "--compare-radius "
                             : "--compare ";
  for (std::size_t i = 0; i < event.choices.size(); i++)
    compared += (i > 0 ? "," : "") + event.choices[i].value;
  page_.heading.compared = compared;
  finish();
}

// FILE takes the page only once the report is all out without error, as
// --csv's file does.
void HtmlExport::finish() {
  if (finished_) return;
  finished_ = true;
  con::flush();
  const rules::WaitRecord& rest = con::pages().since_last_wait();
  if (!rest.bytes.empty() || picture_.index() != 0 || !sentences_.empty())
    add_section(rest);
  if (const std::optional<uint32_t> seed = con::seed())
    page_.heading.seed = seed;
  const std::string failed = file_.commit(rules::page_document(page_));
  if (!failed.empty()) con::die(1, name_ + ": " + failed);
}

}  // namespace listeners
