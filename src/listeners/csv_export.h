// --csv FILE: the partition, one row per element, for a spreadsheet or a
// notebook, written once the report is shown; or a comparison's table.
// A spreadsheet never sees half a file, and a run that ends before its
// report is all out leaves FILE as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "listeners/events.h"
#include "listeners/export_file.h"

namespace listeners {

// One element of the sample and the taxon that took it.
template <class P>
struct CsvRowOf {
  P value;
  int taxon = 0;  // 0: left without a taxon, with no radius or center
  int radius = 0;
  events::CenterOf<P> center_of_weight{};
};
using CsvRow = CsvRowOf<int16_t>;
using PlaneCsvRow = CsvRowOf<rules::Point>;

// The rows as CSV (RFC 4180, "\n" line ends), under a header, each with
// its position in the first listing; in the plane, each point's x and y
// and its center of weight's.
template <class P>
std::string csv_text(const std::vector<CsvRowOf<P>>& rows);

class CsvExport final : public events::Listener {
 public:
  // Makes the file beside path that the rows go to first; the reason
  // when it cannot, else empty.
  std::string open(const std::string& path);

  void heard(const events::SampleReady& event) override;
  void heard(const events::TaxonTaken& event) override;
  void heard(const events::PlaneSampleReady& event) override;
  void heard(const events::PlaneTaxonTaken& event) override;
  void heard(const events::Ended& event) override;
  void heard(const events::ChoicesCompared& event) override;

 private:
  ExportFile file_;
  // In the order of the first listing: the line's, or the plane's.
  std::vector<CsvRow> rows_;
  std::vector<PlaneCsvRow> plane_rows_;
  bool plane_ = false;
};

}  // namespace listeners
