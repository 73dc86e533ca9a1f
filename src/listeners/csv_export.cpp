#include "listeners/csv_export.h"

#include <span>

#include "judging/comparison_csv.h"
#include "text/formatting.h"

namespace listeners {

namespace {

// What differs between the line's rows and the plane's: the header, and
// how a point and a center of weight are written; each field after its
// comma but the first.
const char* header(int16_t) {
  return "element,value,taxon,radius,center_of_weight\n";
}
const char* header(rules::Point) {
  return "element,x,y,taxon,radius,center_of_weight_x,center_of_weight_y\n";
}
char* write_point(char* out, int16_t value) {
  return rules::write_int(out, value, 1);
}
char* write_point(char* out, rules::Point point) {
  out = rules::write_int(out, point.x, 1);
  *out++ = ',';
  return rules::write_int(out, point.y, 1);
}
// As shown.
char* write_center(char* out, float m) { return rules::write_fixed(out, m); }
char* write_center(char* out, rules::PlaneCenter m) {
  out = rules::write_fixed(out, m.x);
  *out++ = ',';
  return rules::write_fixed(out, m.y);
}
int fields(int16_t) { return 1; }
int fields(rules::Point) { return 2; }

template <class P>
void set_rows(std::vector<CsvRowOf<P>>& rows, std::span<const P> values) {
  rows.clear();
  for (const P value : values) rows.push_back({.value = value});
}

template <class P>
void take_rows(std::vector<CsvRowOf<P>>& rows,
               const events::TaxonTakenOf<P>& event) {
  for (const int16_t element : event.elements) {
    if (element < 0 || static_cast<std::size_t>(element) >= rows.size())
      continue;
    CsvRowOf<P>& row = rows[static_cast<std::size_t>(element)];
    row.taxon = event.taxon;
    row.radius = event.radius;
    row.center_of_weight = event.center_of_weight;
  }
}

}  // namespace

// Each row is put together in place: a run has up to 100 of them.
template <class P>
std::string csv_text(const std::vector<CsvRowOf<P>>& rows) {
  std::string text = header(P{});
  text.reserve(text.size() + rows.size() * 40 * fields(P{}));
  char line[6 * rules::int_room + 2 * rules::fixed_room + 8];
  for (std::size_t i = 0; i < rows.size(); i++) {
    const CsvRowOf<P>& row = rows[i];
    char* end = rules::write_int(line, static_cast<int>(i + 1), 1);
    *end++ = ',';
    end = write_point(end, row.value);
    *end++ = ',';
    if (row.taxon > 0) {
      end = rules::write_int(end, row.taxon, 1);
      *end++ = ',';
      end = rules::write_int(end, row.radius, 1);
      *end++ = ',';
      end = write_center(end, row.center_of_weight);
    } else {
      for (int comma = 0; comma < 1 + fields(P{}); comma++) *end++ = ',';
    }
    *end++ = '\n';
    text.append(line, static_cast<std::size_t>(end - line));
  }
  return text;
}
template std::string csv_text(const std::vector<CsvRow>&);
template std::string csv_text(const std::vector<PlaneCsvRow>&);

std::string CsvExport::open(const std::string& path) {
  return file_.open(path, "--csv");
}

void CsvExport::heard(const events::SampleReady& event) {
  set_rows(rows_, event.values);
}

void CsvExport::heard(const events::TaxonTaken& event) {
  take_rows(rows_, event);
}

void CsvExport::heard(const events::PlaneSampleReady& event) {
  plane_ = true;
  set_rows(plane_rows_, event.values);
}

void CsvExport::heard(const events::PlaneTaxonTaken& event) {
  take_rows(plane_rows_, event);
}

// FILE takes the rows only once the report is all out without error: a
// reader that went away, or a full disk, leaves it as it was. Told last,
// after what the other listeners add to the report.
void CsvExport::heard(const events::Ended&) {
  file_.commit(plane_ ? csv_text(plane_rows_) : csv_text(rows_));
}

void CsvExport::heard(const events::ChoicesCompared& event) {
  file_.commit(rules::comparison_csv(event.choices, event.varied, event.seed));
}

}  // namespace listeners
