/*
 * Turns the measures of compared runs into lines of text for a given width. Small formatters write
 * one number, size list or label; figures_of then puts a choice's measures in the one column order
 * that both layouts share. comparison_lines tries the table first and falls back on blocks, which,
 * like commoner_lines, hand units that must stay whole to wrap_phrases. An undefined figure shows
 * as "-" in either layout. No state is kept between calls.
 */
#include "judging/comparison.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "text/words.h"

namespace rules {

std::string choice_figure(Varied varied, double value) {
  // The cast drops any fraction, so a radius must already lie within the range of an int.
  if (varied == Varied::radius) return std::to_string(static_cast<int>(value));
  char buffer[64];  // a float in fixed notation has at most 39 digits
  // With no precision given, to_chars writes the fewest digits that identify its argument. The
  // cast to float matters: 0.1f held in a double would otherwise come out as 0.10000000149011612.
  // Fixed notation keeps exponents out of the labels.
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                    std::chars_format::fixed)
          .ptr;
  return std::string(buffer, end);
}

std::string fixed_figure(double value, int decimals) {
  char buffer[400];  // the largest double has 309 integer digits
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::fixed, decimals);
  // The conversion fails only when the text outgrows the buffer, which takes far more decimals
  // than the one, two or six asked for by the callers here.
  if (error != std::errc()) return "-";
  std::string text(buffer, end);
  // At one decimal -0.04 is written "-0.0"; nothing but sign, zeros and point is found, so the
  // sign goes. "-0.1" holds another digit and keeps it.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
    text.erase(0, 1);  // a negative figure that rounds to zero
  return text;
}

std::string percentage(int count, int seeds) {
  if (seeds <= 0) return "-";
  // Adding half the divisor before an integer division rounds halves up: 1 of 8 gives (200 + 8) /
  // 16 = 13. The two limits below then correct the ends: 1 of 300 rounds to 0 but shows 1%, and
  // 299 of 300 rounds to 100 but shows 99%. 200 * count + seeds has to fit in an int.
  int percent = (200 * count + seeds) / (2 * seeds);  // to the nearest
  if (count > 0) percent = std::max(percent, 1);
  if (count < seeds) percent = std::min(percent, 99);
  return std::to_string(percent) + "%";
}

namespace {

// "6", "6", "6", "+1 empty", "+2 left": each part whole.
std::vector<std::string> size_parts(const TaxonSizes& sizes) {
  std::vector<std::string> parts;
  for (const int members : sizes.members)
    parts.push_back(std::to_string(members));
  if (sizes.empty > 0)
    parts.push_back("+" + std::to_string(sizes.empty) + " empty");
  if (sizes.left > 0)
    parts.push_back("+" + std::to_string(sizes.left) + " left");
  return parts;
}

}  // namespace

std::string sizes_text(const TaxonSizes& sizes) {
  std::string text;
  for (const std::string& part : size_parts(sizes))
    text += (text.empty() ? "" : " ") + part;
  // With no taxon, no empty one and nothing left there are no parts, and the "-" keeps the cell
  // from being blank.
  return text.empty() ? "-" : text;
}

const char* varied_name(Varied varied) {
  return varied == Varied::coefficient ? "K" : "R";
}

std::string choice_label(Varied varied, std::string_view figure) {
  std::string label = varied_name(varied);
  label += '=';
  label += figure;
  return label;
}

