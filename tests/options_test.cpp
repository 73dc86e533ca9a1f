// The command line, through the built program: each option form, and each
// bad form with its exit status and message.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "text.h"

namespace {

test::Result run_with(std::vector<std::string> args,
                      const std::string& input = "5\n10\n") {
  test::Launch launch;
  launch.args = std::move(args);
  launch.input = input;
  return test::run_forel(launch);
}

TEST(Options, HelpTellsWhatTheProgramDoesAndReadsNoInput) {
  const test::Result r = run_with({"--help"});
  ASSERT_TRUE(test::exited_with(r, 0));
  EXPECT_EQ(r.out.rfind("Usage: forel [--seed N]", 0), 0u);
  for (const char* part :
       {"Number of elements", "Range 1...", "Takson koeficient", "Escape",
        "Ctrl-C", "Ctrl-Z", "--seed N", "--version", "See forel(1).\n"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
  EXPECT_EQ(r.out.find("Randomizing"), std::string::npos);
  EXPECT_EQ(r.err, "");
}

TEST(Options, VersionComesFromTheBuild) {
  const test::Result r = run_with({"--version"});
  ASSERT_TRUE(test::exited_with(r, 0));
  EXPECT_EQ(r.out, "forel " FOREL_VERSION "\n");
  EXPECT_EQ(r.err, "");
}

TEST(Options, HelpThatCannotBeWrittenFails) {
  test::Launch launch;
  launch.args = {"--help"};
  launch.stdout_path = "/dev/full";
  const test::Result r = test::run_forel(launch);
  EXPECT_TRUE(test::exited_with(r, 1));
  EXPECT_EQ(r.err, "forel: write error: No space left on device\n");
}

struct SeedForm {
  const char* name;
  std::vector<std::string> args;
};

class SeedForms : public ::testing::TestWithParam<SeedForm> {};

// Every form of the same seed gives the same run as --seed 7.
TEST_P(SeedForms, GiveTheSameRun) {
  static const test::Result reference = run_with({"--seed", "7"});
  const test::Result r = run_with(GetParam().args);
  ASSERT_TRUE(test::exited_with(r, 0));
  EXPECT_EQ(r.out, reference.out);
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SeedForms,
    ::testing::Values(SeedForm{"Separate", {"--seed", "7"}},
                      SeedForm{"Joined", {"--seed=7"}},
                      SeedForm{"LeadingZeros", {"--seed", "007"}},
                      SeedForm{"Abbreviated", {"--se", "7"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Options, TheSeedRangeEndsAreAccepted) {
  for (const char* seed : {"0", "4294967295"}) {
    const test::Result r = run_with({"--seed", seed});
    EXPECT_TRUE(test::exited_with(r, 0)) << seed;
    EXPECT_NE(r.out.find("\nList of All Tacsons: "), std::string::npos);
  }
}

TEST(Options, DifferentSeedsDrawDifferentSamples) {
  const std::string input = "20\n100\n";
  const test::Result a = run_with({"--seed", "1"}, input);
  const test::Result b = run_with({"--seed", "2"}, input);
  ASSERT_EQ(test::listed_sample(a.out).size(), 20u);
  EXPECT_NE(test::entries(a.out.substr(0, a.out.find("\nComplite", 150))),
            test::entries(b.out.substr(0, b.out.find("\nComplite", 150))));
}

struct BadForm {
  const char* name;
  std::vector<std::string> args;
  const char* reason;
};

class BadForms : public ::testing::TestWithParam<BadForm> {};

TEST_P(BadForms, FailWithAReasonAndNothingOnStandardOutput) {
  const test::Result r = run_with(GetParam().args);
  EXPECT_TRUE(test::exited_with(r, 2));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, std::string("forel: ") + GetParam().reason +
                       "\nTry 'forel --help'.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, BadForms,
    ::testing::Values(
        BadForm{"UnknownLong", {"--bogus"}, "unknown option '--bogus'"},
        BadForm{"UnknownShort", {"-x"}, "unknown option '-x'"},
        BadForm{"SeedMissing", {"--seed"}, "option '--seed' needs a value"},
        BadForm{"SeedNegative",
                {"--seed", "-1"},
                "invalid seed '-1': a whole number from 0 to 4294967295 is "
                "needed"},
        BadForm{"SeedWithGarbage",
                {"--seed", "12x"},
                "invalid seed '12x': a whole number from 0 to 4294967295 is "
                "needed"},
        BadForm{"SeedTooLarge",
                {"--seed", "99999999999"},
                "invalid seed '99999999999': a whole number from 0 to "
                "4294967295 is needed"},
        BadForm{"SeedJustTooLarge",
                {"--seed=4294967296"},
                "invalid seed '4294967296': a whole number from 0 to "
                "4294967295 is needed"},
        BadForm{"SeedEmpty",
                {"--seed="},
                "invalid seed '': a whole number from 0 to 4294967295 is "
                "needed"},
        BadForm{"SeedWithSign",
                {"--seed", "+5"},
                "invalid seed '+5': a whole number from 0 to 4294967295 is "
                "needed"},
        BadForm{
            "HelpWithAValue", {"--help=yes"}, "option '--help' takes no value"},
        BadForm{
            "ExtraArgument", {"data.txt"}, "unexpected argument 'data.txt'"},
        BadForm{"ExtraAfterTheSeed",
                {"--seed", "3", "more"},
                "unexpected argument 'more'"},
        BadForm{"ExtraAfterDashDash",
                {"--", "--help"},
                "unexpected argument '--help'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
