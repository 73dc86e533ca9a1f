// Comparisons through the built program: every row is the run that
// --batch makes with the same seed, sample and choice; the measures and
// the stability, recomputed here from the --batch reports, are the
// table's; the CSV holds the table; and the output is the same text on
// every way it goes out.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "scratch.h"
#include "text.h"

namespace {

using Comparing = test::ScratchFolder;

// A case's sample options, DATA standing for the shipped set of marks.
std::vector<std::string> with_marks(std::vector<std::string> sample) {
  for (std::string& arg : sample)
    if (arg == "DATA") arg = FOREL_SOURCE "/data/marks.txt";
  return sample;
}

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> fields_of(const std::string& line, char separator) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == separator)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

// ---- What a --batch run's report says -------------------------------------

// The report of a run: each taxon's members and last center of weight,
// in the order formed, and the elements left.
struct Report {
  std::vector<std::vector<int>> taxa;
  std::vector<double> centers;
  std::vector<int> left;
};

Report report_of(const std::string& out) {
  Report report;
  // A taxon's passes end where the data left is listed.
  const std::string after_taxon = "Data that left without tacsons: ";
  std::size_t from = 0;
  for (std::size_t end = out.find(after_taxon); end != std::string::npos;
       end = out.find(after_taxon, from)) {
    const std::size_t w = out.rfind("Center of weight: ", end) + 18;
    report.centers.push_back(std::stod(out.substr(w, 20)));
    from = end + after_taxon.size();
  }
  const std::size_t list = out.rfind("\nList of All Tacsons: ");
  for (std::size_t t = 1; t <= report.centers.size(); t++) {
    const std::string heading = "\nTacson " + std::to_string(t) + ": \n";
    const std::size_t at = out.find(heading, list) + heading.size();
    const std::size_t end =
        std::min(out.find("\nTacson ", at), out.find("\nStopped ", at));
    report.taxa.push_back(test::entries(out.substr(at, end - at)));
  }
  const std::size_t stopped = out.find("Left without tacsons: \n", list);
  if (stopped != std::string::npos)
    report.left = test::entries(out.substr(stopped));
  return report;
}

// ---- The measures, worked out again ---------------------------------------