namespace {

// The figures of a choice, by column, as the table shows them.
constexpr const char* figure_names[] = {"sum|x-c|", "WSS",  "best", "silh.",
                                        "DB",       "same", "ARI"};
// The order here must match figure_names, since the table sets these under those headers and the
// blocks pair the two by index. A figure added to one needs its place in the other. With 0 seeds
// both same and ARI come out as "-".
std::vector<std::string> figures_of(const ComparedChoice& c) {
  const Measures& m = c.measures;
  const auto maybe = [](const std::optional<double>& v) {
    return v ? fixed_figure(*v, 2) : "-";
  };
  return {fixed_figure(m.sum_distances, 1),
          fixed_figure(m.wss, 1),
          m.best_wss ? fixed_figure(*m.best_wss, 1) : "-",
          maybe(m.silhouette),
          maybe(m.davies_bouldin),
          percentage(c.same, c.seeds),
          c.seeds > 0 ? fixed_figure(c.mean_ari, 2) : "-"};
}

// Phrases wrapped, each line after the first two columns in, onto lines.
void lay_out(const std::vector<Phrase>& phrases, std::size_t width,
             std::vector<std::string>& lines) {
  for (std::string& line : wrap_phrases(phrases, width, 2))
    lines.push_back(std::move(line));
}

std::vector<Phrase> phrases_of(const std::vector<std::string>& texts,
                               std::size_t gap) {
  std::vector<Phrase> phrases;
  for (const std::string& text : texts) phrases.push_back({text, gap});
  return phrases;
}

// "3 tacsons, 6 6 6 +1 left" as units that are never split: the count,
// then each size, then what no taxon has.
std::vector<std::string> result_units(const TaxonSizes& sizes) {
  std::vector<std::string> units = size_parts(sizes);
  // The count comes from members, not from units, which may also hold the "+1 empty" and "+1 left"
  // parts.
  const std::size_t taxa = sizes.members.size();
  // The comma is settled before the insertion, while units still holds just the sizes: {6, 6} with
  // 1 left gives "2 tacsons,", "6", "6", "+1 left", whereas no parts at all gives a bare "0
  // tacsons".
  units.insert(units.begin(), std::to_string(taxa) +
                                  (taxa == 1 ? " tacson" : " tacsons") +
                                  (units.empty() ? "" : ","));
  return units;
}

}  // namespace

std::optional<std::vector<std::string>> comparison_table(
    const std::vector<ComparedChoice>& choices, Varied varied,
    std::size_t width) {
  // Cells by row, the header first; the first and the sizes left-aligned.
  std::vector<std::vector<std::string>> rows = {
      {varied_name(varied), "tacsons", "sizes"}};
  rows[0].insert(rows[0].end(), std::begin(figure_names),
                 std::end(figure_names));
  for (const ComparedChoice& c : choices) {
    std::vector<std::string> row = {
        c.value, std::to_string(c.measures.sizes.members.size()),
        sizes_text(c.measures.sizes)};
    for (std::string& figure : figures_of(c)) row.push_back(std::move(figure));
    rows.push_back(std::move(row));
  }
  const std::size_t columns = rows[0].size();
  std::vector<std::size_t> column_width(columns, 0);
  // Each column is as wide as its widest cell, the header included. Every row has the header's ten
  // cells, so indexing by k stays in range.
  for (const auto& row : rows)
    for (std::size_t k = 0; k < columns; k++)
      column_width[k] = std::max(column_width[k], row[k].size());
  // Ten columns have nine gaps of two spaces, 18 in all, besides the cells. The table is given up
  // whole if this exceeds width; no row is ever wrapped or cut.
  std::size_t total = 2 * (columns - 1);
  for (const std::size_t w : column_width) total += w;
  if (total > width) return std::nullopt;
  std::vector<std::string> lines;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t k = 0; k < columns; k++) {
      const std::string pad(column_width[k] - row[k].size(), ' ');
      const bool left_aligned = k == 0 || k == 2;
      if (k > 0) line += "  ";
      line += left_aligned ? row[k] + pad : pad + row[k];
    }
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(std::move(line));
  }
  return lines;
}

