// An experiment of one's own, through the built program: questions
// answered on the command line, a radius given, a run straight through,
// and the partition written for a spreadsheet.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "scratch.h"
#include "text.h"

namespace {

using Experiment = test::ScratchFolder;

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir))
      if (std::string(entry->d_name) != "." &&
          std::string(entry->d_name) != "..")
        names.push_back(entry->d_name);
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// ---- Answers -------------------------------------------------------------

// The typed run with each answer written after its prompt, as the screen
// shows it once the answer is typed.
std::string with_answers(std::string typed, const std::string& count,
                         const std::string& range, const std::string& kof) {
  const auto insert = [&](const std::string& prompt, const std::string& v) {
    if (v.empty()) return;
    const std::size_t at = typed.find(prompt);
    ASSERT_NE(at, std::string::npos) << prompt;
    typed.insert(at + prompt.size(), v + "\n");
  };
  insert("\nNumber of elements: ", count);
  insert("\nRange 1... ", range);
  insert("\nTakson koeficient = ", kof);
  // What to type is said only where it is typed.
  const std::string what_to_type =
      "\n-- Type the coefficient, a number such as 0.9 written with a point, "
      "then Enter.";
  if (!kof.empty() && typed.find(what_to_type) != std::string::npos)
    typed.erase(typed.find(what_to_type), what_to_type.size());
  return typed;
}

struct AnswerCase {
  const char* name;
  std::vector<std::string> args;  // besides the answers; DATA: a file
  std::string count, range, kof;  // given; empty: typed
};

class Answers : public Experiment,
                public ::testing::WithParamInterface<AnswerCase> {};

