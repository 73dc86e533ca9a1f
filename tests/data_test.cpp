// --data FILE through the built program: good files, every kind of bad
// file with its message, of values and of points, and files that never
// end.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "scratch.h"
#include "text.h"

namespace {

using DataFile = test::ScratchFolder;

TEST_F(DataFile, AnswersTheTwoQuestions) {
  // Commas, semicolons, spaces and both kinds of line end separate values, and the # line is
  // passed over. The file gives N by its four values and the Range by the largest, 20, so neither
  // is typed.
  const std::string path = file("four.txt", "# four\n12, 5; 20\r\n7\n");
  const test::Result r =
      test::run_forel("kk0.9\n", {"--data", path, "--seed", "3"});
  ASSERT_TRUE(test::exited_with(r, 0));
  // Searching backwards from position 0 asks whether the output starts with this text. The sample
  // is listed in the order of the file, not sorted.
  EXPECT_EQ(r.out.rfind("\f\nData from " + path +
                            ": N=4; Range=1--20 ..."
                            "\nComplite (press any key for continue).\n"
                            "Data printing... \n  01=12  02=05  03=20  04=07\n"
                            "Complite (press any key for continue).\f",
                        0),
            0u);
  EXPECT_EQ(test::reported(r.out), (std::vector<int>{5, 7, 12, 20}));
  EXPECT_EQ(r.err, "");
}

TEST_F(DataFile, CombinesWithPlotAndTheEqualsForm) {
  const std::string path = file("few.txt", "3 4 5 30 31 32\n");
  const test::Result plain = test::run_forel("kk0.5\n", {"--data=" + path});
  const test::Result plotted =
      test::run_forel("kk0.5\n", {"--data=" + path, "--plot", "--seed", "1"});
  ASSERT_TRUE(test::exited_with(plotted, 0));
  // The plot's sample line opens with the low end of its range. The plain run has no --seed and
  // the plotted one has, so the comparison below rests on what neither option changes.
  EXPECT_NE(plotted.out.find("\n\n1 |"), std::string::npos);
  EXPECT_EQ(test::reported(plotted.out), test::reported(plain.out));
}

// The field where is the line of the fault, counted from 1, and is empty when the fault is the
// whole file's, such as its size.
struct BadFile {
  const char* name;
  std::string bytes;
  const char* where;  // ":LINE" or ""
  const char* what;
  bool plane = false;  // read with --plane, as points
};

class BadFiles : public DataFile,
                 public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, FailWithALineAndNothingOnStandardOutput) {
  const std::string path = file("bad", GetParam().bytes);
  std::vector<std::string> args = {"--data", path};
  if (GetParam().plane) args.insert(args.begin(), "--plane");
  const test::Result r = test::run_forel("", args);
  EXPECT_TRUE(test::exited_with(r, 2));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "forel: " + path + GetParam().where + ": " +
                       GetParam().what + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFiles,
    ::testing::Values(
        BadFile{"Empty", "", "", "no values in it"},
        BadFile{"OnlyComments", "# nothing\n", "", "no values in it"},
        BadFile{"Fraction", "1\n3.5\n", ":2", "'3.5' is not a whole number"},
        BadFile{"Hex", "0x1A", ":1", "'0x1A' is not a whole number"},
        BadFile{"Zero", "0", ":1",
                "'0' is below 1: values run from 1 to 32767"},
        BadFile{"TooLarge", "\n\n40000", ":3",
                "'40000' is above 32767: values run from 1 to 32767"},
        BadFile{"HundredAndOne", test::repeated("1\n", 101), ":101",
                "more than 100 values: the list holds 100"},
        BadFile{"Nul", std::string("1\0", 2), ":1",
                "a NUL byte: this is not a text file of numbers"},
        BadFile{"ByteOrderMarkMidFile",
                "1\n\xEF\xBB\xBF"
                "4\n",
                ":2", "'\\xEF\\xBB\\xBF4' is not a whole number"},
        BadFile{"NoBreakSpace",
                "3\xC2\xA0"
                "4\n",
                ":1", "'3\\xC2\\xA04' is not a whole number"},
        BadFile{"ZeroWidthSpace",
                "2\xE2\x80\x8B"
                "3\n",
                ":1", "'2\\xE2\\x80\\x8B3' is not a whole number"},
        BadFile{"CrOnlyLineEnds", "1\r2\rx\r", ":3",
                "'x' is not a whole number"},
        BadFile{"TooLong", std::string(2 << 20, ' '), "",
                "larger than 1 MiB: a data file holds at most 100 values"},
        BadFile{"PlaneThreeNumbers", "1 2\n3 4 5\n", ":2",
                "a point is two numbers, x and y: this line has 3", true},
        BadFile{"PlaneOneNumber", "7\n", ":1",
                "a point is two numbers, x and y: this line has 1", true},
        BadFile{"PlaneOutsideTheField", "1 2\n3 10000\n", ":2",
                "'10000' is above 9999: coordinates run from 1 to 9999", true},
        BadFile{"PlaneAWord", "1 x\n", ":1", "'x' is not a whole number", true},
        BadFile{"PlaneEmpty", "", "", "no points in it", true},
        BadFile{"PlaneTooLong", std::string(2 << 20, ' '), "",
                "larger than 1 MiB: a point file holds at most 100 points",
                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataFile, AMissingFileOrAFolderSaysTheSystemsReason) {
  for (const auto& [path, reason] :
       {std::pair<std::string, const char*>{folder_ + "/none",
                                            "No such file or directory"},
        {folder_, "Is a directory"}}) {
    const test::Result r = test::run_forel("", {"--data", path});
    EXPECT_TRUE(test::exited_with(r, 2));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "forel: " + path + ": " + reason + "\n");
  }
}

// Root reads every file, so a root test runs forel as nobody.
TEST_F(DataFile, AnUnreadableFileSaysSo) {
  const std::string path = file("locked", "1\n");
  // Mode 0 denies reading to the owner as well, so the run fails for an ordinary user just as it
  // does for nobody.
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  test::Launch launch;
  launch.args = {"--data", path};
  launch.run_as_uid = 65534;
  const test::Result r = test::run_forel(launch);
  EXPECT_TRUE(test::exited_with(r, 2));
  EXPECT_EQ(r.err, "forel: " + path + ": Permission denied\n");
}

// The name is shown, but never raw: no escape code reaches the terminal,
// and no character that hides itself.
TEST_F(DataFile, ANameIsShownEscaped) {
  // No file with these names is made, so each run fails and its message carries the name. Each
  // escaped byte becomes \xHH on its own, while the printable [31mred stays as it is.
  for (const auto& [name, shown] : {std::pair<std::string, std::string>{
                                        "\x1b[31mred\xff", "\\x1B[31mred\\xFF"},
                                    {"a\xEF\xBB\xBF", "a\\xEF\\xBB\\xBF"},
                                    {"b\xE2\x80\x8B", "b\\xE2\\x80\\x8B"},
                                    {"c\xE2\x80\xA8", "c\\xE2\\x80\\xA8"}}) {
    const test::Result r =
        test::run_forel("", {"--data", folder_ + "/" + name});
    EXPECT_TRUE(test::exited_with(r, 2));
    EXPECT_EQ(r.err, "forel: " + folder_ + "/" + shown +
                         ": No such file or directory\n");
  }
}

// The cap is the most that is read: a file of exactly that size loads.
TEST_F(DataFile, AFileOfTheCapLoads) {
  std::string bytes = "5 6 7";
  // Five bytes of values, 1048570 spaces and a line end make 1048576, exactly 1 MiB.
  bytes += std::string((1 << 20) - bytes.size() - 1, ' ') + "\n";
  const test::Result r =
      test::run_forel("kk0.9\n", {"--data", file("cap", bytes)});
  EXPECT_TRUE(test::exited_with(r, 0)) << r.err;
  EXPECT_EQ(test::reported(r.out), (std::vector<int>{5, 6, 7}));
}

// A FIFO whose writer never stops: the run ends at once with an error, in
// bounded memory, whatever the writer sends: no more than a small file's
// run takes, and a few MB (under a sanitizer the base is large).
TEST_F(DataFile, AnEndlessFifoEndsWithAnError) {
  const test::Result small =
      test::run_forel("", {"--data", file("small.txt", "5 6 7\n")});
  ASSERT_TRUE(test::exited_with(small, 0));
  struct Endless {
    char byte;
    const char* what;
  };
  // The nines are one number without an end, refused for its value and quoted shortened. The
  // spaces never make a value, so only the cap ends that read.
  for (const Endless endless :
       {Endless{'9', ":1: '999999999999999999999999...' is above 32767"},
        Endless{' ', ": larger than 1 MiB"}}) {
    const std::string path = folder_ + "/fifo";
    // The FIFO left from the round before would make mkfifo fail. In the first round there is
    // nothing to remove, so the result is not checked.
    unlink(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      // With the default action SIGPIPE ends the writer once forel has closed its end, even if the
      // test was started with the signal ignored.
      signal(SIGPIPE, SIG_DFL);
      // This open blocks until a reader opens the FIFO, so it does not matter which of the two
      // processes gets there first.
      const int fd = open(path.c_str(), O_WRONLY);
      const std::string block(65536, endless.byte);
      while (write(fd, block.data(), block.size()) > 0) {
      }
      // _exit keeps the child from running the parent's exit handlers and from flushing its copied
      // output buffers a second time.
      _exit(0);
    }
    test::Launch launch;
    launch.args = {"--data", path};
    const test::Result r = test::run_forel(launch);
    // Had forel never opened the FIFO, the writer would still be blocked in open and waitpid would
    // hang. A writer that has already ended keeps its pid until it is waited for, so the signal
    // cannot reach another process.
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_TRUE(test::exited_with(r, 2));
    EXPECT_EQ(r.err.rfind("forel: " + path + endless.what, 0), 0u) << r.err;
    // The small run's peak is subtracted so that only the growth counts, and 4 << 10 allows 4096
    // KB of it.
    EXPECT_LT(r.max_rss_kb - small.max_rss_kb, 4 << 10)
        << r.max_rss_kb << " " << small.max_rss_kb;
  }
}

// The shipped sets all load.
TEST(SampleSets, AllLoad) {
  for (const char* set :
       {"three-groups", "close-pair", "outliers", "even-spread", "marks"}) {
    const test::Result r = test::run_forel(
        "kk0.5\n",
        {"--data", FOREL_SOURCE "/data/" + std::string(set) + ".txt"});
    EXPECT_TRUE(test::exited_with(r, 0)) << set << r.err;
    // Loading alone is not enough: the values listed at the start must be the ones reported at the
    // end, with none lost on the way.
    EXPECT_EQ(test::listed_sample(r.out), test::reported(r.out)) << set;
  }
}

}  // namespace
