// The command line, through the built program: each option form, and each
// bad form with its exit status and message.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "text.h"

namespace {

// With a short sample's answers, which only a run reads.
test::Result run_with(std::vector<std::string> args,
                      const std::string& input = "5\n10\n") {
  // A refused command line or --help leaves the input unread, so such tests can take the default.
  // In a run its first line answers the count and its second the range: here 5 elements from 1 to
  // 10.
  return test::run_forel(input, std::move(args));
}

TEST(Options, HelpTellsWhatTheProgramDoesAndReadsNoInput) {
  const test::Result r = run_with({"--help"});
  ASSERT_TRUE(test::exited_with(r, 0));
  // rfind with position 0 can match only at the very start, so the result is 0 just when the text
  // begins with this usage line, and npos otherwise.
  EXPECT_EQ(
      r.out.rfind("Usage: forel [--seed N] [--start-seed N] [--data FILE]", 0),
      0u);
  // Each part is looked for by itself, so the order and the wrapping of the help are free, but a
  // part must not be broken over two lines. The last one holds its newline, which pins the end of
  // that line.
  for (const char* part : {"Number of elements",
                           "Range 1...",
                           "Takson koeficient",
                           "Escape",
                           "Ctrl-C",
                           "Ctrl-Z",
                           "--seed N",
                           "--start-seed N",
                           "--data FILE",
                           "--count N",
                           "--range R",
                           "--coefficient K",
                           "--radius R",
                           "--batch",
                           "--csv FILE",
                           "--html FILE",
                           "--plot",
                           "--color[=WHEN]",
                           "--explain",
                           "--review",
                           "--delay S",
                           "--compare K,K,...",
                           "--compare-radius R,R,...",
                           "--version",
                           "See forel(1).\n"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
  // The input holds valid answers, so a program that went on after the help would have a sample to
  // run on; this shows that it stopped first.
  EXPECT_EQ(r.out.find("Randomizing"), std::string::npos);
  EXPECT_EQ(r.err, "");
}

// Run from the build tree, which has no sample sets, it names the source
// tree's, which are there; installed, its own (the package test).
TEST(Options, HelpNamesSampleSetsThatAreThere) {
  const test::Result r = run_with({"--help"});
  // FOREL_SOURCE is a string literal from the build, joined to its neighbours at compile time. The
  // line break and the indent are part of the match, so wrapping this paragraph of the help anew
  // means changing the text here too.
  EXPECT_NE(r.out.find("the\n                 sample sets are in " FOREL_SOURCE
                       "/data\n"),
            std::string::npos)
      << r.out;
}

TEST(Options, VersionComesFromTheBuild) {
  const test::Result r = run_with({"--version"});
  ASSERT_TRUE(test::exited_with(r, 0));
  // The whole output is compared, so nothing but the name, the version and one newline may be
  // printed. FOREL_VERSION has to be defined as a string literal for the joining to compile.
  EXPECT_EQ(r.out, "forel " FOREL_VERSION "\n");
  EXPECT_EQ(r.err, "");
}

TEST(Options, HelpThatCannotBeWrittenFails) {
  // The Launch form is used because the output has to go to a path of the test's choice, which
  // run_with has no argument for.
  test::Launch launch;
  launch.args = {"--help"};
  // On Linux /dev/full opens like any file and fails each write with ENOSPC. A short text can wait
  // in a buffer until it is flushed, so the program has to notice a failure that may come only at
  // its end.
  launch.stdout_path = "/dev/full";
  const test::Result r = test::run_forel(launch);
  // Status 1 is for output that failed; a bad command line gives 2, as BadForms expects.
  EXPECT_TRUE(test::exited_with(r, 1));
  EXPECT_EQ(r.err, "forel: write error: No space left on device\n");
}

// One row of the table below. The name becomes the end of the test's name, so it must be unique in
// its table and hold only letters, digits and underscores, as GoogleTest asks.
struct SeedForm {
  const char* name;
  std::vector<std::string> args;
};

class SeedForms : public ::testing::TestWithParam<SeedForm> {};

// Every form of the same seed gives the same run as --seed 7.
TEST_P(SeedForms, GiveTheSameRun) {
  // Static, so that the reference run is made once in a process and shared by the rows that run in
  // it. It is const, as each row compares with the same result.
  static const test::Result reference = run_with({"--seed", "7"});
  const test::Result r = run_with(GetParam().args);
  ASSERT_TRUE(test::exited_with(r, 0));
  EXPECT_EQ(r.out, reference.out);
  EXPECT_EQ(r.err, "");
}

// The abbreviation --se is accepted because only --seed begins so: --start-seed parts from it at
// the second letter. A new option that starts with --se would make this row ambiguous.
INSTANTIATE_TEST_SUITE_P(
    Forms, SeedForms,
    ::testing::Values(SeedForm{"Separate", {"--seed", "7"}},
                      SeedForm{"Joined", {"--seed=7"}},
                      SeedForm{"LeadingZeros", {"--seed", "007"}},
                      SeedForm{"Abbreviated", {"--se", "7"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The sample that the ISO C generator draws from seed, sorted.
std::vector<int> drawn(uint32_t seed, int count, int range) {
  // The steps mirror the program's own drawing, so the two have to change together. For seed 0 and
  // range 50 the first state is 12345, whose upper part is 0, which gives 1; the next upper part
  // is 21468, and 21468 * 50 / 32768 is 32, which gives 33.
  std::vector<int> values;
  for (int i = 0; i < count; i++) {
    // The product is meant to overflow: uint32_t wraps modulo 2^32, which is the generator's
    // modulus. A signed or wider type would change the sequence.
    seed = seed * 1103515245u + 12345u;
    // Bits 16 to 30 of the state give 0 to 32767. Multiplying before dividing keeps the fraction
    // that an integer division first would drop, and the result runs from 1 to range. The product
    // fits a 32-bit int for each range up to 32767.
    values.push_back(static_cast<int>((seed / 65536) % 32768) * range / 32768 +
                     1);
  }
  // The test compares element by element with the program's listing, which is in ascending order,
  // so the drawing order has to go.
  std::sort(values.begin(), values.end());
  return values;
}

TEST(Options, TheSeedRangeEndsAreAcceptedAndUsed) {
  // The largest value is 2^32 - 1. One more, 4294967296, is refused by the SeedJustTooLarge row,
  // so the two tests together fix the upper edge.
  for (uint32_t seed : {0u, 4294967295u}) {
    const test::Result r =
        run_with({"--seed", std::to_string(seed)}, "9\n50\n");
    EXPECT_TRUE(test::exited_with(r, 0)) << seed;
    // Comparing with a computed sample, not with another run, shows that the seed was used as
    // given. The 9 and the 50 must match the input above.
    EXPECT_EQ(test::listed_sample(r.out), drawn(seed, 9, 50)) << seed;
  }
}

// --start-seed N: the sample of --seed, the taxon starts of N; given
// twice, the last counts.
TEST(Options, AStartSeedKeepsTheSampleAndTakesTheStartsFromIt) {
  // Within this test the name hides the function drawn above: here it is a command line. The
  // options give each answer that the run needs, so nothing depends on what is typed.
  const std::vector<std::string> drawn = {"--batch", "--count", "30",
                                          "--range", "100",     "--coefficient",
                                          "0.8",     "--seed",  "5"};
  // args is taken by value, so the shared command line stays as it is and each run starts from the
  // same one.
  const auto with = [](std::vector<std::string> args,
                       const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const test::Result plain = run_with(drawn);
  const test::Result started = run_with(with(drawn, {"--start-seed", "9"}));
  ASSERT_TRUE(test::exited_with(started, 0)) << started.err;
  // Both halves are needed: the sample must be equal, which shows that --seed still draws it, and
  // the output must differ, which shows that the starts changed. The second half rests on the
  // seeds 5 and 9, as two start seeds need not lead to different taxa.
  EXPECT_EQ(test::listed_sample(started.out), test::listed_sample(plain.out));
  EXPECT_NE(started.out, plain.out);
  // The first start seed, 1, must leave no trace: the output is that of 9 alone. Unlike --count or
  // --coefficient, the option may be given twice with different values.
  EXPECT_EQ(run_with(with(drawn, {"--start-seed=1", "--start-seed", "9"})).out,
            started.out);
  EXPECT_TRUE(test::exited_with(
      run_with(with(drawn, {"--start-seed", "4294967295"})), 0));
}

// The seed draws no sample from a file: --start-seed N is --seed N.
TEST(Options, AStartSeedForAFileIsItsSeed) {
  const std::string data = FOREL_SOURCE "/data/marks.txt";
  // The reference takes both the file and the radius from options, so --seed 14 can act only on
  // the taxon starts.
  const test::Result seeded =
      run_with({"--batch", "--data", data, "--radius", "8", "--seed", "14"});
  ASSERT_TRUE(test::exited_with(seeded, 0)) << seeded.err;
  // In the first row --seed 7 must have no effect beside --start-seed 14; in the second there is
  // no --seed at all. Both must give the reference output to the byte.
  for (const std::vector<std::string>& start :
       {std::vector<std::string>{"--seed", "7", "--start-seed", "14"},
        std::vector<std::string>{"--start-seed", "14"}}) {
    std::vector<std::string> args = {"--batch", "--data", data, "--radius",
                                     "8"};
    args.insert(args.end(), start.begin(), start.end());
    EXPECT_EQ(run_with(args).out, seeded.out) << start[0];
  }
}

TEST(Options, HelpWinsOverVersionInEitherOrder) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help", "--version"},
        std::vector<std::string>{"--version", "--help"}}) {
    const test::Result r = run_with(args);
    EXPECT_TRUE(test::exited_with(r, 0));
    // Compared with a fresh --help run, so that the test holds whatever the help says. The order
    // of the two options must not matter, so the program cannot simply act on the first one it
    // meets.
    EXPECT_EQ(r.out, run_with({"--help"}).out) << args[0];
  }
}

TEST(Options, DifferentSeedsDrawDifferentSamples) {
  const std::string input = "20\n100\n";
  const test::Result a = run_with({"--seed", "1"}, input);
  const test::Result b = run_with({"--seed", "2"}, input);
  // Checked first, because two outputs in which no sample could be read would make the comparison
  // below say nothing about the seeds.
  ASSERT_EQ(test::listed_sample(a.out).size(), 20u);
  // Only the part before "\nComplite" is compared, and the search for it starts at offset 150, so
  // that an earlier match is passed over. Where none is found, find gives npos and substr keeps
  // the whole output.
  EXPECT_NE(test::entries(a.out.substr(0, a.out.find("\nComplite", 150))),
            test::entries(b.out.substr(0, b.out.find("\nComplite", 150))));
}

// The reason is only the middle of the message: the test adds "forel: " before it and the hint to
// try --help after it, so a row must hold neither.
struct BadForm {
  const char* name;
  std::vector<std::string> args;
  std::string reason;
};

// Four tables below instantiate this one suite, so a rule added to its test applies to the rows of
// each. Their prefixes (Forms, Values, Pauses, Comparisons) must differ, or two tests could get
// the same full name.
class BadForms : public ::testing::TestWithParam<BadForm> {};

TEST_P(BadForms, FailWithAReasonAndNothingOnStandardOutput) {
  const test::Result r = run_with(GetParam().args);
  EXPECT_TRUE(test::exited_with(r, 2));
  // Nothing may be printed before the refusal, not even a first prompt: the whole command line has
  // to be checked before the run starts.
  EXPECT_EQ(r.out, "");
  // The match is exact, so just one reason is given even where a command line has several faults.
  EXPECT_EQ(r.err, "forel: " + GetParam().reason + "\nTry 'forel --help'.\n");
}

// Ambiguous names are listed in the program's own order, not the alphabet's, and a new option with
// the same beginning belongs in those rows. The name ends at the '=', so --h=x is as ambiguous as
// --h. A WHEN must be joined to --color; a word after it is an extra argument, with a hint only
// while --color has no value. After "--" even --help is a plain argument. An escape byte is shown
// as the four characters \x1B, so that a message cannot change the terminal.
INSTANTIATE_TEST_SUITE_P(
    Forms, BadForms,
    ::testing::Values(
        BadForm{"UnknownLong", {"--bogus"}, "unknown option '--bogus'"},
        BadForm{"UnknownShort", {"-x"}, "unknown option '-x'"},
        BadForm{"Ambiguous",
                {"--comp", "0.5"},
                "option '--comp' is ambiguous: --compare, --compare-radius"},
        BadForm{"AmbiguousWithItsValue",
                {"--h=x"},
                "option '--h' is ambiguous: --help, --html"},
        BadForm{"AmbiguousAmongMany",
                {"--c"},
                "option '--c' is ambiguous: --color, --count, --coefficient, "
                "--csv, --compare, --compare-radius"},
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
        BadForm{"StartSeedMissing",
                {"--start-seed"},
                "option '--start-seed' needs a value"},
        BadForm{"StartSeedTooLarge",
                {"--start-seed", "4294967296"},
                "invalid start seed '4294967296': a whole number from 0 to "
                "4294967295 is needed"},
        BadForm{"StartSeedWithGarbage",
                {"--start-seed=7 "},
                "invalid start seed '7 ': a whole number from 0 to "
                "4294967295 is needed"},
        BadForm{
            "HelpWithAValue", {"--help=yes"}, "option '--help' takes no value"},
        BadForm{
            "ExtraArgument", {"data.txt"}, "unexpected argument 'data.txt'"},
        BadForm{"ExtraAfterTheSeed",
                {"--seed", "3", "more"},
                "unexpected argument 'more'"},
        BadForm{"DataMissing", {"--data"}, "option '--data' needs a file name"},
        BadForm{"ColorWordApart",
                {"--color", "always"},
                "unexpected argument 'always': write '--color=always'"},
        BadForm{"ColorWordApartAfterOthers",
                {"--plot", "--color", "never", "--explain"},
                "unexpected argument 'never': write '--color=never'"},
        // A WHEN already given: the word is only an extra argument.
        BadForm{"ColorWordAfterAValue",
                {"--color=never", "always"},
                "unexpected argument 'always'"},
        BadForm{"DataEmpty", {"--data="}, "option '--data' needs a file name"},
        BadForm{"ColorBad",
                {"--color=rainbow"},
                "invalid argument 'rainbow' for '--color': auto, always or "
                "never is needed"},
        BadForm{"ColorEmpty",
                {"--color="},
                "invalid argument '' for '--color': auto, always or never is "
                "needed"},
        BadForm{"ExplainWithAValue",
                {"--explain=yes"},
                "option '--explain' takes no value"},
        BadForm{"UnknownWithEscapeCodes",
                {"--\x1b[31m"},
                "unknown option '--\\x1B[31m'"},
        BadForm{"ExtraAfterDashDash",
                {"--", "--help"},
                "unexpected argument '--help'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both ends are accepted values, and the rows for 0 and 101 lie just outside them. The number must
// be read whole: an exponent, a space before it or a letter after it refuses it.
const std::string whole_to_100 = "a whole number from 1 to 100 is needed";
// Shared by --range, --radius and the items of --compare-radius; 32767 is the largest signed
// 16-bit number. A leading 0 makes a number octal, so 010 is 8, while 08 has a digit that octal
// lacks and is refused.
const std::string whole_to_32767 = "a whole number from 1 to 32767 is needed";
// Shared by --coefficient and the items of --compare. The upper end itself is accepted, as the
// list 0.5,1 shows in a test below, and 0 is not. Exponents are refused, and a decimal comma has a
// message of its own that shows the corrected number.
const std::string above_0 =
    "a number above 0 and at most 1, such as 0.9, is needed";

// The answering options' bad values, each named with its option and
// quoted, escaped as file names are.
INSTANTIATE_TEST_SUITE_P(
    Values, BadForms,
    ::testing::Values(
        BadForm{"CountZero",
                {"--count", "0"},
                ("invalid argument '0' for '--count': " + whole_to_100)},
        BadForm{"CountAbove100",
                {"--count=101"},
                ("invalid argument '101' for '--count': " + whole_to_100)},
        BadForm{"CountWithAnExponent",
                {"--count", "1e2"},
                ("invalid argument '1e2' for '--count': " + whole_to_100)},
        // Typed, each would be read only in part: 0 of 08 (octal), 0 of
        // 0x, 12 of 12abc, 0.5 of 0.5.5.
        BadForm{"CountOctalWithAnEight",
                {"--count", "08"},
                ("invalid argument '08' for '--count': " + whole_to_100)},
        BadForm{"CountHexWithoutDigits",
                {"--count", "0x"},
                ("invalid argument '0x' for '--count': " + whole_to_100)},
        BadForm{"CountWithLetters",
                {"--count", "12abc"},
                ("invalid argument '12abc' for '--count': " + whole_to_100)},
        BadForm{"CoefficientWithTwoPoints",
                {"--coefficient", "0.5.5"},
                ("invalid argument '0.5.5' for '--coefficient': " + above_0)},
        // Typed, 65541 keeps its low 16 bits, 5: not what was meant.
        BadForm{"CountBeyond16Bits",
                {"--count", "65541"},
                ("invalid argument '65541' for '--count': " + whole_to_100)},
        BadForm{"CountWithSpace",
                {"--count", " 5"},
                ("invalid argument ' 5' for '--count': " + whole_to_100)},
        BadForm{"CountEmpty",
                {"--count="},
                ("invalid argument '' for '--count': " + whole_to_100)},
        BadForm{"CountNegative",
                {"--count", "-5"},
                ("invalid argument '-5' for '--count': " + whole_to_100)},
        BadForm{"RangeAbove16Bits",
                {"--range", "32768"},
                ("invalid argument '32768' for '--range': " + whole_to_32767)},
        BadForm{"RadiusZero",
                {"--radius", "0"},
                ("invalid argument '0' for '--radius': " + whole_to_32767)},
        BadForm{"CoefficientAbove1",
                {"--coefficient", "1.5"},
                ("invalid argument '1.5' for '--coefficient': " + above_0)},
        BadForm{"CoefficientZero",
                {"--coefficient", "0"},
                ("invalid argument '0' for '--coefficient': " + above_0)},
        BadForm{"CoefficientNoNumber",
                {"--coefficient", "abc"},
                ("invalid argument 'abc' for '--coefficient': " + above_0)},
        BadForm{"CoefficientWithAnExponent",
                {"--coefficient", "9e-1"},
                ("invalid argument '9e-1' for '--coefficient': " + above_0)},
        BadForm{
            "CoefficientEscaped",
            {"--coefficient", "\x1b[31m"},
            ("invalid argument '\\x1B[31m' for '--coefficient': " + above_0)},
        BadForm{"DecimalComma",
                {"--coefficient", "0,9"},
                "invalid argument '0,9' for '--coefficient': the decimal point "
                "is a point: write '0.9'"},
        BadForm{"CountTwice",
                {"--count", "5", "--count=6"},
                "'--count' given twice, as '5' and '6'"},
        BadForm{"CoefficientTwice",
                {"--coefficient", ".5", "--coefficient", "0.6"},
                "'--coefficient' given twice, as '.5' and '0.6'"},
        BadForm{"CsvTwice",
                {"--csv", "a.csv", "--csv", "b.csv"},
                "'--csv' given twice, as 'a.csv' and 'b.csv'"},
        BadForm{"CsvEmpty", {"--csv="}, "option '--csv' needs a file name"},
        BadForm{"CsvMissing", {"--csv"}, "option '--csv' needs a file name"},
        BadForm{"HtmlTwice",
                {"--html", "a.html", "--html=b.html"},
                "'--html' given twice, as 'a.html' and 'b.html'"},
        BadForm{"HtmlEmpty", {"--html="}, "option '--html' needs a file name"},
        BadForm{"HtmlMissing", {"--html"}, "option '--html' needs a file name"},
        BadForm{"CountWithData",
                {"--data", "x.txt", "--count", "5"},
                "'--count' and '--data' do not go together: the file gives "
                "the count"},
        BadForm{"RangeWithData",
                {"--range=9", "--data=x.txt"},
                "'--range' and '--data' do not go together: the file gives "
                "the Range"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both ends count as in range: a test below runs with 0.1 and 60, and the rows 0.09 and 60.001 lie
// just outside. As with the coefficient, a unit or an exponent is refused and a decimal comma has
// its own message.
const std::string delay_seconds =
    "a number of seconds from 0.1 to 60, such as 2.5, is needed";

// --review and --delay: pauses, which a straight run has none of.
INSTANTIATE_TEST_SUITE_P(
    Pauses, BadForms,
    ::testing::Values(
        BadForm{"ReviewWithBatch",
                {"--review", "--batch"},
                "'--review' and '--batch' do not go together: a run straight "
                "through has no pause to look back at"},
        BadForm{"BatchWithReview",
                {"--batch", "--seed", "1", "--review"},
                "'--review' and '--batch' do not go together: a run straight "
                "through has no pause to look back at"},
        BadForm{"DelayWithBatch",
                {"--delay", "2", "--batch"},
                "'--delay' and '--batch' do not go together: a run straight "
                "through has no pause to wait at"},
        BadForm{"ReviewWithAValue",
                {"--review=yes"},
                "option '--review' takes no value"},
        BadForm{"DelayMissing", {"--delay"}, "option '--delay' needs a value"},
        BadForm{"DelayTooShort",
                {"--delay", "0.09"},
                "invalid argument '0.09' for '--delay': " + delay_seconds},
        BadForm{"DelayTooLong",
                {"--delay=60.001"},
                "invalid argument '60.001' for '--delay': " + delay_seconds},
        BadForm{"DelayZero",
                {"--delay", "0"},
                "invalid argument '0' for '--delay': " + delay_seconds},
        BadForm{"DelayNegative",
                {"--delay", "-1"},
                "invalid argument '-1' for '--delay': " + delay_seconds},
        BadForm{"DelayWithUnits",
                {"--delay", "2s"},
                "invalid argument '2s' for '--delay': " + delay_seconds},
        BadForm{"DelayWithAnExponent",
                {"--delay", "1e1"},
                "invalid argument '1e1' for '--delay': " + delay_seconds},
        BadForm{"DelayEmpty",
                {"--delay="},
                "invalid argument '' for '--delay': " + delay_seconds},
        BadForm{"DelayDecimalComma",
                {"--delay", "0,5"},
                "invalid argument '0,5' for '--delay': the decimal point is "
                "a point: write '0.5'"},
        BadForm{"DelayTwice",
                {"--delay", "1", "--delay", "2.5"},
                "'--delay' given twice, as '1' and '2.5'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Off a terminal, --review and --delay change nothing: the input answers
// every wait. Their ends of the range are accepted.
TEST(Options, ReviewAndDelayChangeNothingInAPipe) {
  // After the count 12 and the range 40 come keys: k and b, the sequences that terminals send for
  // Left (ESC [ D) and Page Up (ESC [ 5 ~), and the answer 0.7. Keys for looking back are mixed in
  // on purpose: in a pipe they must do the same with --review as without it.
  const std::string input = "12\n40\nkbk\x1b[D0.7\n\x1b[Db\x1b[5~kkkk";
  const test::Result plain = run_with({"--seed", "4", "--plot"}, input);
  ASSERT_TRUE(test::exited_with(plain, 0));
  // Only the first element needs its type written out; the bare braces after it take the same one.
  // The last row gives --delay twice with one value in two spellings, which is accepted, unlike 1
  // and 2.5 in the table above. With --delay=60 a wait that did take its time would also show in
  // how long the test runs.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--review"},
        {"--delay", "0.1"},
        {"--delay=60", "--review"},
        {"--delay", ".5", "--delay", "0.50"}}) {
    std::vector<std::string> all = {"--seed", "4", "--plot"};
    all.insert(all.end(), args.begin(), args.end());
    const test::Result r = run_with(all, input);
    EXPECT_TRUE(test::exited_with(r, 0)) << r.err;
    EXPECT_EQ(r.out, plain.out) << args[0];
  }
}

// What a comparison refuses: each list item read by its option's rule,
// and only with a sample to run on, one list at a time.
const std::vector<std::string> sample = {"--count", "5", "--range", "9"};
// Adds a complete sample behind the given options: --compare 0.5 becomes --compare 0.5 --count 5
// --range 9. A row built so can be refused only for the fault that it names, not for want of a
// sample. The copy in args leaves the shared list unchanged.
std::vector<std::string> compare(std::vector<std::string> args) {
  args.insert(args.end(), sample.begin(), sample.end());
  return args;
}
// Begins with the closing quote of the option's name, so that a row writes "'--compare" before it.
const std::string no_sample =
    "' needs a sample: '--data FILE', or '--count N' with '--range R'";

// The first three rows leave compare() out, because a missing or half-given sample is their
// subject; so does AListMissing, where a word added behind --compare would follow it in place of
// the value. Items are compared by value, not by spelling: 0.5 equals .5, and 8 equals 010, which
// is octal. With decimal commas, 0,5,0,7 is read as the two numbers 0.5 and 0.7 for the hint. A
// bad item is quoted alone, a bad list as a whole.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, BadForms,
    ::testing::Values(
        BadForm{"NoSample", {"--compare", "0.5"}, "'--compare" + no_sample},
        BadForm{"ACountAlone",
                {"--compare-radius=5", "--count", "5"},
                "'--compare-radius" + no_sample},
        BadForm{"ARangeAlone",
                {"--compare", "0.5", "--range", "9"},
                "'--compare" + no_sample},
        BadForm{"BothLists",
                compare({"--compare", "0.5", "--compare-radius", "4"}),
                "'--compare' and '--compare-radius' do not go together: "
                "compare coefficients or radii, one at a time"},
        BadForm{"ACoefficientToo",
                compare({"--compare", "0.5", "--coefficient", "0.7"}),
                "'--compare' and '--coefficient' do not go together: each of "
                "its runs has a coefficient of the list"},
        BadForm{"ARadiusToo",
                compare({"--radius", "3", "--compare-radius=5,6"}),
                "'--compare-radius' and '--radius' do not go together: each "
                "of its runs has a radius of the list"},
        BadForm{"AnEmptyItem", compare({"--compare", "0.5,,0.7"}),
                "invalid argument '0.5,,0.7' for '--compare': a value is "
                "missing between two commas"},
        BadForm{"ATrailingComma", compare({"--compare-radius", "5,"}),
                "invalid argument '5,' for '--compare-radius': a value is "
                "missing after the last comma"},
        BadForm{"ALeadingComma", compare({"--compare", ",0.5"}),
                "invalid argument ',0.5' for '--compare': a value is missing "
                "before the first comma"},
        BadForm{"AnEmptyList", compare({"--compare="}),
                "invalid argument '' for '--compare': 1 to 8 values with a "
                "comma between each two are needed"},
        BadForm{"ACoefficientOutOfRange", compare({"--compare", "0.5,1.5"}),
                "invalid value '1.5' in '--compare': " + above_0},
        BadForm{
            "ARadiusOutOfRange", compare({"--compare-radius", "5,32768"}),
            "invalid value '32768' in '--compare-radius': " + whole_to_32767},
        // As --radius reads it: 08 would be read only in part.
        BadForm{"ARadiusReadInPart", compare({"--compare-radius", "08"}),
                "invalid value '08' in '--compare-radius': " + whole_to_32767},
        BadForm{"TheSameValueTwice", compare({"--compare", "0.5,.5"}),
                "invalid argument '0.5,.5' for '--compare': '0.5' and '.5' "
                "are the same value"},
        BadForm{"TheSameRadiusTwice", compare({"--compare-radius", "8,010"}),
                "invalid argument '8,010' for '--compare-radius': '8' and "
                "'010' are the same value"},
        BadForm{"NineValues",
                compare({"--compare-radius", "1,2,3,4,5,6,7,8,9"}),
                "invalid argument '1,2,3,4,5,6,7,8,9' for '--compare-radius': "
                "at most 8 values, not 9"},
        BadForm{"DecimalCommas", compare({"--compare", "0,5,0,7"}),
                "invalid argument '0,5,0,7' for '--compare': the decimal "
                "point is a point, and commas go between the values: write "
                "'0.5,0.7'"},
        BadForm{"TwoLists", compare({"--compare", "0.5", "--compare", "0.6"}),
                "'--compare' given twice, as '0.5' and '0.6'"},
        BadForm{"AListEscaped", compare({"--compare", "0.5,\x1b[31m"}),
                "invalid value '\\x1B[31m' in '--compare': " + above_0},
        BadForm{
            "AListMissing", {"--compare"}, "option '--compare' needs a value"},
        BadForm{"ReviewToo", compare({"--compare", "0.5", "--review"}),
                "'--review' and '--compare' do not go together: a comparison "
                "has no pause to look back at"},
        BadForm{"DelayToo", compare({"--compare-radius", "5", "--delay", "2"}),
                "'--delay' and '--compare-radius' do not go together: a "
                "comparison has no pause to wait at"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same list given twice, in two spellings, is one list.
TEST(Options, TheSameListTwiceIsOne) {
  // The input is empty: the sample and the list come from the options, so the comparison has
  // nothing to ask.
  const test::Result once =
      run_with(compare({"--compare", "0.5,1", "--seed", "1"}), "");
  // .5,1.0 equals 0.5,1 item by item. A list with other values, as in the TwoLists row, is refused
  // instead.
  const test::Result twice = run_with(
      compare({"--compare", "0.5,1", "--compare=.5,1.0", "--seed", "1"}), "");
  EXPECT_TRUE(test::exited_with(twice, 0)) << twice.err;
  EXPECT_EQ(twice.out, once.out);
}

// The same value given twice, in two spellings, is one answer.
TEST(Options, TheSameAnswerTwiceIsOne) {
  // 07 and 7 are the same count, .5 and 0.50 the same coefficient. With the count, the range and
  // the coefficient all given, the run succeeds on empty input.
  const test::Result r =
      run_with({"--coefficient", ".5", "--coefficient=0.50", "--count", "07",
                "--count", "7", "--range", "9", "--batch", "--seed", "1"},
               "");
  EXPECT_TRUE(test::exited_with(r, 0)) << r.err;
  // The coefficient is shown as it was first written, .5, and not as 0.50 from the second option.
  EXPECT_NE(r.out.find("Takson koeficient = .5\n"), std::string::npos);
}

// Takes every picture out of a --plot transcript: its lines, from the
// density line on, up to the view's "N Elements in tacson." or, in the
// report, to the end; and the blank line before them that the picture
// adds after a line that the program left open (a listing line of one to
// four entries, or the report's heading).
// Counts the views' pictures in views and the report's in reports.
std::string without_pictures(const std::string& plotted, int& views,
                             int& reports) {
  std::string plain;
  // Set here, so the caller's values do not matter and the function can be called again with the
  // same variables.
  views = reports = 0;
  std::size_t from = 0;
  // A picture starts with its density line, "1 |". at is the newline before it, so each line of a
  // picture is counted together with the newline in front of it.
  for (std::size_t at = plotted.find("\n1 |"); at != std::string::npos;
       at = plotted.find("\n1 |", from)) {
    // The nearest such phrase after the picture closes a view. If none is left, this is the
    // report's picture, which runs to the end of the text.
    const std::size_t count = plotted.find(" Elements in tacson. ", at);
    // For a view the cut ends at the newline in front of the "N Elements" line. That newline is
    // kept and takes the place of the one at at, so the text before and after joins as it does
    // without --plot.
    const std::size_t end = count == std::string::npos
                                ? plotted.size()
                                : plotted.rfind('\n', count);
    const auto lines =
        std::count(plotted.begin() + at, plotted.begin() + end, '\n');
    if (count == std::string::npos) {
      reports++;
    } else {
      // Only a view's picture has its height checked; the report's goes to the end of the text and
      // has no such limit here.
      EXPECT_GE(lines, 2);
      EXPECT_LE(lines, 1 + 6 + 2);  // density, six passes, scale and legend
      views++;
    }
    std::size_t start = at;
    // An empty line stands before the density line. It may be the program's own or the picture's,
    // and only the line before it can tell.
    if (at > 0 && plotted[at - 1] == '\n') {
      // The text before that empty line: at - 1 is the newline that ends it, and the search goes
      // back from there to the one before. If there is none, npos + 1 wraps to 0, the start of the
      // output.
      const std::size_t before = plotted.rfind('\n', at - 2) + 1;
      const std::string line = plotted.substr(before, at - 1 - before);
      // A line of five entries is full and the program ends it itself, so its blank line belongs
      // to the plain output too. After one to four entries, as in " 3 7", the picture had to end
      // the line: the cut then starts one newline earlier, and the text goes on as " 3 7",
      // newline, "N Elements".
      const std::size_t listed = test::entries(line).size();
      if ((listed >= 1 && listed <= 4) || line == "List of All Tacsons: ")
        start = at - 1;
    }
    // Copies what lies between the last picture and this one, then goes on from the newline that
    // was kept, so no text is copied twice or lost.
    plain += plotted.substr(from, start - from);
    from = end;
  }
  // The rest after the last picture. A text without pictures comes back unchanged, with both
  // counts at 0.
  return plain + plotted.substr(from);
}

// The seed is text because it goes straight into the arguments. The input holds all answers and
// keys of the run, and may end early.
struct PlotRun {
  const char* name;
  const char* seed;
  const char* input;
};

class Plot : public ::testing::TestWithParam<PlotRun> {};

TEST_P(Plot, AddsAPictureAtEveryViewAndNothingElse) {
  // The runs of this test share the seed and the input and differ only in options, so each
  // difference in output comes from --plot or --color.
  const test::Result plain =
      run_with({"--seed", GetParam().seed}, GetParam().input);
  const test::Result plotted =
      run_with({"--seed", GetParam().seed, "--plot"}, GetParam().input);
  ASSERT_TRUE(test::exited_with(plotted, 0));
  int views = 0, reports = 0;
  // Must come before the two checks on the counts, which this call fills in. It is the test's main
  // claim: with the pictures cut out, the output equals that of a run without --plot.
  EXPECT_EQ(without_pictures(plotted.out, views, reports), plain.out);
  // The plain output tells how many views there were, by the two headings that a view can have, so
  // a view that lost its picture is noticed even though the remaining text is right.
  EXPECT_EQ(views, test::count(plain.out, "Tacson with minimal radius") +
                       test::count(plain.out, "Tacson with radius"));
  EXPECT_EQ(reports, 1);
  // Colour adds SGR sequences, and nothing else.
  const test::Result coloured =
      run_with({"--seed", GetParam().seed, "--plot", "--color=always"},
               GetParam().input);
  // A run that forms no taxon, such as one with no elements, has nothing to colour, so a
  // difference is asked for only where a first taxon is listed.
  if (plain.out.find("\nTacson 1: \n") != std::string::npos) {
    EXPECT_NE(coloured.out, plotted.out);  // a taxon has its colour
  }
  // Once the colour sequences are taken out, the text must be the same to the byte, so colour may
  // not shift a column or add a space.
  EXPECT_EQ(test::without_sgr(coloured.out), plotted.out);
  const test::Result piped = run_with(
      {"--seed", GetParam().seed, "--plot", "--color=auto"}, GetParam().input);
  EXPECT_EQ(piped.out, plotted.out);  // auto: no colour in a pipe
  std::size_t longest = 0;
  // nl is set in the body before the step uses it, and the step moves to the character after the
  // newline.
  for (std::size_t at = 0, nl; at < plotted.out.size(); at = nl + 1) {
    nl = plotted.out.find('\n', at);
    // A last line without a newline ends with the text; without this the length would be counted
    // up to npos.
    if (nl == std::string::npos) nl = plotted.out.size();
    // Only density lines are measured, told by the same "1 |" by which without_pictures finds a
    // picture.
    if (plotted.out.compare(at, 3, "1 |") == 0)
      longest = std::max(longest, nl - at);
  }
  EXPECT_LE(longest, 80u);  // off a terminal, 80 columns
}

// The inputs cover 100 elements, the widest range (32767), and the edges: range 1, a range of -4
// and no elements at all. Typed, -4 and 0 still lead to a run that exits with 0, while the options
// --range and --count ask for at least 1. The last three inputs end after the two numbers, so the
// run must also finish when no key or coefficient follows.
INSTANTIATE_TEST_SUITE_P(
    Runs, Plot,
    ::testing::Values(PlotRun{"Small", "105", "8\n20\nkk0.9\n"},
                      PlotRun{"ManyTaxa", "8", "100\n3000\nkkkk0.7\n"},
                      PlotRun{"Hundred", "3", "100\n100\nkkkk0.9\n"},
                      PlotRun{"WideRange", "4", "30\n32767\nkk0.7\n"},
                      PlotRun{"RangeOne", "5", "6\n1\n"},
                      PlotRun{"RangeBelowOne", "6", "6\n-4\n"},
                      PlotRun{"NoElements", "7", "0\n10\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
