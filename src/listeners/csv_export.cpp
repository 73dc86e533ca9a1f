#include "listeners/csv_export.h"

#include "judging/comparison_csv.h"
#include "text/formatting.h"

namespace listeners {

// Each row is put together in place: a run has up to 100 of them.
std::string csv_text(const std::vector<CsvRow>& rows) {
  std::string text = "element,value,taxon,radius,center_of_weight\n";
  text.reserve(text.size() + rows.size() * 40);
  char line[4 * rules::int_room + rules::fixed_room + 8];
  for (std::size_t i = 0; i < rows.size(); i++) {
    const CsvRow& row = rows[i];
    char* end = rules::write_int(line, static_cast<int>(i + 1), 1);
    *end++ = ',';
    end = rules::write_int(end, row.value, 1);
    *end++ = ',';
    if (row.taxon > 0) {
      end = rules::write_int(end, row.taxon, 1);
      *end++ = ',';
      end = rules::write_int(end, row.radius, 1);
      *end++ = ',';
      end = rules::write_fixed(end, row.center_of_weight);  // as shown
    } else {
      *end++ = ',';
      *end++ = ',';
    }
    *end++ = '\n';
    text.append(line, static_cast<std::size_t>(end - line));
  }
  return text;
}

std::string CsvExport::open(const std::string& path) {
  return file_.open(path, "--csv");
}

void CsvExport::heard(const events::SampleReady& event) {
  rows_.clear();
  for (const int16_t value : event.values) rows_.push_back({.value = value});
}

void CsvExport::heard(const events::TaxonTaken& event) {
  for (const int16_t element : event.elements) {
    if (element < 0 || static_cast<std::size_t>(element) >= rows_.size())
      continue;
    CsvRow& row = rows_[static_cast<std::size_t>(element)];
    row.taxon = event.taxon;
    row.radius = event.radius;
    row.center_of_weight = event.center_of_weight;
  }
}

// FILE takes the rows only once the report is all out without error: a
// reader that went away, or a full disk, leaves it as it was. Told last,
// after what the other listeners add to the report.
void CsvExport::heard(const events::Ended&) { file_.commit(csv_text(rows_)); }

void CsvExport::heard(const events::ChoicesCompared& event) {
  file_.commit(rules::comparison_csv(event.choices, event.varied, event.seed));
}

}  // namespace listeners