double mean_of(const std::vector<int>& values) {
  double sum = 0;
  for (const int v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

double squares_about_mean(const std::vector<int>& values) {
  const double mean = mean_of(values);
  double sum = 0;
  for (const int v : values) sum += (v - mean) * (v - mean);
  return sum;
}

// The least WSS into `groups` runs of the sorted values, by trying every
// place each run may end.
double least_wss(std::vector<int> values, std::size_t groups) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double none = std::numeric_limits<double>::infinity();
  std::vector<std::vector<double>> least(groups + 1,
                                         std::vector<double>(n + 1, none));
  least[0][0] = 0;
  for (std::size_t g = 1; g <= groups; g++)
    for (std::size_t i = 1; i <= n; i++)
      for (std::size_t j = g - 1; j < i; j++) {
        if (least[g - 1][j] == none) continue;
        const std::vector<int> run(values.begin() + j, values.begin() + i);
        least[g][i] =
            std::min(least[g][i], least[g - 1][j] + squares_about_mean(run));
      }
  return least[groups][n];
}

struct Worked {
  std::vector<int> sizes;
  int empty = 0, left = 0;
  double sum_distances = 0, wss = 0, best = 0;
  std::optional<double> silhouette, davies_bouldin;
};

Worked work_out(const Report& report) {
  Worked w;
  w.left = static_cast<int>(report.left.size());
  std::vector<std::vector<int>> taxa;
  std::vector<int> members;
  for (std::size_t t = 0; t < report.taxa.size(); t++) {
    const std::vector<int>& taxon = report.taxa[t];
    if (taxon.empty()) {
      w.empty++;
      continue;
    }
    taxa.push_back(taxon);
    w.sizes.push_back(static_cast<int>(taxon.size()));
    for (const int x : taxon) {
      w.sum_distances += std::fabs(x - report.centers[t]);
      members.push_back(x);
    }
    w.wss += squares_about_mean(taxon);
  }
  // Each element left is a group of one, its own center.
  for (const int x : report.left) {
    taxa.push_back({x});
    members.push_back(x);
  }
  const std::size_t k = taxa.size();
  if (k > 0) w.best = least_wss(members, k);
  if (k >= 2 && k + 1 <= members.size()) {
    double total = 0;
    for (std::size_t a = 0; a < k; a++)
      for (const int x : taxa[a]) {
        if (taxa[a].size() == 1) continue;
        const auto mean_distance = [&](const std::vector<int>& to) {
          double sum = 0;
          for (const int y : to) sum += std::abs(x - y);
          return sum;
        };
        const double own = mean_distance(taxa[a]) / (taxa[a].size() - 1);
        double nearest = std::numeric_limits<double>::infinity();
        for (std::size_t b = 0; b < k; b++)
          if (b != a)
            nearest =
                std::min(nearest, mean_distance(taxa[b]) /
                                      static_cast<double>(taxa[b].size()));
        if (std::max(own, nearest) > 0)
          total += (nearest - own) / std::max(own, nearest);
      }
    w.silhouette = total / static_cast<double>(members.size());
  }
  if (k >= 2) {
    std::vector<double> means, spreads;
    for (const std::vector<int>& taxon : taxa) {
      means.push_back(mean_of(taxon));
      double spread = 0;
      for (const int x : taxon) spread += std::fabs(x - means.back());
      spreads.push_back(spread / static_cast<double>(taxon.size()));
    }
    double total = 0;
    bool defined = true;
    for (std::size_t a = 0; a < k; a++) {
      double worst = 0;
      for (std::size_t b = 0; b < k; b++) {
        if (a == b) continue;
        const double apart = std::fabs(means[a] - means[b]);
        if (apart == 0) defined = false;
        if (apart > 0)
          worst = std::max(worst, (spreads[a] + spreads[b]) / apart);
      }
      total += worst;
    }
    if (defined) w.davies_bouldin = total / static_cast<double>(k);
  }
  return w;
}

// ---- How alike two runs group the elements --------------------------------

// Each element's group, in the order of the sample: the taxon that holds
// its value (equal values always go together), or for an element left a
// group of its own, numbered by first appearance.
std::vector<int> grouping_of(const Report& report,
                             const std::vector<int>& sample) {
  std::map<int, int> taxon_of_value;
  for (std::size_t t = 0; t < report.taxa.size(); t++)
    for (const int v : report.taxa[t]) taxon_of_value[v] = static_cast<int>(t);
  std::map<int, int> number;
  std::vector<int> grouping;
  int groups = 0;
  for (const int v : sample) {
    const auto found = taxon_of_value.find(v);
    if (found == taxon_of_value.end()) {
      grouping.push_back(groups++);
      continue;
    }
    const auto [at, fresh] = number.emplace(found->second, groups);
    if (fresh) groups++;
    grouping.push_back(at->second);
  }
  return grouping;
}

// The adjusted Rand index by its pair-counting formula; 1 for the same
// groups and 0 otherwise where it divides by zero.
double adjusted_rand(const std::vector<int>& a, const std::vector<int>& b) {
  const std::size_t n = a.size();
  double both = 0, in_a = 0, in_b = 0;
  for (std::size_t i = 0; i < n; i++)
    for (std::size_t j = i + 1; j < n; j++) {
      const bool x = a[i] == a[j];
      const bool y = b[i] == b[j];
      both += x && y;
      in_a += x;
      in_b += y;
    }
  const double pairs = n * (n - 1) / 2.0;
  const double chance = pairs > 0 ? in_a * in_b / pairs : 0;
  const double most = (in_a + in_b) / 2 - chance;
  if (most == 0) return both == in_a && both == in_b ? 1 : 0;
  return (both - chance) / most;
}

// ---- A comparison's own output --------------------------------------------

struct CsvRow {
  std::map<std::string, std::string> field;
  double figure(const std::string& name) const {
    return std::stod(field.at(name));
  }
};

std::vector<CsvRow> csv_rows(const std::string& text) {
  const std::vector<std::string> lines = lines_of(text);
  std::vector<CsvRow> rows;
  if (lines.empty()) return rows;
  const std::vector<std::string> header = fields_of(lines[0], ',');
  for (std::size_t i = 1; i < lines.size(); i++) {
    const std::vector<std::string> fields = fields_of(lines[i], ',');
    EXPECT_EQ(fields.size(), header.size()) << lines[i];
    CsvRow row;
    for (std::size_t f = 0; f < header.size() && f < fields.size(); f++)
      row.field[header[f]] = fields[f];
    rows.push_back(row);
  }
  return rows;
}

// The glyph of taxon t on a picture line, as the report's picture has it.
char glyph(int taxon) {
  if (taxon <= 9) return static_cast<char>('0' + taxon);
  if (taxon <= 35) return static_cast<char>('a' + taxon - 10);
  if (taxon <= 61) return static_cast<char>('A' + taxon - 36);
  return '+';
}

// The picture's line for label ("K=0.5"), with the column of value 1:
// with a cell per value, value v stands v - 1 columns to its right.
struct PictureLine {
  std::string text;
  std::size_t first_cell = 0;
};

PictureLine picture_line(const std::string& out, const std::string& label,
                         int range) {
  const std::vector<std::string> lines = lines_of(out);
  for (std::size_t i = 0; i < lines.size(); i++) {
    const std::size_t frame = lines[i].find("1 |");
    if (frame == std::string::npos || frame == 0 || lines[i][frame - 1] != ' ')
      continue;
    // A cell per value: "1 |", Range cells, "| Range".
    EXPECT_EQ(lines[i].size(),
              frame + 3 + range + 2 + std::to_string(range).size())
        << lines[i];
    for (std::size_t j = i + 1; j < lines.size(); j++)
      if (lines[j].rfind(label + " ", 0) == 0) return {lines[j], frame + 3};
  }
  ADD_FAILURE() << "no picture line for " << label;
  return {};
}

// ---- Every row is its --batch run -----------------------------------------

struct RowCase {
  const char* name;
  std::string data;               // a file's numbers, or a drawn sample
  std::vector<std::string> args;  // the sample's and the seed
  std::string option;             // --compare or --compare-radius
  std::vector<std::string> choices;
  std::vector<std::string> fixed;  // --radius R or --coefficient K, or none
  // Each choice as it ran, where it was spelt otherwise: what the picture,
  // the table and the CSV name it by.
  std::vector<std::string> ran = {};
};

class Rows : public Comparing, public ::testing::WithParamInterface<RowCase> {};

// Each row's tacsons, one by one, are the batch run's: their sizes in the
// order formed, the empty ones and the elements left; and in the picture,
// where each value has a column of its own, each value's mark is that of
// the batch run's tacson that took it.
TEST_P(Rows, AreTheRunsThatBatchMakes) {
  const RowCase& c = GetParam();
  std::vector<std::string> sample = c.args;
  if (!c.data.empty())
    sample.insert(sample.end(), {"--data", file("set.txt", c.data)});
  std::string list;
  for (const std::string& choice : c.choices)
    list += (list.empty() ? "" : ",") + choice;
  const std::string csv = folder_ + "/table.csv";
  std::vector<std::string> args = sample;
  args.insert(args.end(), {c.option, list, "--csv", csv});
  args.insert(args.end(), c.fixed.begin(), c.fixed.end());
  const test::Result compared = test::run_forel("", args);
  ASSERT_TRUE(test::exited_with(compared, 0)) << compared.err;
  const std::vector<CsvRow> rows = csv_rows(read(csv));
  ASSERT_EQ(rows.size(), c.choices.size());
  const int range =
      std::stoi(compared.out.substr(compared.out.find("Range=1--") + 9));

  for (std::size_t i = 0; i < c.choices.size(); i++) {
    const std::string& ran = c.ran.empty() ? c.choices[i] : c.ran.at(i);
    std::vector<std::string> batch = sample;
    batch.insert(
        batch.end(),
        {"--batch", c.option == "--compare" ? "--coefficient" : "--radius",
         c.choices[i]});
    batch.insert(batch.end(), c.fixed.begin(), c.fixed.end());
    const test::Result run = test::run_forel("", batch);
    ASSERT_TRUE(test::exited_with(run, 0)) << run.err;
    const Report report = report_of(run.out);
    const Worked worked = work_out(report);
    std::string sizes;
    for (const int size : worked.sizes)
      sizes += (sizes.empty() ? "" : " ") + std::to_string(size);
    const CsvRow& row = rows[i];
    EXPECT_EQ(row.field.at(c.option == "--compare" ? "coefficient" : "radius"),
              ran);
    EXPECT_EQ(row.field.at("sizes"), sizes) << c.choices[i];
    EXPECT_EQ(row.field.at("empty"), std::to_string(worked.empty));
    EXPECT_EQ(row.field.at("left"), std::to_string(worked.left));

    const PictureLine line = picture_line(
        compared.out, (c.option == "--compare" ? "K=" : "R=") + ran, range);
    // Its row of the table, or its block where a row does not fit.
    EXPECT_TRUE(compared.out.find("\n" + ran + " ") != std::string::npos ||
                compared.out.find("=" + ran + ": ") != std::string::npos)
        << ran;
    const auto mark_of = [&](int value) {
      const std::size_t at = line.first_cell + value - 1;
      return at < line.text.size() ? line.text[at] : ' ';
    };
    for (std::size_t t = 0; t < report.taxa.size(); t++)
      for (const int value : report.taxa[t])
        EXPECT_EQ(mark_of(value), glyph(static_cast<int>(t) + 1))
            << c.choices[i] << ": " << value << " in tacson " << t + 1;
    for (const int value : report.left)
      EXPECT_EQ(mark_of(value), '-') << c.choices[i] << ": " << value;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, Rows,
    ::testing::Values(
        RowCase{"DataByCoefficients",
                "3 4 5 6 30 31 33 34 35 52 53 54 58 60\n",
                {"--seed", "7"},
                "--compare",
                {"0.3", "0.50", ".7", "0.9", "1.0"},
                {},
                {"0.3", "0.5", "0.7", "0.9", "1"}},
        RowCase{"DataByCoefficientsFromARadius",
                "3 4 5 6 30 31 33 34 35 52 53 54 58 60\n",
                {"--seed", "11"},
                "--compare",
                {"0.6", "0.9"},
                {"--radius", "12"}},
        RowCase{"DataByFixedRadii",
                "3 4 5 6 30 31 33 34 35 52 53 54 58 60\n",
                {"--seed", "3"},
                "--compare-radius",
                {"1", "2", "0x5", "010", "40"},
                {},
                {"1", "2", "5", "8", "40"}},
        RowCase{"DataByShrinkingRadii",
                "3 4 5 6 30 31 33 34 35 52 53 54 58 60\n",
                {"--seed", "3"},
                "--compare-radius",
                {"5", "20"},
                {"--coefficient", "0.8"}},
        // Empty tacsons, then the table full with elements left.
        RowCase{"DataThatFillsTheTable",
                "1 1 1 1 1 1 1 1 1 1 1 1 2\n",
                {"--seed", "2"},
                "--compare",
                {"1", "0.5"},
                {}},
        RowCase{"DrawnByCoefficients",
                "",
                {"--count", "60", "--range", "60", "--seed", "12"},
                "--compare",
                {"0.2", "0.5", "0.8", "1"},
                {}},
        RowCase{"DrawnByRadii",
                "",
                {"--seed", "4", "--count", "100", "--range", "0x3c"},
                "--compare-radius",
                {"1", "3", "9", "30"},
                {}},
        RowCase{"DrawnByShrinkingRadii",
                "",
                {"--count", "30", "--range", "50", "--seed", "9"},
                "--compare-radius",
                {"4", "25"},
                {"--coefficient", "0.5"}},
        RowCase{"DrawnFromAStartSeed",
                "",
                {"--count", "40", "--range", "60", "--seed", "9",
                 "--start-seed", "31"},
                "--compare",
                {"0.5", "0.9"},
                {}},
        RowCase{"DataFromAStartSeed",
                "3 4 5 6 30 31 33 34 35 52 53 54 58 60\n",
                {"--seed", "3", "--start-seed", "8"},
                "--compare-radius",
                {"5", "20"},
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The measures and the stability, worked out again ---------------------

struct SetCase {
  const char* set;
  std::string option;
  std::vector<std::string> choices;
};

class ShippedSets : public Comparing,
                    public ::testing::WithParamInterface<SetCase> {};

// tolerance: besides the CSV's six decimals.
void expect_figure(const CsvRow& row, const std::string& name,
                   std::optional<double> worked, const std::string& choice,
                   double tolerance = 0) {
  const std::string& field = row.field.at(name);
  if (!worked) {
    EXPECT_EQ(field, "") << name << " for " << choice;
    return;
  }
  ASSERT_NE(field, "") << name << " for " << choice;
  EXPECT_NEAR(row.figure(name), *worked,
              tolerance + 1e-6 + 1e-9 * std::fabs(*worked))
      << name << " for " << choice;
}

// Each shipped set's measures, from the --batch report of each row's run.
TEST_P(ShippedSets, MeasureWhatTheBatchReportsShow) {
  const SetCase& c = GetParam();
  const std::string data = std::string(FOREL_SOURCE "/data/") + c.set;
  std::string list;
  for (const std::string& choice : c.choices)
    list += (list.empty() ? "" : ",") + choice;
  const std::string csv = folder_ + "/table.csv";
  const test::Result compared = test::run_forel(
      "", {"--data", data, "--seed", "5", c.option, list, "--csv", csv});
  ASSERT_TRUE(test::exited_with(compared, 0)) << compared.err;
  const std::vector<CsvRow> rows = csv_rows(read(csv));
  ASSERT_EQ(rows.size(), c.choices.size());
  for (std::size_t i = 0; i < c.choices.size(); i++) {
    const test::Result run = test::run_forel(
        "",
        {"--data", data, "--seed", "5", "--batch",
         c.option == "--compare" ? "--coefficient" : "--radius", c.choices[i]});
    const Worked w = work_out(report_of(run.out));
    const CsvRow& row = rows[i];
    EXPECT_EQ(row.field.at("tacsons"), std::to_string(w.sizes.size()));
    EXPECT_EQ(row.field.at("seed"), "5");
    // The centers as the report prints them, to six decimals.
    int members = 0;
    for (const int size : w.sizes) members += size;
    expect_figure(row, "sum_distances", w.sum_distances, c.choices[i],
                  5e-7 * members);
    expect_figure(row, "wss", w.wss, c.choices[i]);
    expect_figure(row, "best_wss", w.best, c.choices[i]);
    expect_figure(row, "silhouette", w.silhouette, c.choices[i]);
    expect_figure(row, "davies_bouldin", w.davies_bouldin, c.choices[i]);
  }
}

// A set's case named by its file, with no extension and no dash.
std::string set_name(const ::testing::TestParamInfo<SetCase>& info) {
  std::string name = info.param.set;
  name = name.substr(0, name.find('.'));
  std::erase(name, '-');
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ShippedSets,
    ::testing::Values(
        SetCase{"three-groups.txt", "--compare", {"0.5", "0.7", "0.9", "1"}},
        SetCase{"close-pair.txt", "--compare", {"0.5", "0.8", "0.95"}},
        SetCase{"outliers.txt", "--compare", {"0.3", "0.5", "0.9"}},
        SetCase{"even-spread.txt", "--compare", {"0.5", "0.9", "1"}},
        SetCase{"marks.txt", "--compare-radius", {"5", "10", "15", "20"}}),
    set_name);

// ---- In the plane ----------------------------------------------------------

struct XY {
  double x, y;
};
double apart(XY a, XY b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A plane run's report: each taxon's points and last center of weight, in
// the order formed, and the points left.
struct PlaneReport {
  std::vector<std::vector<XY>> taxa;
  std::vector<XY> centers;
  std::vector<XY> left;
};

std::vector<XY> points_in(const std::string& text) {
  static const std::regex entry(R"(\d+=\((\d+),(\d+)\))");
  std::vector<XY> points;
  for (std::sregex_iterator m(text.begin(), text.end(), entry), end; m != end;
       ++m)
    points.push_back({std::stod((*m)[1]), std::stod((*m)[2])});
  return points;
}

PlaneReport plane_report_of(const std::string& out) {
  PlaneReport report;
  const std::string after_taxon = "Data that left without tacsons: ";
  for (std::size_t end = out.find(after_taxon); end != std::string::npos;
       end = out.find(after_taxon, end + 1)) {
    const std::size_t w = out.rfind("Center of weight: (", end) + 19;
    const std::size_t comma = out.find(',', w);
    report.centers.push_back({std::stod(out.substr(w, comma - w)),
                              std::stod(out.substr(comma + 1, 20))});
  }
  const std::size_t list = out.rfind("\nList of All Tacsons: ");
  for (std::size_t t = 1; t <= report.centers.size(); t++) {
    const std::string heading = "\nTacson " + std::to_string(t) + ": \n";
    const std::size_t at = out.find(heading, list) + heading.size();
    const std::size_t end =
        std::min(out.find("\nTacson ", at), out.find("\nStopped ", at));
    report.taxa.push_back(points_in(out.substr(at, end - at)));
  }
  const std::size_t stopped = out.find("Left without tacsons: \n", list);
  if (stopped != std::string::npos)
    report.left = points_in(out.substr(stopped));
  return report;
}

XY mean_of(const std::vector<XY>& points) {
  XY sum{0, 0};
  for (const XY p : points) sum = {sum.x + p.x, sum.y + p.y};
  const double n = static_cast<double>(points.size());
  return {sum.x / n, sum.y / n};
}

// The measures by their textbook formulas, distances Euclidean, each
// point left a group of one.
Worked work_out(const PlaneReport& report) {
  Worked w;
  w.left = static_cast<int>(report.left.size());
  std::vector<std::vector<XY>> groups;
  for (std::size_t t = 0; t < report.taxa.size(); t++) {
    if (report.taxa[t].empty()) continue;
    groups.push_back(report.taxa[t]);
    w.sizes.push_back(static_cast<int>(report.taxa[t].size()));
    const XY mean = mean_of(report.taxa[t]);
    for (const XY p : report.taxa[t]) {
      w.sum_distances += apart(p, report.centers[t]);
      w.wss += std::pow(apart(p, mean), 2);
    }
  }
  std::size_t points = 0;
  for (const XY p : report.left) groups.push_back({p});
  for (const auto& g : groups) points += g.size();
  const std::size_t k = groups.size();
  if (k >= 2 && k + 1 <= points) {
    double total = 0;
    for (std::size_t a = 0; a < k; a++) {
      if (groups[a].size() == 1) continue;
      for (const XY p : groups[a]) {
        const auto mean_to = [&](const std::vector<XY>& to) {
          double sum = 0;
          for (const XY q : to) sum += apart(p, q);
          return sum;
        };
        const double own = mean_to(groups[a]) / (groups[a].size() - 1);
        double nearest = std::numeric_limits<double>::infinity();
        for (std::size_t b = 0; b < k; b++)
          if (b != a)
            nearest = std::min(nearest, mean_to(groups[b]) / groups[b].size());
        if (std::max(own, nearest) > 0)
          total += (nearest - own) / std::max(own, nearest);
      }
    }
    w.silhouette = total / static_cast<double>(points);
  }
  if (k >= 2) {
    std::vector<XY> means;
    std::vector<double> spreads;
    for (const auto& g : groups) {
      means.push_back(mean_of(g));
      double spread = 0;
      for (const XY p : g) spread += apart(p, means.back());
      spreads.push_back(spread / static_cast<double>(g.size()));
    }
    double total = 0;
    bool defined = true;
    for (std::size_t a = 0; a < k; a++) {
      double worst = 0;
      for (std::size_t b = 0; b < k; b++) {
        if (a == b) continue;
        const double d = apart(means[a], means[b]);
        if (d == 0) defined = false;
        if (d > 0) worst = std::max(worst, (spreads[a] + spreads[b]) / d);
      }
      total += worst;
    }
    if (defined) w.davies_bouldin = total / static_cast<double>(k);
  }
  return w;
}

class PlaneSets : public Comparing,
                  public ::testing::WithParamInterface<SetCase> {};

std::vector<std::vector<std::string>> table_rows(const std::string& out);

// Each row of a plane comparison is the plane's --batch run of its choice,
// measured with Euclidean distances; its best is unknown, so the CSV's
// field is empty and the table's "-".
TEST_P(PlaneSets, MeasureWhatTheBatchReportsShow) {
  const SetCase& c = GetParam();
  const std::string data = std::string(FOREL_SOURCE "/data/") + c.set;
  std::string list;
  for (const std::string& choice : c.choices)
    list += (list.empty() ? "" : ",") + choice;
  const std::string csv = folder_ + "/table.csv";
  const test::Result compared = test::run_forel(
      "",
      {"--plane", "--data", data, "--seed", "5", c.option, list, "--csv", csv});
  ASSERT_TRUE(test::exited_with(compared, 0)) << compared.err;
  const std::vector<CsvRow> rows = csv_rows(read(csv));
  ASSERT_EQ(rows.size(), c.choices.size());
  const std::vector<std::vector<std::string>> shown = table_rows(compared.out);
  ASSERT_EQ(shown.size(), c.choices.size()) << compared.out;
  for (std::size_t i = 0; i < c.choices.size(); i++) {
    const test::Result run = test::run_forel(
        "",
        {"--plane", "--data", data, "--seed", "5", "--batch",
         c.option == "--compare" ? "--coefficient" : "--radius", c.choices[i]});
    const Worked w = work_out(plane_report_of(run.out));
    const CsvRow& row = rows[i];
    EXPECT_EQ(row.field.at("tacsons"), std::to_string(w.sizes.size()));
    EXPECT_EQ(row.field.at("left"), std::to_string(w.left));
    int members = 0;
    for (const int size : w.sizes) members += size;
    expect_figure(row, "sum_distances", w.sum_distances, c.choices[i],
                  1e-6 * members);
    expect_figure(row, "wss", w.wss, c.choices[i]);
    expect_figure(row, "best_wss", std::nullopt, c.choices[i]);
    expect_figure(row, "silhouette", w.silhouette, c.choices[i]);
    expect_figure(row, "davies_bouldin", w.davies_bouldin, c.choices[i]);
    EXPECT_EQ(shown[i][5], "-") << c.choices[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, PlaneSets,
    ::testing::Values(SetCase{"plane-three-groups.txt",
                              "--compare",
                              {"0.3", "0.5", "0.7", "0.9", "1"}},
                      SetCase{"plane-close-pair.txt",
                              "--compare-radius",
                              {"3", "6", "10", "20", "40"}}),
    set_name);

// A comparison of a sample: its options, and the choices compared.
struct ComparedCase {
  const char* name;
  std::vector<std::string> sample;  // DATA: the shipped set of marks
  std::string option, choices;
};

// same and ARI, from the runs of start seeds 1 to 200 made by hand: for a
// file, the run of start seed s is the run of --seed s; a drawn sample
// keeps its elements, which a file of them gives, and takes only the
// starts from s (with a radius given, the Range plays no part), as the run
// of --start-seed s does.

class Stability : public Comparing,
                  public ::testing::WithParamInterface<ComparedCase> {};

TEST_P(Stability, IsWhatTheRunsOfEveryStartSeedGive) {
  const ComparedCase& c = GetParam();
  std::vector<std::string> args = with_marks(c.sample);
  const std::string csv = folder_ + "/table.csv";
  args.insert(args.end(), {c.option, c.choices, "--csv", csv});
  const test::Result compared = test::run_forel("", args);
  ASSERT_TRUE(test::exited_with(compared, 0)) << compared.err;
  const std::vector<CsvRow> rows = csv_rows(read(csv));
  ASSERT_EQ(rows.size(), 1u);

  // The sample, in its order, from the row's own --batch run.
  std::vector<std::string> own = with_marks(c.sample);
  const std::string as = c.option == "--compare" ? "--coefficient" : "--radius";
  own.insert(own.end(), {"--batch", as, c.choices});
  const test::Result row_run = test::run_forel("", own);
  const std::size_t listing = row_run.out.find("Data printing... \n");
  const std::vector<int> sample = test::entries(row_run.out.substr(
      listing, row_run.out.find("\nComplite", listing) - listing));
  std::string values;
  for (const int v : sample) values += std::to_string(v) + "\n";
  const std::string set = file("sample.txt", values);
  const std::vector<int> grouping = grouping_of(report_of(row_run.out), sample);

  const bool drawn =
      std::find(c.sample.begin(), c.sample.end(), "DATA") == c.sample.end();
  int same = 0;
  double ari = 0;
  for (int s = 1; s <= 200; s++) {
    const test::Result run = test::run_forel(
        "",
        {"--batch", "--data", set, "--seed", std::to_string(s), as, c.choices});
    ASSERT_TRUE(test::exited_with(run, 0));
    const std::vector<int> other = grouping_of(report_of(run.out), sample);
    if (drawn) {  // the same as the run of --start-seed s
      std::vector<std::string> replay = c.sample;
      replay.insert(replay.end(), {"--batch", "--start-seed", std::to_string(s),
                                   as, c.choices});
      EXPECT_EQ(grouping_of(report_of(test::run_forel("", replay).out), sample),
                other)
          << "start seed " << s;
    }
    same += other == grouping;
    ari += adjusted_rand(other, grouping);
  }
  EXPECT_EQ(rows[0].field.at("seeds"), "200");
  EXPECT_EQ(rows[0].field.at("same"), std::to_string(same));
  EXPECT_NEAR(rows[0].figure("mean_ari"), ari / 200, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Stability,
    ::testing::Values(ComparedCase{"AFile",
                                   {"--data", "DATA", "--seed", "5"},
                                   "--compare-radius",
                                   "20"},
                      ComparedCase{"AFileByACoefficient",
                                   {"--data", "DATA", "--seed", "1"},
                                   "--compare",
                                   "0.9"},
                      ComparedCase{
                          "ADrawnSample",
                          {"--count", "40", "--range", "300", "--seed", "6"},
                          "--compare-radius",
                          "40"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The output -----------------------------------------------------------

const std::vector<std::string> three_groups = {
    "--data",    FOREL_SOURCE "/data/three-groups.txt",
    "--compare", "0.5,0.7,0.9,1",
    "--seed",    "7"};

std::vector<std::string> with(std::vector<std::string> args,
                              const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Every "\n-- ..." line out.
std::string without_explanations(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); i++) {
    if (text.compare(i, 4, "\n-- ") == 0) {
      i = text.find('\n', i + 1) - 1;
      continue;
    }
    plain += text[i];
  }
  return plain;
}

// One report, whatever the input holds, ending its last line, no line
// wider than a pipe's 80 columns; --batch and --plot change nothing.
TEST(Compared, IsOneReportInAPipe) {
  const test::Result r = test::run_forel("5\n9\nkk0.5\n", three_groups);
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_EQ(r.out.find_first_of("\f\x1b"), std::string::npos);
  for (const std::string& line : lines_of(r.out)) EXPECT_LE(line.size(), 80u);
  // The heading, whose lines break between words where the path is long.
  std::string heading = r.out.substr(0, r.out.find("\n\n"));
  std::replace(heading.begin(), heading.end(), '\n', ' ');
  EXPECT_EQ(heading, "Data from " FOREL_SOURCE
                     "/data/three-groups.txt: N=18; Range=1--91; --seed 7");
  for (const auto& more : {std::vector<std::string>{"--batch"},
                           std::vector<std::string>{"--plot", "--batch"}})
    EXPECT_EQ(test::run_forel("", with(three_groups, more)).out, r.out);
}

TEST(Compared, ColourOnlyAddsCodesAndExplanationsOnlyLines) {
  const std::string plain = test::run_forel("", three_groups).out;
  const test::Result coloured =
      test::run_forel("", with(three_groups, {"--color=always"}));
  EXPECT_NE(coloured.out, plain);
  EXPECT_EQ(test::without_sgr(coloured.out), plain);
  const test::Result explained =
      test::run_forel("", with(three_groups, {"--explain"}));
  EXPECT_NE(explained.out, plain);
  EXPECT_EQ(without_explanations(explained.out), plain);
  EXPECT_NE(explained.out.find("\n-- same is the share of the 200 start seeds"),
            std::string::npos);
}

// ---- The commoner results, made again ----------------------------------

// A --batch report's result as an "instead" line names it: "2 tacsons,
// 14 8 +1 left".
std::string result_of(const Report& report) {
  const Worked w = work_out(report);
  std::string text = std::to_string(w.sizes.size()) +
                     (w.sizes.size() == 1 ? " tacson" : " tacsons");
  std::string sizes;
  for (const int size : w.sizes) sizes += " " + std::to_string(size);
  if (w.empty > 0) sizes += " +" + std::to_string(w.empty) + " empty";
  if (w.left > 0) sizes += " +" + std::to_string(w.left) + " left";
  return sizes.empty() ? text : text + "," + sizes;
}

class Instead : public Comparing,
                public ::testing::WithParamInterface<ComparedCase> {};

// Every "instead" line, its wrapped lines joined, names a start seed whose
// --batch run on the same sample gives what the line says it gives.
TEST_P(Instead, EachLineIsTheRunOfItsStartSeed) {
  const ComparedCase& c = GetParam();
  const std::vector<std::string> sample = with_marks(c.sample);
  std::vector<std::string> args = sample;
  args.insert(args.end(), {c.option, c.choices});
  const test::Result compared = test::run_forel("", args);
  ASSERT_TRUE(test::exited_with(compared, 0)) << compared.err;
  std::string joined;
  for (const std::string& line : lines_of(compared.out))
    joined += line.rfind("  ", 0) == 0 ? line.substr(1) : "\n" + line;
  const std::regex instead(
      "\n([KR])=(\\S+): \\d+% of the seeds give (.*) instead; the first is "
      "--start-seed (\\d+)");
  const std::string as = c.option == "--compare" ? "--coefficient" : "--radius";
  int lines = 0;
  for (std::sregex_iterator m(joined.begin(), joined.end(), instead), end;
       m != end; ++m, lines++) {
    const std::string choice = (*m)[2], says = (*m)[3], seed = (*m)[4];
    std::vector<std::string> own = sample;
    own.insert(own.end(), {"--batch", as, choice});
    std::vector<std::string> replay = own;
    replay.insert(replay.end(), {"--start-seed", seed});
    const test::Result run = test::run_forel("", replay);
    ASSERT_TRUE(test::exited_with(run, 0)) << run.err;
    const Report report = report_of(run.out);
    if (says != "other tacsons of these sizes") {
      EXPECT_EQ(result_of(report), says) << (*m)[0];
      continue;
    }
    const Report row = report_of(test::run_forel("", own).out);
    EXPECT_EQ(result_of(report), result_of(row)) << (*m)[0];
    EXPECT_NE(report.taxa, row.taxa) << (*m)[0];
  }
  EXPECT_GT(lines, 0) << compared.out;
}

INSTANTIATE_TEST_SUITE_P(
    Comparisons, Instead,
    ::testing::Values(
        ComparedCase{"AFile",
                     {"--data", "DATA", "--seed", "7"},
                     "--compare-radius",
                     "5,8,10,12,14,20"},
        ComparedCase{"AFileByCoefficients",
                     {"--data", "DATA", "--seed", "2"},
                     "--compare",
                     "0.3,0.4,0.5,0.6"},
        // K=0.9: other tacsons of the row's own sizes.
        ComparedCase{
            "AFileWithOtherTacsonsOfTheSameSizes",
            {"--data", FOREL_SOURCE "/data/three-groups.txt", "--seed", "5"},
            "--compare",
            "0.3,0.5,0.9,1"},
        ComparedCase{"ADrawnSample",
                     {"--count", "40", "--range", "300", "--seed", "6"},
                     "--compare-radius",
                     "20,40,80"},
        ComparedCase{"ADrawnSampleByCoefficients",
                     {"--count", "60", "--range", "100", "--seed", "12"},
                     "--compare",
                     "0.3,0.5,0.8,1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without --seed the clock gives one, which the heading names: given
// again, it makes the same report.
TEST(Compared, NamesTheSeedItTookFromTheClock) {
  const std::vector<std::string> sample = {
      "--count", "30", "--range", "200", "--compare-radius", "10,40"};
  const test::Result r = test::run_forel("", sample);
  ASSERT_TRUE(test::exited_with(r, 0));
  const std::string named = "; --seed ";
  const std::size_t at = r.out.find(named);
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string seed =
      r.out.substr(at + named.size(), r.out.find('\n') - at - named.size());
  EXPECT_EQ(test::run_forel("", with(sample, {"--seed", seed})).out, r.out);
}

// ---- The table as CSV -----------------------------------------------------

// The table's rows (its header aside), each as the choice, the tacsons,
// the sizes and the seven figures; or the same from its blocks, where a
// row does not fit.
std::vector<std::vector<std::string>> table_rows(const std::string& out) {
  const std::vector<std::string> lines = lines_of(out);
  std::vector<std::vector<std::string>> rows;
  const auto header = std::find_if(lines.begin(), lines.end(), [](auto& l) {
    return l.find("  tacsons  sizes  ") != std::string::npos;
  });
  if (header != lines.end()) {
    for (auto line = header + 1; line < lines.end() && !line->empty(); line++) {
      std::vector<std::string> words;
      std::istringstream stream(*line);
      for (std::string word; stream >> word;) words.push_back(word);
      // choice, tacsons, the sizes' words, then seven figures.
      std::vector<std::string> row(words.begin(), words.begin() + 2);
      std::string sizes;
      for (auto w = words.begin() + 2; w < words.end() - 7; w++)
        sizes += (sizes.empty() ? "" : " ") + *w;
      row.push_back(sizes);
      row.insert(row.end(), words.end() - 7, words.end());
      rows.push_back(row);
    }
    return rows;
  }
  // "R=5: 5 tacsons, 5 3 +1 left", then name=value pairs, as many on a
  // line as fit, the lines after the first indented.
  std::vector<std::vector<std::string>> words;
  bool in_block = false;
  for (const std::string& line : lines) {
    if (std::regex_search(line, std::regex("^[KR]=\\S+: \\d+ tacsons?")))
      words.emplace_back();
    else if (!in_block || line.rfind("  ", 0) != 0) {
      in_block = false;
      continue;
    }
    in_block = true;
    std::istringstream stream(line);
    for (std::string word; stream >> word;) words.back().push_back(word);
  }
  for (const std::vector<std::string>& block : words) {
    // The choice, the count, "tacsons,", the sizes, then the pairs.
    std::vector<std::string> row = {block[0].substr(2, block[0].size() - 3),
                                    block[1], ""};
    for (std::size_t w = 3; w < block.size(); w++) {
      const std::string& word = block[w];
      if (word.find('=') == std::string::npos)
        row[2] += (row[2].empty() ? "" : " ") + word;
      else
        row.push_back(word.substr(word.find('=') + 1));
    }
    rows.push_back(row);
  }
  return rows;
}

// The CSV's figure to the table's decimals: within half its last place.
void expect_shown(const std::string& shown, const std::string& full,
                  double place, const std::string& what) {
  if (full.empty()) {
    EXPECT_EQ(shown, "-") << what;
    return;
  }
  EXPECT_NEAR(std::stod(shown), std::stod(full), place / 2 + 1e-9) << what;
}

TEST_F(Comparing, TheCsvHoldsTheTable) {
  for (const auto& args :
       {three_groups,
        std::vector<std::string>{"--data", FOREL_SOURCE "/data/marks.txt",
                                 "--compare-radius", "5,10,20", "--seed", "5",
                                 "--coefficient", "0.9"},
        std::vector<std::string>{"--count", "20", "--range", "50", "--seed",
                                 "2", "--compare", "0.3,1"}}) {
    const std::string csv = folder_ + "/table.csv";
    const test::Result r = test::run_forel("", with(args, {"--csv", csv}));
    ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
    const std::string text = read(csv);
    const bool radii = args[2] == "--compare-radius";
    EXPECT_EQ(lines_of(text)[0],
              std::string(radii ? "radius" : "coefficient") +
                  ",seed,tacsons,sizes,empty,left,sum_distances,wss,best_wss,"
                  "silhouette,davies_bouldin,same,seeds,mean_ari");
    const std::vector<CsvRow> csv_rows_read = csv_rows(text);
    const std::vector<std::vector<std::string>> table = table_rows(r.out);
    ASSERT_EQ(table.size(), csv_rows_read.size());
    for (std::size_t i = 0; i < table.size(); i++) {
      const auto& shown = table[i];
      const auto& f = csv_rows_read[i].field;
      EXPECT_EQ(shown[0], f.at(radii ? "radius" : "coefficient"));
      EXPECT_EQ(f.at("seed"),
                args[std::find(args.begin(), args.end(), "--seed") -
                     args.begin() + 1]);
      EXPECT_EQ(shown[1], f.at("tacsons"));
      std::string sizes = f.at("sizes");
      if (f.at("empty") != "0")
        sizes += (sizes.empty() ? "+" : " +") + f.at("empty") + " empty";
      if (f.at("left") != "0")
        sizes += (sizes.empty() ? "+" : " +") + f.at("left") + " left";
      EXPECT_EQ(shown[2], sizes);
      expect_shown(shown[3], f.at("sum_distances"), 0.1, "sum|x-c|");
      expect_shown(shown[4], f.at("wss"), 0.1, "WSS");
      expect_shown(shown[5], f.at("best_wss"), 0.1, "best");
      expect_shown(shown[6], f.at("silhouette"), 0.01, "silh.");
      expect_shown(shown[7], f.at("davies_bouldin"), 0.01, "DB");
      EXPECT_EQ(f.at("seeds"), "200");
      const double share = std::stod(f.at("same")) / 2;  // of 200, in %
      EXPECT_NEAR(std::stod(shown[8]), share, 0.5 + 1e-9) << "same";
      EXPECT_EQ(shown[8].back(), '%');
      expect_shown(shown[9], f.at("mean_ari"), 0.01, "ARI");
    }
  }
}

// The CSV is written only once the whole report is out: a report that
// cannot be written leaves the old file as it was, and nothing beside it.
TEST_F(Comparing, AReportThatCannotBeWrittenLeavesTheOldFile) {
  const std::string csv = file("table.csv", "old\n");
  test::Launch launch;
  launch.args = with(three_groups, {"--csv", csv});
  launch.stdout_path = "/dev/full";
  const test::Result r = test::run_forel(launch);
  EXPECT_TRUE(test::exited_with(r, 1));
  EXPECT_EQ(r.err, "forel: write error: No space left on device\n");
  EXPECT_EQ(read(csv), "old\n");
  EXPECT_EQ(
      std::system(("test \"$(ls -A '" + folder_ + "')\" = table.csv").c_str()),
      0);
}

// A file that cannot be made fails before anything is run or shown.
TEST_F(Comparing, AFileThatCannotBeWrittenFailsAtOnce) {
  const std::string csv = folder_ + "/none/table.csv";
  const test::Result r =
      test::run_forel("", with(three_groups, {"--csv", csv}));
  EXPECT_TRUE(test::exited_with(r, 2));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "forel: " + csv + ": No such file or directory\n");
}

}  // namespace