// The head and the pairs, one after the other, as many on a line as fit.
std::vector<std::string> comparison_blocks(
    const std::vector<ComparedChoice>& choices, Varied varied,
    std::size_t width) {
  std::vector<std::string> lines;
  for (const ComparedChoice& c : choices) {
    std::vector<std::string> head = result_units(c.measures.sizes);
    head.insert(head.begin(), choice_label(varied, c.value) + ":");
    const std::vector<std::string> figures = figures_of(c);
    std::vector<std::string> pairs;
    // The inner parentheses make "=" + figures[k] a std::string first; two character pointers
    // could not be added.
    for (std::size_t k = 0; k < figures.size(); k++)
      pairs.push_back(figure_names[k] + ("=" + figures[k]));
    // The head's units take a gap of 1 and the pairs a gap of 2, so the figures stand apart from
    // each other more clearly than the words and sizes do. All go into one list, so pairs can
    // follow the head on its line.
    std::vector<Phrase> phrases = phrases_of(head, 1);
    for (const Phrase& pair : phrases_of(pairs, 2)) phrases.push_back(pair);
    lay_out(phrases, width, lines);
  }
  return lines;
}

std::vector<std::string> comparison_lines(
    const std::vector<ComparedChoice>& choices, Varied varied,
    std::size_t width) {
  // An absent table means that it was too wide, not that there was nothing to show: with no
  // choices it is still a header line.
  if (auto table = comparison_table(choices, varied, width)) return *table;
  return comparison_blocks(choices, varied, width);
}

std::vector<std::string> commoner_lines(
    const std::vector<ComparedChoice>& choices, Varied varied,
    std::size_t width) {
  std::vector<std::string> lines;
  for (const ComparedChoice& c : choices) {
    if (!c.commoner) continue;
    const CommonerResult& r = *c.commoner;
    std::vector<std::string> units = {choice_label(varied, c.value) + ":",
                                      percentage(r.count, c.seeds),
                                      "of",
                                      "the",
                                      "seeds",
                                      "give"};
    // Other tacsons of the very sizes would read as the row's own.
    const TaxonSizes& own = c.measures.sizes;
    // Members are compared in order, so 6 5 against 5 6 counts as different and is written out,
    // while an identical list takes the wording "other tacsons of these sizes".
    if (r.sizes.members == own.members && r.sizes.empty == own.empty &&
        r.sizes.left == own.left) {
      for (const char* word : {"other", "tacsons", "of", "these", "sizes"})
        units.push_back(word);
    } else {
      for (std::string& unit : result_units(r.sizes)) units.push_back(unit);
    }
    // Joined to the last unit rather than added as its own, so that the last size and "instead;"
    // cannot be parted by a line break. units is never empty here, as it starts with the label.
    units.back() += " instead;";
    for (const char* word : {"the", "first", "is"}) units.push_back(word);
    // The option and its number are one unit, so they stay on the same line and can be copied
    // together.
    units.push_back("--start-seed " + std::to_string(r.first_seed));
    lay_out(phrases_of(units, 1), width, lines);
  }
  return lines;
}

std::vector<std::string> measures_key(int seeds, std::size_t width,
                                      bool plane) {
  // Only the first entry depends on plane, because best is the one measure that is left undefined
  // there.
  const std::string entries[] = {
      plane ? "sum|x-c| and WSS: smaller is tighter; distances are straight "
              "lines. best: - in the plane, where the least WSS with as many "
              "groups is not known: finding it (exact k-means) is NP-hard "
              "there, and a heuristic would only guess."
            : "sum|x-c| and WSS: smaller is tighter. best: the least WSS with "
              "as many groups; WSS = best is a best partition.",
      "silh.: -1 to 1, larger is better. DB: smaller is better.",
      "same: the share of seeds 1 to " + std::to_string(seeds) +
          " that give these groups. ARI: how alike their groups are to "
          "these, 1 the same, 0 as by chance.",
      "-: not defined here. Each element left is a group of one in every "
      "measure."};
  std::vector<std::string> lines;
  // Each entry is wrapped by itself, so each starts on a new line.
  for (const std::string& entry : entries)
    for (std::string& line : wrap_lines(entry, width, 2))
      lines.push_back(std::move(line));
  return lines;
}

}  // namespace rules