// A given answer gives the run the typed one gives, but for the answer
// shown after its prompt.
TEST_P(Answers, GiveTheRunThatTypingGives) {
  const AnswerCase& c = GetParam();
  std::vector<std::string> args = c.args;
  bool data = false;
  for (std::string& arg : args)
    if (arg == "DATA") {
      arg = file("set.txt", "3 4 5 30 31 32 33 60\n");
      data = true;
    }
  const std::string count = c.count.empty() ? "17" : c.count;
  const std::string range = c.range.empty() ? "60" : c.range;
  const std::string kof = c.kof.empty() ? "0.5" : c.kof;
  const std::string typed =
      (data ? "" : count + "\n" + range + "\n") + "kk" + kof + "\n";
  const test::Result reference = test::run_forel(typed, args);
  ASSERT_TRUE(test::exited_with(reference, 0));

  std::string input = data ? ""
                           : (c.count.empty() ? count + "\n" : "") +
                                 (c.range.empty() ? range + "\n" : "");
  input += "kk";
  if (c.kof.empty()) input += kof + "\n";
  if (!c.count.empty()) args.insert(args.end(), {"--count", c.count});
  if (!c.range.empty()) args.push_back("--range=" + c.range);
  if (!c.kof.empty()) args.insert(args.end(), {"--coefficient", c.kof});
  const test::Result given = test::run_forel(input, args);
  ASSERT_TRUE(test::exited_with(given, 0)) << given.err;
  EXPECT_EQ(given.out, with_answers(reference.out, c.count, c.range, c.kof));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Answers,
    ::testing::Values(
        AnswerCase{"AllThree", {"--seed", "4"}, "17", "60", "0.5"},
        AnswerCase{"TheCountAlone", {"--seed", "4"}, "17", "", ""},
        AnswerCase{"TheRangeAlone", {"--seed", "4"}, "", "60", ""},
        AnswerCase{"TheCoefficientAlone", {"--seed", "4"}, "", "", ".5"},
        // Read as typed: 010 is octal, 8; 0x3c is 60; a sign may lead.
        AnswerCase{"AnOctalCount", {"--seed", "4"}, "010", "", ""},
        AnswerCase{"AHexRange", {"--seed", "4"}, "", "0x3c", ""},
        AnswerCase{"ASignedCount", {"--seed", "4"}, "+17", "", ""},
        AnswerCase{"WithPlotAndExplain",
                   {"--seed", "9", "--plot", "--explain"},
                   "17",
                   "60",
                   "0.5"},
        AnswerCase{"WithData", {"--data", "DATA", "--seed", "2"}, "", "", "1"},
        AnswerCase{"WithDataPlotAndExplain",
                   {"--data", "DATA", "--seed", "2", "--plot", "--explain"},
                   "",
                   "",
                   "0.5"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Straight through ------------------------------------------------------

// In a pipe, a run straight through writes what the same run writes when
// every wait gets a key, but for the last explanation: no key ends it.
TEST(Batch, IsTheRunWithAKeyAtEveryWait) {
  const std::string key_ends = "-- The next key ends the program.";
  const std::string report_ends =
      "-- The report is the end: a run straight through waits for no key.";
  std::mt19937 rng(24);
  const std::string keys(4000, 'k');
  for (int run = 0; run < 30; run++) {
    const std::string seed = std::to_string(rng() % 100000);
    const std::string sample = std::to_string(rng() % 101) + "\n" +
                               std::to_string(1 + rng() % 300) + "\n";
    std::vector<std::string> args = {"--seed", seed, "--coefficient",
                                     "0." + std::to_string(1 + rng() % 9)};
    if (run % 3 == 1) args.push_back("--plot");
    if (run % 3 == 2) args.push_back("--explain");
    const test::Result keyed = test::run_forel(sample + keys, args);
    args.push_back("--batch");
    const test::Result straight = test::run_forel(sample, args);
    ASSERT_TRUE(test::exited_with(straight, 0));
    std::string expected = keyed.out;
    if (run % 3 == 2) {
      ASSERT_TRUE(expected.ends_with(key_ends)) << seed << " " << sample;
      expected.replace(expected.size() - key_ends.size(), key_ends.size(),
                       report_ends);
    }
    EXPECT_EQ(straight.out, expected) << seed << " " << sample;
  }
}

// ---- The partition for a spreadsheet ---------------------------------------

struct Csv {
  std::string header;
  std::vector<std::vector<std::string>> rows;
};

Csv parse_csv(const std::string& text) {
  Csv csv;
  std::istringstream lines(text);
  std::getline(lines, csv.header);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields(1);
    for (const char c : line) {
      if (c == ',')
        fields.emplace_back();
      else
        fields.back() += c;
    }
    csv.rows.push_back(fields);
  }
  return csv;
}

// Each taxon's radius and last center of weight, from its passes: the last
// "R=" and "Center of weight: " before the data left is listed.
struct Taxon {
  std::string radius, weight;
  std::vector<int> shown;    // as its last view lists them, sorted
  std::vector<int> members;  // as the report lists them, sorted
};

std::vector<Taxon> taxa_of(const std::string& out) {
  std::vector<Taxon> taxa;
  const std::string left = "Data that left without tacsons: ";
  std::size_t from = out.find("Tacson with minimal radius");
  for (std::size_t end = out.find(left, from); end != std::string::npos;
       end = out.find(left, from)) {
    const std::string passes = out.substr(from, end - from);
    Taxon taxon;
    const std::string heading = "Tacson with radius R=";
    const std::size_t r = passes.rfind(heading) + heading.size();
    taxon.radius = passes.substr(r, passes.find(',', r) - r);
    const std::size_t w = passes.rfind("Center of weight: ") + 18;
    taxon.weight = passes.substr(w, passes.find_first_of("\n\f", w) - w);
    const std::size_t view = passes.rfind("\nTacson: \n");
    taxon.shown = test::entries(
        passes.substr(view, passes.find(" Elements in tacson.", view) - view));
    std::sort(taxon.shown.begin(), taxon.shown.end());
    taxa.push_back(taxon);
    from = end + left.size();
  }
  const std::size_t report = out.rfind("\nList of All Tacsons: ");
  for (std::size_t t = 0; t < taxa.size(); t++) {
    const std::string heading = "\nTacson " + std::to_string(t + 1) + ": \n";
    const std::size_t at = out.find(heading, report) + heading.size();
    const std::size_t end =
        std::min(out.find("\nTacson ", at), out.find("\nStopped ", at));
    taxa[t].members = test::entries(out.substr(at, end - at));
    std::sort(taxa[t].members.begin(), taxa[t].members.end());
  }
  return taxa;
}

// Every element once, in the order of the first listing, with the taxon,
// radius and last center of weight the report gives it, or none.
void expect_partition(const std::string& out, const std::string& csv_text) {
  const Csv csv = parse_csv(csv_text);
  EXPECT_EQ(csv.header, "element,value,taxon,radius,center_of_weight");
  const std::size_t listing = out.find("Data printing... \n");
  const std::vector<int> listed = test::entries(
      out.substr(listing, out.find("\nComplite", listing) - listing));
  ASSERT_EQ(csv.rows.size(), listed.size());
  const std::vector<Taxon> taxa = taxa_of(out);
  std::map<int, std::vector<int>> members;
  std::vector<int> left;
  for (std::size_t i = 0; i < csv.rows.size(); i++) {
    const std::vector<std::string>& row = csv.rows[i];
    ASSERT_EQ(row.size(), 5u) << i;
    EXPECT_EQ(row[0], std::to_string(i + 1));
    EXPECT_EQ(row[1], std::to_string(listed[i]));
    if (row[2].empty()) {
      EXPECT_EQ(row[3] + row[4], "") << i;
      left.push_back(listed[i]);
      continue;
    }
    const std::size_t t = std::stoul(row[2]);
    ASSERT_GE(t, 1u);
    ASSERT_LE(t, taxa.size());
    EXPECT_EQ(row[3], taxa[t - 1].radius) << i;
    EXPECT_EQ(row[4], taxa[t - 1].weight) << i;
    members[static_cast<int>(t)].push_back(listed[i]);
  }
  for (std::size_t t = 0; t < taxa.size(); t++) {
    std::vector<int>& got = members[static_cast<int>(t) + 1];
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, taxa[t].members) << "taxon " << t + 1;
  }
  std::vector<int> all = test::reported(out);
  for (const Taxon& taxon : taxa)
    for (const int v : taxon.members)
      all.erase(std::find(all.begin(), all.end(), v));
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, all);
}

