#include "judging/band.h"

#include <algorithm>

#include "judging/comparison.h"
#include "judging/measures.h"
#include "text/words.h"

namespace rules {

Band best_band(std::span<const int16_t> values, std::size_t most_in_a_row) {
  SampleMemo<int16_t> memo(values);
  return best_band(memo, most_in_a_row);
}

Band best_band(SampleMemo<int16_t>& memo, std::size_t most_in_a_row) {
  constexpr std::size_t fewest = 6, most = 12;
  Band band;
  const std::size_t groups = std::min(std::max(fewest, most_in_a_row), most);
  const std::span<const int16_t> values = memo.values();
  for (const BestPartition& best : memo.partitions(groups)) {
    // The centers play no part in the silhouette.
    const std::vector<float> centers(best.groups);
    band.columns.push_back(
        {best.groups, best.wss, silhouette({values, best.group, centers})});
  }
  std::optional<double> clearest;
  for (const BandColumn& column : band.columns) {
    if (column.silhouette && (!clearest || *column.silhouette > *clearest)) {
      clearest = column.silhouette;
      band.starred = column.groups;
    }
  }
  return band;
}

std::vector<std::vector<std::string>> band_cells(const Band& band) {
  std::vector<std::vector<std::string>> rows = {
      {"groups"}, {"least WSS"}, {"silh."}};
  for (const BandColumn& column : band.columns) {
    rows[0].push_back(std::to_string(column.groups));
    rows[1].push_back(fixed_figure(column.least_wss, 1));
    std::string silhouette =
        column.silhouette ? fixed_figure(*column.silhouette, 2) : "-";
    if (band.starred == column.groups) silhouette += "*";
    rows[2].push_back(std::move(silhouette));
  }
  return rows;
}

std::string band_sentence(const Band& band) {
  if (!band.starred) return "";
  return "The best partitions are clearest with " +
         std::to_string(*band.starred) + " groups (*).";
}

namespace {

// A cell as it is aligned: without the star, which stands after it, in
// the gap before the next column.
std::string_view aligned(std::string_view cell) {
  if (cell.ends_with('*')) cell.remove_suffix(1);
  return cell;
}

// The rows of cells from column `from` to `to`, the names first, each
// column as wide as its widest cell and right-aligned, two spaces apart.
void add_rows(const std::vector<std::vector<std::string>>& rows,
              const std::vector<std::size_t>& widths, std::size_t from,
              std::size_t to, std::vector<std::string>& lines) {
  for (const std::vector<std::string>& row : rows) {
    std::string line = row[0];
    line.resize(widths[0], ' ');
    for (std::size_t c = from; c < to; c++) {
      const std::size_t gap = line.ends_with('*') ? 1 : 2;
      line += std::string(gap + widths[c] - aligned(row[c]).size(), ' ');
      line += row[c];
    }
    lines.push_back(std::move(line));
  }
}

// "3 groups: WSS=426.7 silh.=0.74*", a line or more for each column.
void add_pairs(const std::vector<std::vector<std::string>>& rows,
               std::size_t width, std::vector<std::string>& lines) {
  for (std::size_t c = 1; c < rows[0].size(); c++) {
    const std::string groups =
        rows[0][c] + (rows[0][c] == "1" ? " group:" : " groups:");
    const std::string wss = "WSS=" + rows[1][c];
    const std::string silhouette = "silh.=" + rows[2][c];
    const Phrase phrases[] = {{groups}, {wss}, {silhouette}};
    for (std::string& line : wrap_phrases(phrases, width, 2))
      lines.push_back(std::move(line));
  }
}

}  // namespace

std::vector<std::string> band_lines(const Band& band, std::size_t width) {
  std::vector<std::string> lines;
  if (band.columns.empty()) return lines;
  const std::vector<std::vector<std::string>> rows = band_cells(band);
  const std::size_t columns = rows[0].size();
  std::vector<std::size_t> widths(columns, 0);
  for (const std::vector<std::string>& row : rows)
    for (std::size_t c = 0; c < columns; c++)
      widths[c] = std::max(widths[c], aligned(row[c]).size());
  // Where each band ends: as many columns as its lines hold. A star takes
  // a space of the gap after it, or one more past the last column.
  std::vector<std::size_t> ends;
  for (std::size_t c = 1; c < columns;) {
    std::size_t used = widths[0], end = c;
    while (end < columns &&
           used + 2 + widths[end] + (band.starred == end ? 1 : 0) <= width)
      used += 2 + widths[end++];
    if (end == c) break;
    ends.push_back(end);
    c = end;
  }
  // Fewer columns than this on a line read worse than pairs.
  const std::size_t fewest = std::min<std::size_t>(3, columns - 1);
  if (ends.empty() || ends.back() != columns || ends.front() - 1 < fewest) {
    add_pairs(rows, width, lines);
  } else {
    std::size_t from = 1;
    for (const std::size_t end : ends) {
      if (from > 1) lines.emplace_back();
      add_rows(rows, widths, from, end, lines);
      from = end;
    }
  }
  for (std::string& line : wrap_lines(band_sentence(band), width))
    lines.push_back(std::move(line));
  return lines;
}

}  // namespace rules
