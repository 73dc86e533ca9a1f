// An experiment of one's own, through the built program: questions
// answered on the command line, a radius given, a run straight through,
// and the partition written for a spreadsheet.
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
struct RadiusCase {
  const char* name;
  std::vector<std::string> args;
  const char* kof;  // the coefficient's answer, as shown
  int first, second;
};

class GivenRadius : public Experiment,
                    public ::testing::WithParamInterface<RadiusCase> {};

TEST_P(GivenRadius, StartsTheTaxaSo) {
  const RadiusCase& c = GetParam();
  const std::string path = file("six.txt", six);
  std::vector<std::string> args = {"--data", path, "--batch", "--seed", "2"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const test::Result r = test::run_forel("", args);
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  EXPECT_EQ(r.out, set_up(path, c.kof) + taxon(c.first, 2, 3, low, "3.000000") +
                       left_high + taxon(c.second, 22, 21, high, "21.000000") +
                       left_none + report);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GivenRadius,
    ::testing::Values(
        // Radius 3, given, stays 3: the coefficient is 1.
        RadiusCase{"Fixed", {"--radius", "3"}, "1", 3, 3},
        // Radius 8 given, then 8 x 0.5 = 4.
        RadiusCase{"Shrinking",
                   {"--radius", "8", "--coefficient", "0.5"},
                   "0.5",
                   8,
                   4}),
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

// ---- Straight through ------------------------------------------------------

// In a pipe, a run straight through writes what the same run writes when
// every wait gets a key.
TEST(Batch, IsTheRunWithAKeyAtEveryWait) {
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
    EXPECT_EQ(straight.out, keyed.out) << seed << " " << sample;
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

// An existing file is replaced whole, and nothing else is left beside it.
TEST_F(Experiment, TheFileTakesTheOldOnesPlace) {
  const std::string csv = file("taxa.csv", "old\n");
  chmod(csv.c_str(), 0640);
  const test::Result r =
      test::run_forel("", {"--csv", csv, "--batch", "--count", "5", "--range",
                           "9", "--coefficient", "1", "--seed", "1"});
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  EXPECT_EQ(read(csv).rfind("element,value,", 0), 0u);
  struct stat s {};
  ASSERT_EQ(stat(csv.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0640u);  // its mode kept
  EXPECT_EQ(
      std::system(("test \"$(ls -A '" + folder_ + "')\" = taxa.csv").c_str()),
      0);
}

// What cannot be written fails before the first question: one line, status
// 2, and nothing on standard output.
TEST_F(Experiment, AFileThatCannotBeWrittenFailsAtOnce) {
  const std::string fifo = folder_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& [path, reason] :
       {std::pair<std::string, std::string>{folder_ + "/none/taxa.csv",
                                            "No such file or directory"},
        {folder_, "Is a directory"},
        {fifo, "not a regular file, which a new one could replace"},
        {"-", "not a file name: --csv writes a file, not standard output"}}) {
    const test::Result r = test::run_forel("5\n9\n", {"--csv", path});
    EXPECT_TRUE(test::exited_with(r, 2)) << path;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "forel: " + path + ": " + reason + "\n");
  }
}

// A run that ends before its report (here: Escape at the whole-range
// view, in a pipe) leaves the old file as it was, and nothing beside it.
TEST_F(Experiment, AnEarlyEndLeavesTheOldFile) {
  const std::string csv = file("taxa.csv", "old\n");
  const test::Result r =
      test::run_forel("5\n9\nkk0.9\nk\x1b", {"--csv", csv, "--seed", "1"});
  EXPECT_TRUE(test::exited_with(r, 0)) << r.err;
  EXPECT_EQ(r.out.find("Tacsons creating complite."), std::string::npos);
  EXPECT_EQ(read(csv), "old\n");
  EXPECT_EQ(
      std::system(("test \"$(ls -A '" + folder_ + "')\" = taxa.csv").c_str()),
      0);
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