struct CsvCase {
  const char* name;
  std::string data;  // a file's numbers, or empty for a drawn sample
  std::vector<std::string> args;
};

class Spreadsheet : public Experiment,
                    public ::testing::WithParamInterface<CsvCase> {};

TEST_P(Spreadsheet, HoldsThePartitionTheReportLists) {
  const CsvCase& c = GetParam();
  const std::string csv = folder_ + "/taxa.csv";
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--csv", csv, "--batch"});
  if (!c.data.empty())
    args.insert(args.end(), {"--data", file("set.txt", c.data)});
  const test::Result r = test::run_forel("", args);
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  expect_partition(r.out, read(csv));
  struct stat s {};
  ASSERT_EQ(stat(csv.c_str(), &s), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(s.st_mode & 0777, 0666u & ~mask);  // as a new file gets
  EXPECT_NE(
      std::system(("ls -A '" + folder_ + "' | grep -q unfinished").c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Spreadsheet,
    ::testing::Values(
        CsvCase{"Drawn",
                "",
                {"--count", "100", "--range", "100", "--coefficient", "0.9",
                 "--seed", "1"}},
        CsvCase{"WithPicturesAndWords",
                "",
                {"--count", "40", "--range", "500", "--coefficient", "0.7",
                 "--seed", "8", "--plot", "--explain"}},
        // Radius 0 with elements left.
        CsvCase{"StoppedAtRadiusZero",
                "",
                {"--count", "30", "--range", "20", "--coefficient", "0.1",
                 "--seed", "3"}},
        // Twelve 1s weigh in just below 1: the table fills at 99 taxa.
        CsvCase{"TheTableFull",
                "1 1 1 1 1 1 1 1 1 1 1 1 2\n",
                {"--coefficient", "1", "--seed", "2"}},
        CsvCase{"AFixedRadius",
                "29 33 40 44 55 58 60 66 78 84 91\n",
                {"--radius", "8", "--seed", "5"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The files written whole or not at all, each by its option, and how each
// starts: the rules below hold for both.
struct Written {
  const char* option;
  const char* start;
};
constexpr Written written_files[] = {{"--csv", "element,value,"},
                                     {"--html", "<!DOCTYPE html>\n"}};

bool starts(const std::string& text, const Written& written) {
  return text.rfind(written.start, 0) == 0;
}

// An existing file is replaced whole, and nothing else is left beside it.
TEST_F(Experiment, TheFileTakesTheOldOnesPlace) {
  for (const Written& written : written_files) {
    const std::string csv = file("taxa.csv", "old\n");
    chmod(csv.c_str(), 0640);
    const test::Result r = test::run_forel(
        "", {written.option, csv, "--batch", "--count", "5", "--range", "9",
             "--coefficient", "1", "--seed", "1"});
    ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
    EXPECT_TRUE(starts(read(csv), written)) << written.option;
    struct stat s {};
    ASSERT_EQ(stat(csv.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0640u);  // its mode kept
    EXPECT_EQ(
        std::system(("test \"$(ls -A '" + folder_ + "')\" = taxa.csv").c_str()),
        0);
  }
}

// What cannot be written fails before the first question: one line, status
// 2, and nothing on standard output.
TEST_F(Experiment, AFileThatCannotBeWrittenFailsAtOnce) {
  const std::string fifo = folder_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const Written& written : written_files) {
    const std::string option = written.option;
    for (const auto& [path, reason] :
         {std::pair<std::string, std::string>{folder_ + "/none/taxa.csv",
                                              "No such file or directory"},
          {folder_, "Is a directory"},
          {fifo, "not a regular file, which a new one could replace"},
          {"-", "not a file name: " + option +
                    " writes a file, not standard output"}}) {
      const test::Result r = test::run_forel("5\n9\n", {option, path});
      EXPECT_TRUE(test::exited_with(r, 2)) << path;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "forel: " + path + ": " + reason + "\n");
    }
    EXPECT_EQ(names_in(folder_), std::vector<std::string>{"fifo"});
  }
}

// A file that cannot be written whole (here: past a file-size limit)
// fails with status 1 and the reason, and leaves the old file as it was,
// with nothing beside it.
TEST_F(Experiment, AFailedWriteLeavesTheOldFile) {
  for (const Written& written : written_files) {
    const std::string csv = file("taxa.csv", "old\n");
    test::Launch launch;
    launch.args = {
        written.option,  csv, "--batch", "--count", "5", "--range", "9",
        "--coefficient", "1", "--seed",  "1"};
    launch.file_size_limit = 20;  // less than the header
    const test::Result r = test::run_forel(launch);
    EXPECT_TRUE(test::exited_with(r, 1)) << r.err;
    EXPECT_EQ(r.err, "forel: " + csv + ": File too large\n");
    EXPECT_EQ(read(csv), "old\n");
    EXPECT_EQ(
        std::system(("test \"$(ls -A '" + folder_ + "')\" = taxa.csv").c_str()),
        0);
  }
}

// A run that ends before its report (here: Escape at the whole-range
// view, in a pipe) leaves the old file as it was, and nothing beside it.
// Both files at once: each left as it was.
TEST_F(Experiment, AnEarlyEndLeavesTheOldFile) {
  const std::string csv = file("taxa.csv", "old\n");
  const std::string html = file("run.html", "old page\n");
  for (const std::vector<std::string>& files :
       {std::vector<std::string>{"--csv", csv},
        std::vector<std::string>{"--html", html},
        std::vector<std::string>{"--csv", csv, "--html", html}}) {
    std::vector<std::string> args = {"--seed", "1"};
    args.insert(args.end(), files.begin(), files.end());
    const test::Result r = test::run_forel("5\n9\nkk0.9\nk\x1b", args);
    EXPECT_TRUE(test::exited_with(r, 0)) << r.err;
    EXPECT_EQ(r.out.find("Tacsons creating complite."), std::string::npos);
    EXPECT_EQ(read(csv), "old\n");
    EXPECT_EQ(read(html), "old page\n");
    EXPECT_EQ(std::system(("test \"$(ls -A '" + folder_ +
                           "' | tr '\\n' ' ')\" = 'run.html taxa.csv '")
                              .c_str()),
              0);
  }
}

// Both files of one run are written, each whole.
TEST_F(Experiment, BothFilesAreWritten) {
  const std::string csv = folder_ + "/taxa.csv";
  const std::string html = file("run.html", "old page\n");
  const test::Result r = test::run_forel(
      "", {"--batch", "--count", "5", "--range", "9", "--coefficient", "1",
           "--seed", "1", "--html", html, "--csv", csv});
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  EXPECT_TRUE(starts(read(csv), written_files[0]));
  EXPECT_TRUE(starts(read(html), written_files[1]));
  EXPECT_EQ(names_in(folder_),
            (std::vector<std::string>{"run.html", "taxa.csv"}));
}

// ---- A radius given --------------------------------------------------------

const std::string six = "2 3 4 20 21 22\n";
const std::string prompt = "\nComplite (press any key for continue).\n";

// The run up to the first taxon: Range 22 gives M[data] 12 and Rmin 11,
// whose view takes all six.
std::string set_up(const std::string& name, const std::string& kof) {
  return "\f\nData from " + name + ": N=6; Range=1--22 ..." + prompt +
         "Data printing... \n  01=02  02=03  03=04  04=20\n  05=21  06=22" +
         "\nComplite (press any key for continue).\f" +
         "\nForel tacsonomy produsing...\nTakson koeficient = " + kof +
         "\n\nM[data]=12.000000\nTacson with minimal radius Rmin=11." +
         "\nTacson: \n  01=02  02=03  03=04  04=20  05=21\n  06=22" +
         "\n6 Elements in tacson. " + prompt;
}

// Two passes of one taxon, around first and then second, that take the
// members listed and settle on weight.
std::string taxon(int radius, int first, int second, const std::string& members,
                  const std::string& weight) {
  std::string text;
  for (const int center : {first, second})
    text += "\nTacson with radius R=" + std::to_string(radius) +
            ", center=" + std::to_string(center) + "\nTacson: \n" + members +
            "\n3 Elements in tacson. " + prompt +
            "\nCenter of weight: " + weight;
  return text;
}

const std::string low = "  01=02  02=03  03=04";
const std::string high = "  01=20  02=21  03=22";
const std::string left_high =
    "\f\nData that left without tacsons: Data printing... \n" + high +
    "\nComplite (press any key for continue).";
const std::string left_none =
    "\f\nData that left without tacsons: Data printing... \n"
    "\nComplite (press any key for continue).";
const std::string report =
    "\f\nTacsons creating complite.\nList of All Tacsons: "
    "\nTacson 1: \n" +
    low + "\nTacson 2: \n" + high;

// Seed 2 starts taxon 1 at 2 and taxon 2 at 22: 2, 3 and 4 weigh 3 and
// settle there, 20, 21 and 22 weigh 21, and the radii are the figures.
// Every row's report lists each taxon as its last view showed it, and the
// file agrees.
struct RadiusCase {
  const char* name;
  std::string input;              // typed
  std::vector<std::string> args;  // SIX: the file of the six values
  const char* kof;    // for the six: the coefficient's answer, as shown
  int first, second;  // for the six: the radii; 0 for another sample
};

class GivenRadius : public Experiment,
                    public ::testing::WithParamInterface<RadiusCase> {};

TEST_P(GivenRadius, StartsTheTaxaSo) {
  const RadiusCase& c = GetParam();
  const std::string path = file("six.txt", six);
  const std::string csv = folder_ + "/taxa.csv";
  std::vector<std::string> args;
  for (const std::string& arg : c.args)
    args.push_back(arg == "SIX" ? path : arg);
  args.insert(args.end(), {"--batch", "--csv", csv});
  const test::Result r = test::run_forel(c.input, args);
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  const std::vector<Taxon> taxa = taxa_of(r.out);
  for (std::size_t t = 0; t < taxa.size(); t++)
    EXPECT_EQ(taxa[t].members, taxa[t].shown) << "taxon " << t + 1;
  expect_partition(r.out, read(csv));
  if (c.first == 0) return;
  EXPECT_EQ(r.out, set_up(path, c.kof) + taxon(c.first, 2, 3, low, "3.000000") +
                       left_high + taxon(c.second, 22, 21, high, "21.000000") +
                       left_none + report);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GivenRadius,
    ::testing::Values(
        // Radius 3, given, stays 3: the coefficient is 1.
        RadiusCase{"Fixed",
                   "",
                   {"--data", "SIX", "--seed", "2", "--radius", "3"},
                   "1",
                   3,
                   3},
        // Radius 8 given, then 8 x 0.5 = 4.
        RadiusCase{"Shrinking",
                   "",
                   {"--data", "SIX", "--seed", "2", "--radius", "8",
                    "--coefficient", "0.5"},
                   "0.5",
                   8,
                   4},
        // Range -5 draws values from -3 to 1: taxon 1 takes eleven of
        // them, 0s and negatives among them.
        RadiusCase{"ValuesOfZeroOrLess",
                   "12\n-5\n",
                   {"--seed", "3", "--radius", "3"},
                   "",
                   0,
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Experiment, ExplanationsSayWhereTheRadiusCameFrom) {
  const std::string path = file("six.txt", six);
  const test::Result r =
      test::run_forel("", {"--data", path, "--radius", "8", "--coefficient",
                           "0.5", "--batch", "--seed", "2", "--explain"});
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  EXPECT_NE(r.out.find("\n-- Tacson 1: its radius, 8, was given on the "
                       "command line.\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("\n-- Tacson 2: its radius is the last, 8, times the "
                       "coefficient 0.5.\n-- 8 x 0.5 = 4, truncated to 4.\n"),
            std::string::npos);
}

// ---- What can go wrong around FILE ------------------------------------------

const std::vector<std::string> answers = {
    "--count", "8", "--range", "20", "--coefficient", "0.9", "--seed", "1"};

// The same run with arguments added.
std::vector<std::string> with(std::vector<std::string> args,
                              const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A standard stream closed at the start: no file that forel opens takes
// its number, so neither does the transcript go into FILE nor FILE into
// the input. Each fails as it does without --csv or --html, and FILE stays.
struct ClosedCase {
  const char* name;
  std::vector<int> closed;
  std::vector<std::string> args;  // besides the option and FILE
  std::string err;
  const char* option = "--csv";
};

class ClosedStream : public Experiment,
                     public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedStream, IsAnErrorThatLeavesTheFile) {
  const ClosedCase& c = GetParam();
  const std::string csv = file("taxa.csv", "old\n");
  test::Launch launch;
  launch.closed_fds = c.closed;
  launch.args = with(c.args, {c.option, csv});
  const test::Result r = test::run_forel(launch);
  EXPECT_TRUE(test::exited_with(r, 1)) << r.status;
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(read(csv), "old\n");
  EXPECT_EQ(names_in(folder_), std::vector<std::string>{"taxa.csv"});
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ClosedStream,
    ::testing::Values(
        ClosedCase{"Output",
                   {1},
                   with(answers, {"--batch"}),
                   "forel: write error: Bad file descriptor\n"},
        ClosedCase{"OutputAndErrors", {1, 2}, with(answers, {"--batch"}), ""},
        ClosedCase{"Input",
                   {0},
                   {"--seed", "1"},
                   "forel: read error: Bad file descriptor\n"},
        ClosedCase{"OutputHtml",
                   {1},
                   with(answers, {"--batch"}),
                   "forel: write error: Bad file descriptor\n",
                   "--html"},
        ClosedCase{"OutputAndErrorsHtml",
                   {1, 2},
                   with(answers, {"--batch"}),
                   "",
                   "--html"},
        ClosedCase{"InputHtml",
                   {0},
                   {"--seed", "1"},
                   "forel: read error: Bad file descriptor\n",
                   "--html"}),
    [](const auto& info) { return std::string(info.param.name); });

// FILE takes the rows only once the report is all out, and a CSV that
// cannot be written leaves the report whole, then says why. Seed 1 writes
// 1,451 bytes and a CSV of 185.
struct LimitCase {
  const char* name;
  bool transcript_to_file;  // else a pipe
  long limit;               // on the size of every file written
  int ignored_signal;
  int signal;       // that it dies of; 0: it exits with status 1
  const char* err;  // FILE for the file's name
  const char* option = "--csv";
};

class Limit : public Experiment,
              public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Limit, LeavesTheFileAsItWas) {
  const LimitCase& c = GetParam();
  const std::string csv = file("taxa.csv", "old\n");
  const std::string transcript = file("transcript", "");
  test::Launch launch;
  launch.args = with(answers, {"--batch", c.option, csv});
  if (c.transcript_to_file) launch.stdout_path = transcript.c_str();
  launch.file_size_limit = c.limit;
  launch.ignored_signal = c.ignored_signal;
  const test::Result r = test::run_forel(launch);
  if (c.signal != 0) {
    EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == c.signal)
        << r.status;
  } else {
    EXPECT_TRUE(test::exited_with(r, 1)) << r.status;
  }
  std::string err = c.err;
  if (err.find("FILE") != std::string::npos)
    err.replace(err.find("FILE"), 4, csv);
  EXPECT_EQ(r.err, err);
  if (!c.transcript_to_file) {  // the whole report, whatever the CSV's fate
    EXPECT_EQ(r.out, test::run_forel("", with(answers, {"--batch"})).out);
  }
  EXPECT_EQ(read(csv), "old\n");
  EXPECT_EQ(names_in(folder_),
            (std::vector<std::string>{"taxa.csv", "transcript"}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, Limit,
    ::testing::Values(
        LimitCase{"TheReportDoesNotFit", true, 1431, 0, SIGXFSZ, ""},
        LimitCase{"TheReportDoesNotFitAndSigxfszIsIgnored", true, 1431, SIGXFSZ,
                  0, "forel: write error: File too large\n"},
        LimitCase{"TheCsvDoesNotFit", false, 100, 0, 0,
                  "forel: FILE: File too large\n"},
        LimitCase{"TheCsvDoesNotFitAndSigxfszIsIgnored", false, 100, SIGXFSZ, 0,
                  "forel: FILE: File too large\n"},
        LimitCase{"TheReportDoesNotFitBeforeThePage", true, 1431, 0, SIGXFSZ,
                  "", "--html"},
        LimitCase{"ThePageDoesNotFit", false, 5000, 0, 0,
                  "forel: FILE: File too large\n", "--html"},
        LimitCase{"ThePageDoesNotFitAndSigxfszIsIgnored", false, 5000, SIGXFSZ,
                  0, "forel: FILE: File too large\n", "--html"}),
    [](const auto& info) { return std::string(info.param.name); });

// A link stays a link: the file it leads to gets the rows, and the
// unfinished file is made beside that one, in its folder.
struct LinkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // name, target
  std::string written;  // the file that gets the rows
  const char* option = "--csv";
};

class Link : public Experiment,
             public ::testing::WithParamInterface<LinkCase> {};

TEST_P(Link, WritesTheFileItLeadsTo) {
  const LinkCase& c = GetParam();
  ASSERT_EQ(mkdir((folder_ + "/sub").c_str(), 0700), 0);
  file("sub/old.csv", "old\n");
  for (const auto& [name, target] : c.links) {
    const std::string to =
        target == "ABSOLUTE" ? folder_ + "/sub/old.csv" : target;
    ASSERT_EQ(symlink(to.c_str(), (folder_ + "/" + name).c_str()), 0);
  }
  std::vector<std::string> in_sub = names_in(folder_ + "/sub");
  const std::string csv = folder_ + "/" + c.links.front().first;
  const test::Result r =
      test::run_forel("", with(answers, {"--batch", c.option, csv}));
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  for (const auto& [name, target] : c.links) {
    struct stat s {};
    EXPECT_EQ(lstat((folder_ + "/" + name).c_str(), &s), 0);
    EXPECT_TRUE(S_ISLNK(s.st_mode)) << name;
  }
  const Written& kind = written_files[std::string(c.option) == "--csv" ? 0 : 1];
  EXPECT_TRUE(starts(read(folder_ + "/" + c.written), kind));
  // What was there, and the file written if it is new: nothing else.
  const std::string written = c.written.substr(4);
  if (std::find(in_sub.begin(), in_sub.end(), written) == in_sub.end())
    in_sub.push_back(written);
  std::sort(in_sub.begin(), in_sub.end());
  EXPECT_EQ(names_in(folder_ + "/sub"), in_sub);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Link,
    ::testing::Values(
        LinkCase{
            "ToAFileElsewhere", {{"taxa.csv", "sub/old.csv"}}, "sub/old.csv"},
        LinkCase{"ByAnAbsolutePath", {{"taxa.csv", "ABSOLUTE"}}, "sub/old.csv"},
        LinkCase{"ToALinkBesideTheFile",
                 {{"taxa.csv", "sub/link.csv"}, {"sub/link.csv", "old.csv"}},
                 "sub/old.csv"},
        LinkCase{"ToNoFileYet", {{"taxa.csv", "sub/new.csv"}}, "sub/new.csv"},
        LinkCase{"APageToAFileElsewhere",
                 {{"taxa.csv", "sub/old.csv"}},
                 "sub/old.csv",
                 "--html"},
        LinkCase{"APageToNoFileYet",
                 {{"taxa.csv", "sub/new.csv"}},
                 "sub/new.csv",
                 "--html"}),
    [](const auto& info) { return std::string(info.param.name); });

// Any name the file system takes: one of 255 bytes, a path of 4,095.
TEST_F(Experiment, AnyNameTheFileSystemTakesWorks) {
  std::string deep = folder_;
  while (4095 - deep.size() - 1 > 255) {  // room for a last name
    const std::size_t over = 4095 - deep.size() - 1 - 255;
    deep += "/" + std::string(std::min<std::size_t>(200, over), 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  }
  const std::string longest_name = std::string(251, 'n') + ".csv";
  const std::string longest_path =
      deep + "/" + std::string(4095 - deep.size() - 1, 'p');
  for (const Written& written : written_files)
    for (const std::string& csv :
         {folder_ + "/" + longest_name, longest_path}) {
      const test::Result r =
          test::run_forel("", with(answers, {"--batch", written.option, csv}));
      EXPECT_TRUE(test::exited_with(r, 0)) << r.err;
      EXPECT_TRUE(starts(read(csv), written)) << csv.size();
    }
}

// --csv or --html naming the --data file, by any path, would overwrite
// the sample: a usage error before the first question.
TEST_F(Experiment, TheDataFileIsNotOverwritten) {
  const std::string data = file("set.txt", "3 4 5\n");
  ASSERT_EQ(symlink("set.txt", (folder_ + "/link.txt").c_str()), 0);
  ASSERT_EQ(link(data.c_str(), (folder_ + "/hard.txt").c_str()), 0);
  for (const Written& written : written_files)
    for (const std::string& csv :
         {data, folder_ + "/./set.txt", folder_ + "/link.txt",
          folder_ + "/hard.txt"}) {
      const test::Result r =
          test::run_forel("", {"--data", data, "--coefficient", "1", "--batch",
                               written.option, csv});
      EXPECT_TRUE(test::exited_with(r, 2)) << csv;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "forel: '" + std::string(written.option) +
                           "' names the '--data' file, which it would "
                           "overwrite\nTry 'forel --help'.\n");
      EXPECT_EQ(read(data), "3 4 5\n");
      EXPECT_EQ(names_in(folder_),
                (std::vector<std::string>{"hard.txt", "link.txt", "set.txt"}));
    }
}

// --csv and --html naming one file, by any path, there or not: a usage
// error before the first question.
TEST_F(Experiment, TheTwoFilesAreNotOne) {
  const std::string old = file("old.txt", "old\n");
  ASSERT_EQ(symlink("old.txt", (folder_ + "/link.txt").c_str()), 0);
  ASSERT_EQ(symlink("new.txt", (folder_ + "/dangling.txt").c_str()), 0);
  ASSERT_EQ(mkdir((folder_ + "/sub").c_str(), 0700), 0);
  for (const auto& [csv, html] :
       {std::pair<std::string, std::string>{old, old},
        {old, folder_ + "/./old.txt"},
        {folder_ + "/link.txt", old},
        {folder_ + "/new.txt", folder_ + "/sub/../new.txt"},
        {folder_ + "/dangling.txt", folder_ + "/new.txt"}}) {
    const test::Result r = test::run_forel(
        "", with(answers, {"--batch", "--csv", csv, "--html", html}));
    EXPECT_TRUE(test::exited_with(r, 2)) << csv << " " << html;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "forel: '--html' and '--csv' name the same file, which each "
              "would replace\nTry 'forel --help'.\n");
    EXPECT_EQ(read(old), "old\n");
    EXPECT_EQ(names_in(folder_),
              (std::vector<std::string>{"dangling.txt", "link.txt", "old.txt",
                                        "sub"}));
  }
}

// In a sticky folder another user's file cannot be replaced: known at the
// start, and said there, rather than after the whole run.
TEST_F(Experiment, AFileThatCouldNotBeReplacedFailsAtOnce) {
  if (geteuid() != 0) {
    // Under CI a skip would let a green run hide an untried refusal.
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true")
      FAIL() << "needs root, to run forel as nobody; CI runs as root";
    GTEST_SKIP() << "needs root, to run forel as nobody";
  }
  ASSERT_EQ(chmod(folder_.c_str(), 01777), 0);
  const std::string csv = file("taxa.csv", "old\n");
  ASSERT_EQ(chmod(csv.c_str(), 0666), 0);
  for (const Written& written : written_files) {
    test::Launch launch;
    launch.args = with(answers, {"--batch", written.option, csv});
    launch.run_as_uid = 65534;
    const test::Result r = test::run_forel(launch);
    EXPECT_TRUE(test::exited_with(r, 2));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "forel: " + csv +
                         ": Operation not permitted: another user's file in a "
                         "sticky directory\n");
    EXPECT_EQ(read(csv), "old\n");
  }
}

// A signal that comes the moment the unfinished file is made, with no
// terminal: forel is traced, and sent SIGTERM as the call that made the
// file returns, before it runs one more instruction of its own. The file
// must go all the same. The status forel died with, as waitpid gives it.
int terminated_as_the_file_is_made(const std::vector<std::string>& args,
                                   const std::string& folder) {
  const std::size_t files_before = names_in(folder).size();
  const test::Traced traced = test::signalled_as_a_call_returns(
      args,
      [&](const test::Call&) { return names_in(folder).size() > files_before; },
      SIGTERM);
  EXPECT_TRUE(traced.sent);
  return traced.status;
}

TEST_F(Experiment, ASignalAsTheFileIsMadeRemovesItToo) {
  const std::string csv = file("taxa.csv", "old\n");
  for (const Written& written : written_files) {
    const int status = terminated_as_the_file_is_made(
        with(answers, {"--batch", written.option, csv}), folder_);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(read(csv), "old\n");
    EXPECT_EQ(names_in(folder_), std::vector<std::string>{"taxa.csv"});
  }
}

// A piped run, with no terminal anywhere, killed by SIGTERM while it
// waits for its first answer: the unfinished file goes too, and the old
// one stays as it was.
TEST_F(Experiment, APipedRunKilledBySigtermLeavesTheOldFile) {
  const std::string csv = file("taxa.csv", "old\n");
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    for (const int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    execl(FOREL_BINARY, "forel", "--csv", csv.c_str(), nullptr);
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  // The prompt goes out before the answer is read.
  std::string shown;
  while (shown.find("Number of elements: ") == std::string::npos) {
    pollfd ready{out[0], POLLIN, 0};
    char bytes[256];
    ssize_t got = 0;
    if (poll(&ready, 1, 5000) != 1 ||
        (got = ::read(out[0], bytes, sizeof bytes)) <= 0)
      break;
    shown.append(bytes, static_cast<std::size_t>(got));
  }
  EXPECT_NE(shown.find("Number of elements: "), std::string::npos);
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  close(in[1]);
  close(out[0]);
  EXPECT_EQ(read(csv), "old\n");
  EXPECT_EQ(
      std::system(("test \"$(ls -A '" + folder_ + "')\" = taxa.csv").c_str()),
      0);
}

}  // namespace
