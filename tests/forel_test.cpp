// Taxon extraction, the clustering and its report, with a scripted console.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script.h"
#include "stages/forel.h"
#include "stages/sample.h"
#include "text.h"

namespace {

using test::count;
using test::entries;
using test::pick;
using test::pick_value;
using test::Quit;

// Ends with a newline, so the "[k]" of the wait stands at the start of the next line.
const std::string prompt = "\nComplite (press any key for continue).\n";
// The same text without the last newline, as it follows a printed list: here "[k]" stands on the
// prompt's own line.
const std::string listing_prompt = "\nComplite (press any key for continue).";

// The helpers drive the code at three depths: show draws one view, cluster runs Forel on a list
// set directly, and run_program goes through all the stages. They share run, state, script and
// picks with the base fixture, so a test scripts its keys and picks before it calls one of them.
class Clustering : public test::StageTest {
 protected:
  void list(const std::vector<int16_t>& values) {
    // The Range is fixed at 100 because the tests that use list give show its radius and center
    // themselves.
    rules::load(run, values, 100);
  }
  // Shows the view of the list around ct.
  int16_t show(int16_t r, int16_t ct, int16_t nt) {
    // The view is kept in the fixture, not in a local, because members reads it after the call.
    // The result is the number of elements in the view.
    view = rules::view_of(run, ct, r);
    return show_tacson(run, view, nt);
  }
  // Copies the first k values of the view, so it is meaningful only after show; a k of 0 gives an
  // empty vector.
  std::vector<int16_t> members() { return {view.value, view.value + view.k}; }
  // The whole program, as main runs it.
  void run_program() {
    // Dat_Create reads the count and the Range and draws the list, Dat_Out prints it, and Forel
    // reads the coefficient and clusters. Entries and picks must be scripted in that order.
    Dat_Create(state);
    Dat_Out(run);
    Forel(state);
  }
  // Runs Forel on a list set up directly, with Range and coefficient.
  void cluster(const std::vector<int16_t>& values, int16_t range,
               const char* coefficient) {
    // Since the list is loaded without Dat_Create, the coefficient is the only entry to script and
    // the taxon starts are the only picks. Afterwards run.n tells how many elements no taxon took.
    rules::load(run, values, range);
    script.lines = {coefficient};
    Forel(state);
  }
  std::string report() {
    const std::string& s = screen();
    // Searches from the back and keeps everything from the form feed of the heading to the end of
    // the screen. If the heading was never shown, rfind gives npos and substr throws
    // std::out_of_range, which fails the test.
    return s.substr(s.rfind("\f\nTacsons creating complite."));
  }

  rules::View view;  // the last one shown
};

// ---- show_tacson ------------------------------------------------------------

TEST_F(Clustering, ATaxonViewTakesStrictlyInside) {
  // With center 10 and radius 5 the bounds are 5 and 15, and both are in the list to show that
  // they stay out.
  list({5, 6, 10, 14, 15, 7});
  EXPECT_EQ(show(5, 10, 2), 4);
  EXPECT_EQ(members(), (std::vector<int16_t>{6, 10, 14, 7}));
  // Entries keep their positions in the list: the 15 at position 5 is skipped, so 06 follows 04.
  EXPECT_EQ(screen(),
            "\nTacson: \n  02=06  03=10  04=14  06=07\n"
            "4 Elements in tacson. " +
                prompt + "[k]");
}

TEST_F(Clustering, ARadiusOfZeroOrLessFindsNothing) {
  for (int16_t r : {0, -3}) {
    // Cleared so that the second radius is compared with its own output alone.
    script.screen.clear();
    list({4, 4, 4});
    // Radius 0 asks for values above 4 and below 4, so not even the center's own value is taken.
    EXPECT_EQ(show(r, 4, 1), 0);
    EXPECT_TRUE(members().empty());
    EXPECT_EQ(screen(),
              "\nTacson: \n\n0 Elements in tacson. " + prompt + "[k]");
  }
}

TEST_F(Clustering, RadiusOneTakesOnlyTheCenter) {
  // The values are whole numbers, so only 4 lies strictly between 3 and 5.
  list({3, 4, 5, 4});
  EXPECT_EQ(show(1, 4, 1), 2);
  EXPECT_EQ(members(), (std::vector<int16_t>{4, 4}));
}

TEST_F(Clustering, TaxonViewsBreakAfterEveryFifthAndPauseAfterTheFiftieth) {
  // Sixty entries are enough to pass the pause after the fiftieth; the one outlier leaves 59 in
  // the view.
  std::vector<int16_t> values(60, 8);
  values[2] = 30;  // a gap in the positions shown
  list(values);
  script.keys = {27, 'k'};  // Escape at the pause is an ordinary key
  EXPECT_EQ(show(3, 8, 1), 59);
  const std::string& s = screen();
  // rfind from position 0 finds the text only at the very start of the screen. The row ends after
  // 06 because 03 is missing: the break counts entries shown, not positions.
  EXPECT_EQ(
      s.rfind("\nTacson: \n  01=08  02=08  04=08  05=08  06=08\n  07=08", 0),
      0u);
  // For the same reason the fiftieth entry shown is position 51.
  EXPECT_NE(s.find("  51=08\n[k]  52=08"), std::string::npos);
  // One key at the pause and one at the prompt that closes the view.
  EXPECT_EQ(count(s, "[k]"), 2);
}

TEST_F(Clustering, EscapeAtATaxonViewEndsTheProgram) {
  list({1, 2});
  script.keys = {27};
  // A try block instead of EXPECT_THROW, so that the status carried by Quit can be checked; FAIL
  // catches the case that show returns.
  try {
    show(2, 1, 1);
    FAIL() << "did not quit";
  } catch (const Quit& quit) {
    EXPECT_EQ(quit.status, 0);
  }
  // The 3 is the length of "[k]".
  EXPECT_EQ(script.screen.substr(script.screen.size() - prompt.size() - 3),
            prompt + "[k]");  // flushed before it ended
}

// ---- Set-up -----------------------------------------------------------------

struct SetUpCase {
  int16_t range;
  // M[data] as printed. The digits pin the float result, which may lie beside the exact middle.
  const char* mean;
  // (Range + 1) / 2 in whole numbers: 100 gives 50, and 3 gives 2.
  int16_t r_min;
  // M[data] truncated, so a mean that falls just short loses a whole unit: 100.999992 gives 100.
  int16_t center;
};

class SetUpFigures : public Clustering,
                     public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(SetUpFigures, RangeMeanRadiusAndCenter) {
  const SetUpCase& c = GetParam();
  // The list is built from the expected figures: its ends lie exactly Rmin from the center and
  // must stay out, and their neighbors must be taken. For Range 10 that is center 6 and Rmin 5, a
  // list of 1, 2, 10, 11, and a view of 2 and 10. An error of one in either figure changes the
  // view.
  const int16_t lo = c.center - c.r_min, hi = c.center + c.r_min;
  // The first key passes the wait at M[data].
  script.keys = {'k', 27};  // stop at the whole-range view
  EXPECT_THROW(
      cluster({lo, int16_t(lo + 1), int16_t(hi - 1), hi}, c.range, "0.9\n"),
      Quit);
  EXPECT_EQ(run.r_min, c.r_min);
  // The view takes the second and the third element.
  char taken[32];
  // %.2d pads to at least two digits, as the listing does: 2 becomes 02, and 100 stays 100.
  std::snprintf(taken, sizeof taken, "  02=%.2d  03=%.2d\n", lo + 1, hi - 1);
  // One unbroken text, so the order of the mean, its wait, Rmin and the view is checked as well.
  EXPECT_NE(screen().find(
                std::string("\nM[data]=") + c.mean + "[k]" +
                "\nTacson with minimal radius Rmin=" + std::to_string(c.r_min) +
                ".\nTacson: \n" + taken + "2 Elements in tacson. "),
            std::string::npos)
      << screen();
}

INSTANTIATE_TEST_SUITE_P(
    Figures, SetUpFigures,
    // Range 100 takes the elements from 2 to 100: 51 - 50 < d < 51 + 50.
    ::testing::Values(SetUpCase{100, "51.000008", 50, 51},
                      SetUpCase{200, "100.999992", 100, 100},
                      SetUpCase{1000, "500.999969", 500, 500},
                      SetUpCase{10, "6.000000", 5, 6},
                      SetUpCase{3, "2.500000", 2, 2}));

// ---- The taxon loop
// ----------------------------------------------------------

// Elements far apart, so that every taxon takes one element in two passes
// (or, with a huge radius, all of them): the radius of every pass shows.
struct RadiusCase {
  const char* name;
  std::vector<int16_t> values;
  int16_t range;
  const char* coefficient;
  // One radius for each taxon; the test doubles them for the two passes.
  std::vector<int> taxon_radii;
  // A piece of the report that shows where the clustering stopped.
  const char* in_report;
};

class Radii : public Clustering,
              public ::testing::WithParamInterface<RadiusCase> {};

TEST_P(Radii, FollowTheCoefficient) {
  const RadiusCase& c = GetParam();
  cluster(c.values, c.range, c.coefficient);
  std::vector<int> radii;
  const std::string& s = screen();
  // The heading of the whole-range view says "minimal radius", so it does not match and only taxon
  // passes are collected. The 22 is the length of the text searched for, and stoi stops at the
  // comma after the number.
  for (std::size_t at = s.find("\nTacson with radius R=");
       at != std::string::npos; at = s.find("\nTacson with radius R=", at + 1))
    radii.push_back(std::stoi(s.substr(at + 22)));
  std::vector<int> expected;
  // A taxon ends when the same center of weight comes twice, which takes two passes here: radii 44
  // and 39 become 44, 44, 39, 39.
  for (int r : c.taxon_radii) expected.insert(expected.end(), {r, r});
  EXPECT_EQ(radii, expected);
  EXPECT_NE(report().find(c.in_report), std::string::npos) << report();
}

// Neighbors are 1000 apart, far more than the radius of 50 that these cases start from, so no
// interval holds two. The count must stay at 32 or below: 33000 does not fit in int16_t.
std::vector<int16_t> thousands(int count) {
  std::vector<int16_t> far;
  for (int i = 1; i <= count; i++)
    far.push_back(static_cast<int16_t>(i * 1000));
  return far;
}

// Default has 21 elements and 20 radii above 0: after radius 1 the next product truncates to 0,
// and one element is left. In AboveOneGrowsIt even the two ends, 32766 apart, lie within the
// radius of 32767, so one taxon takes all four.
INSTANTIATE_TEST_SUITE_P(
    Coefficients, Radii,
    ::testing::Values(
        // An empty entry, then end of input: 0.9 stays, and each product
        // that would be whole falls just short: 50 gives 44, 10 gives 8.
        RadiusCase{"Default",
                   thousands(21),
                   100,
                   "\n",
                   {44, 39, 35, 31, 27, 24, 21, 18, 16, 14,
                    12, 10, 8,  7,  6,  5,  4,  3,  2,  1},
                   "\nStopped at radius 0. Left without tacsons: \n"
                   "  01=21000[k]"},
        RadiusCase{"OneKeepsIt",
                   thousands(3),
                   100,
                   "1\n",
                   {50, 50, 50},
                   "\nTacson 3: \n  01=3000[k]"},
        // Rmin 5 times a huge coefficient, held at 32767: one taxon.
        RadiusCase{"AboveOneGrowsIt",
                   {1, 5000, 20000, 32767},
                   10,
                   "1e30\n",
                   {32767},
                   "\nTacson 1: \n  01=01  02=5000  03=20000  04=32767[k]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clustering, TenTwelveAndThirty) {
  picks.values = {pick(1, 3)};       // start on 12
  cluster({10, 12, 30}, 10, "1\n");  // carried M is 6; radius 5
  const std::string& s = screen();
  // Around 12 the bounds are 7 and 17, around 11 they are 6 and 16. Both passes take 10 and 12,
  // whose mean is 22 / 2 = 11, so the second pass settles the taxon.
  const std::string pass =
      "\nTacson with radius R=5, center=12\nTacson: \n"
      "  01=10  02=12\n2 Elements in tacson. " +
      prompt +
      "[k]\nCenter of weight: 11.000000[k]"
      "\nTacson with radius R=5, center=11\nTacson: \n"
      "  01=10  02=12\n2 Elements in tacson. " +
      prompt +
      "[k]\nCenter of weight: 11.000000[k]"
      "\f\nData that left without tacsons: Data printing... \n"
      "  01=30" +
      listing_prompt + "[k]";
  EXPECT_NE(s.find(pass), std::string::npos) << s;
  EXPECT_NE(
      report().find("\nTacson 1: \n  01=10  02=12\nTacson 2: \n  01=30[k]"),
      std::string::npos);
}

TEST_F(Clustering, AFloatSumOfEqualValuesFallsJustBelow) {
  // Around 29 the radius takes values above 28 and below 30, which is all five.
  cluster({29, 29, 29, 29, 29}, 1, "1\n");  // radius 1
  // The mean should be 29, but the float result truncates to 28. The next interval runs from 27 to
  // 29 with both ends left out, so it loses every element.
  EXPECT_NE(screen().find("\nCenter of weight: 28.999998[k]"
                          "\nTacson with radius R=1, center=28\nTacson: \n\n"
                          "0 Elements in tacson. "),
            std::string::npos);
}

// Range 3 carries M = 2.5 exactly into taxon 1, and its first pass, on
// {3, 2}, yields 2.5 too. The taxon must still be the set that is taken
// out: the 1 that the interval around 2 reaches belongs to it.
TEST_F(Clustering, AFirstPassThatMatchesTheCarriedMeanGoesOn) {
  // Around 3 the bounds are 1 and 5, so the 1 stays out and the mean is 5 / 2 = 2.5. Around 2 they
  // are 0 and 4 and all three are in. If the loop compared its first mean with the carried one, it
  // would stop before that second interval.
  picks.values = {pick(0, 3)};   // start on 3
  cluster({3, 2, 1}, 3, "1\n");  // radius 2
  const std::string& s = screen();
  EXPECT_NE(
      s.find("\nTacson with radius R=2, center=3\nTacson: \n  01=03  02=02\n"),
      std::string::npos);
  // A further pass right after the matching mean shows that the taxon did not end there.
  EXPECT_NE(
      s.find(
          "\nCenter of weight: 2.500000[k]\nTacson with radius R=2, center=2"),
      std::string::npos);
  EXPECT_NE(report().find("\nTacson 1: \n  01=03  02=02  03=01[k]"),
            std::string::npos);
  // Nothing is left, so the 1 was taken out with the others.
  EXPECT_EQ(run.n, 0);
}

TEST_F(Clustering, EscapeEndsTheRunInTheMiddleOfTheIteration) {
  picks.values = {pick(1, 3)};
  // M[data], whole-range view, then taxon 1: view, center (Escape, which
  // continues), view (Escape, which ends the run).
  script.keys = {'k', 'k', 'k', 27, 27};
  EXPECT_THROW(cluster({10, 12, 30}, 10, "1\n"), Quit);
  // Both passes were begun; the second Escape came at the view of the later one.
  EXPECT_EQ(count(script.screen, "\nTacson with radius"), 2);
}

TEST_F(Clustering, EscapeElsewhereIsAnOrdinaryKey) {
  picks.values = {pick(1, 3)};
  // Escape at M[data], at every center of weight, listing and the report;
  // 'k' at the five taxon views.
  script.keys = {27, 'k', 'k', 27, 'k', 27, 27, 'k', 27, 'k', 27, 27, 27};
  EXPECT_NO_THROW(cluster({10, 12, 30}, 10, "1\n"));
  // One wait at M[data] and one at the whole-range view, five for each of the two taxa (two views,
  // two centers, one listing) and one at the report: 2 + 10 + 1 = 13. A wait added or dropped
  // would also shift the scripted keys to other places.
  EXPECT_EQ(script.waits, 13);
  EXPECT_EQ(run.n, 0);
}

// ---- The report
// ----------------------------------------------------------------

TEST_F(Clustering, ReportLineBreaks) {
  // Five equal values make one taxon of five, four make one of four.
  picks.values = {pick(0, 9), pick(0, 4)};
  cluster({10, 10, 10, 10, 10, 900, 900, 900, 900}, 10, "1\n");
  // The fifth entry ends its row, and the next heading begins with a newline of its own, so an
  // empty line stands between the taxa. Four entries end no row and leave none.
  EXPECT_EQ(report(),
            "\f\nTacsons creating complite.\nList of All Tacsons: "
            "\nTacson 1: \n  01=10  02=10  03=10  04=10  05=10\n"
            "\nTacson 2: \n  01=900  02=900  03=900  04=900[k]");
}

TEST_F(Clustering, AHundredMembersAreListedInFull) {
  // Radius 50 around the equal values takes all hundred, so the report has a single taxon.
  cluster(std::vector<int16_t>(100, 50), 100, "1\n");
  const std::string r = report();
  EXPECT_EQ(entries(r).size(), 100u);
  EXPECT_NE(r.find("  50=50\n[k]  51=50"), std::string::npos);
  // The hundredth entry ends a row and the second fifty, so the listing pauses there; the other
  // "[k]" is the wait that closes the report.
  const std::string end = "  99=50  100=50\n[k][k]";
  EXPECT_EQ(r.substr(r.size() - end.size()), end);
}

// Every listing pause of the clustering, in a view, in the report and in
// the elements left, shows the hint that the explanations set.
TEST_F(Clustering, EveryListingPauseShowsTheHint) {
  con::set_pause_hint("-- more");
  // The whole-range view and two passes of 100, then the report's 100.
  cluster(std::vector<int16_t>(100, 50), 100, "1\n");
  // Each listing of 100 pauses after the 50th and the 100th entry, and there are four of them: 4 x
  // 2 = 8. The waits at M[data], at the prompts and at the centers add no hint.
  EXPECT_EQ(script.hints, std::vector<std::string>(8, "-- more"));

  // A second run in the same test starts from a fresh state, so the hint has to be set again.
  fresh_run();
  con::set_pause_hint("-- more");
  // A coefficient of 0 leaves all 60: the view's pause, then the report's.
  cluster(std::vector<int16_t>(60, 50), 100, "0\n");
  // Sixty entries pass only one fiftieth, so each of the two listings pauses once.
  EXPECT_EQ(script.hints, std::vector<std::string>(2, "-- more"));
  EXPECT_NE(report().find("Left without tacsons: \n"), std::string::npos);
}

TEST_F(Clustering, NoTaxaShowsOnlyTheHeadings) {
  cluster({}, 10, "0.9\n");
  // With no element left over, the line that tells where the clustering stopped is absent too.
  EXPECT_EQ(report(),
            "\f\nTacsons creating complite.\nList of All Tacsons: [k]");
}

// ---- Whole runs
// -------------------------------------------------------------------

TEST_F(Clustering, TheSmallRun) {
  script.lines = {"5\n", "10\n", "0.9\n"};
  for (int v : {3, 9, 4, 10, 2}) picks.values.push_back(pick_value(v, 10));
  picks.values.push_back(pick(3, 5));  // taxon 1 starts on the fourth element
  // Taxon 1 took 9 and 10, so this picks among three, and position 0 is the 3.
  picks.values.push_back(pick(0, 3));
  run_program();
  // Used for both passes of taxon 1: the center moves from 10 to 9, but the elements taken stay
  // the same.
  const std::string view_9_10 =
      "\nTacson: \n  02=09  04=10\n2 Elements in tacson. " + prompt +
      "[k]\nCenter of weight: 9.500000[k]";
  const std::string view_3_4_2 =
      "\nTacson: \n  01=03  02=04  03=02\n"
      "3 Elements in tacson. " +
      prompt + "[k]\nCenter of weight: 3.000000[k]";
  // Positions are counted anew after each removal and within each taxon: 4 is 03 in the first
  // listing and 02 once 9 is out, and 9 is 01 in the report. The last listing is empty and still
  // waits for a key.
  EXPECT_EQ(screen(),
            "\f\nNumber of elements: \nRange 1... "
            "\nRandomizing Data creating: N=5; Range=1--10 ..." +
                prompt +
                "[k]"
                "Data printing... \n  01=03  02=09  03=04  04=10\n  05=02" +
                listing_prompt +
                "[k]"
                "\f\nForel tacsonomy produsing...\nTakson koeficient = "
                "\nM[data]=6.000000[k]\nTacson with minimal radius Rmin=5."
                "\nTacson: \n  01=03  02=09  03=04  04=10  05=02\n\n"
                "5 Elements in tacson. " +
                prompt +
                "[k]"
                "\nTacson with radius R=4, center=10" +
                view_9_10 + "\nTacson with radius R=4, center=9" + view_9_10 +
                "\f\nData that left without tacsons: Data printing... \n"
                "  01=03  02=04  03=02" +
                listing_prompt +
                "[k]"
                "\nTacson with radius R=3, center=3" +
                view_3_4_2 + "\nTacson with radius R=3, center=3" + view_3_4_2 +
                "\f\nData that left without tacsons: Data printing... \n" +
                listing_prompt +
                "[k]"
                "\f\nTacsons creating complite.\nList of All Tacsons: "
                "\nTacson 1: \n  01=09  02=10"
                "\nTacson 2: \n  01=03  02=04  03=02[k]");
}

// From the listing on, a sample given in a file runs exactly as the same
// sample drawn, with the same taxon starts.
TEST_F(Clustering, AGivenSampleRunsAsTheSameSampleDrawn) {
  const std::vector<int16_t> values = {20, 7, 15, 19, 8, 7, 17, 3};
  // Position 3 is 19, and with Rmin 10 times 0.9 the radius is 9. It takes 20, 15, 19 and 17, so
  // the second start is picked among the four elements left.
  const std::vector<int> starts = {pick(3, 8), pick(0, 4)};
  script.lines = {"8\n", "20\n", "0.9\n"};
  for (int v : values) picks.values.push_back(pick_value(v, 20));
  // The drawn run uses up eight picks for its values first, so the starts go behind them.
  picks.values.insert(picks.values.end(), starts.begin(), starts.end());
  run_program();
  // Copied before fresh_run, since the second run has a screen of its own.
  const std::string drawn = screen();

  fresh_run();
  state.given = GivenSample{"sample.txt", values};
  // A given sample brings its count and Range, so the coefficient is the only entry.
  script.lines = {"0.9\n"};
  picks.values = {starts.begin(), starts.end()};
  run_program();
  const std::string given = screen();
  // The screens can differ only before the listing, where one run asks and draws and the other
  // names its file.
  const std::size_t listing = given.find("Data printing... ");
  EXPECT_EQ(given.substr(0, listing),
            "\f\nData from sample.txt: N=8; Range=1--20 ..." + prompt + "[k]");
  EXPECT_EQ(given.substr(listing),
            drawn.substr(drawn.find("Data printing... ")));
  // The taxon starts are picked at random even when the sample is given.
  EXPECT_TRUE(picks.randomized);
}

struct StopCase {
  const char* range;
  const char* mean;
  const char* r_min;
  const char* stop;
};

class StopsAtOnce : public Clustering,
                    public ::testing::WithParamInterface<StopCase> {};

// Range 1 and 2 shrink Rmin 1 to 0; a negative Range has Rmin below 0.
TEST_P(StopsAtOnce, BeforeAnyTaxon) {
  const StopCase& c = GetParam();
  // No coefficient is scripted, so the input ends there and 0.9 stays.
  script.lines = {"3\n", c.range};
  // Raw picks, from the bottom, the middle and the top of their span, instead of pick_value, as
  // the Range may be 0 or negative here.
  picks.values = {0, 16384, 32767};
  run_program();
  std::string entries_text;
  // No taxon forms, so run.d still holds the three numbers drawn. The expected entries are built
  // from it, and the test need not work out what a negative Range draws.
  for (int i = 0; i < 3; i++) {
    char entry[16];
    std::snprintf(entry, sizeof entry, "  %.2d=%.2d", i + 1, run.d[i]);
    entries_text += entry;
  }
  const std::string s = screen();
  EXPECT_NE(s.find(std::string("\nM[data]=") + c.mean +
                   "[k]\nTacson with minimal radius Rmin=" + c.r_min + "."),
            std::string::npos)
      << s;
  EXPECT_EQ(count(s, "Tacson with radius"), 0);
  EXPECT_EQ(
      report(),
      std::string("\f\nTacsons creating complite.\nList of All Tacsons: ") +
          c.stop + entries_text + "[k]");
}

// A radius that starts at or below 0 is reported as it is, not multiplied first: Range -5 gives
// (-5 + 1) / 2 = -2, and -2 times 0.9 would truncate to -1.
INSTANTIATE_TEST_SUITE_P(
    Ranges, StopsAtOnce,
    ::testing::Values(
        StopCase{"1\n", "1.500000", "1",
                 "\nStopped at radius 0. Left without tacsons: \n"},
        StopCase{"2\n", "2.000000", "1",
                 "\nStopped at radius 0. Left without tacsons: \n"},
        StopCase{"0\n", "1.000000", "0",
                 "\nStopped at radius 0. Left without tacsons: \n"},
        StopCase{"-1\n", "0.000000", "0",
                 "\nStopped at radius 0. Left without tacsons: \n"},
        StopCase{"-5\n", "0.000000", "-2",
                 "\nStopped at radius -2. Left without tacsons: \n"},
        StopCase{"-32768\n", "0.000000", "-16383",
                 "\nStopped at radius -16383. Left without tacsons: \n"}));

struct CoefficientCase {
  const char* kof;
  // The radius in the report, truncated toward zero: 5 x -1.5 = -7.5 gives -7, and 5 x 0.19 = 0.95
  // gives 0.
  const char* stop;
};

class LowCoefficient : public Clustering,
                       public ::testing::WithParamInterface<CoefficientCase> {};

// Rmin 5 times the coefficient: 0, or below 0, before any taxon.
TEST_P(LowCoefficient, StopsAtOnceAtTheShrunkRadius) {
  cluster({3, 4}, 10, GetParam().kof);
  EXPECT_EQ(count(screen(), "Tacson with radius"), 0);
  EXPECT_EQ(report(),
            std::string("\f\nTacsons creating complite.\nList of All Tacsons: "
                        "\nStopped at radius ") +
                GetParam().stop +
                ". Left without tacsons: \n  01=03  02=04[k]");
  // Both elements are still in the list, since the run stopped before a taxon could take any.
  EXPECT_EQ(run.n, 2);
}

INSTANTIATE_TEST_SUITE_P(Coefficients, LowCoefficient,
                         ::testing::Values(CoefficientCase{"0\n", "0"},
                                           CoefficientCase{"-1.5\n", "-7"},
                                           CoefficientCase{"1e-30\n", "0"},
                                           CoefficientCase{"0.19\n", "0"}));

// Radius 1 and coefficient 1 on five 29s: every taxon finds 28.999998, then
// nothing, and takes out nothing, until the table is full.
TEST_F(Clustering, EmptyTaxaUntilTheTableIsFull) {
  cluster({29, 29, 29, 29, 29}, 1, "1\n");
  // M[data] 1.5 truncates to 1, and Rmin 1 around it reaches no 29, so even the first view is
  // empty.
  std::string expected =
      "\f\nForel tacsonomy produsing...\nTakson koeficient = "
      "\nM[data]=1.500000[k]\nTacson with minimal radius Rmin=1."
      "\nTacson: \n\n0 Elements in tacson. " +
      prompt + "[k]";
  // The same list after each taxon, as an empty one takes nothing out.
  const std::string left =
      "\f\nData that left without tacsons: Data printing... \n"
      "  01=29  02=29  03=29  04=29\n  05=29" +
      listing_prompt + "[k]";
  const std::string nothing =
      "\nTacson: \n\n0 Elements in tacson. " + prompt + "[k]";
  const std::string five =
      "\nTacson: \n  01=29  02=29  03=29  04=29  05=29\n\n"
      "5 Elements in tacson. " +
      prompt + "[k]";
  std::string headings;
  // Each taxon makes three passes. The first finds five elements and the center moves to 28, which
  // finds none. An empty view has a mean of 0, so the third pass is around 0; it finds none again,
  // the mean repeats, and the taxon settles with no members. The table is full after 99.
  for (int t = 1; t <= 99; t++) {
    expected += "\nTacson with radius R=1, center=29" + five +
                "\nCenter of weight: 28.999998[k]"
                "\nTacson with radius R=1, center=28" +
                nothing +
                "\nCenter of weight: 0.000000[k]"
                "\nTacson with radius R=1, center=0" +
                nothing + "\nCenter of weight: 0.000000[k]" + left;
    headings += "\nTacson " + std::to_string(t) + ": \n";
  }
  expected +=
      "\f\nTacsons creating complite.\nList of All Tacsons: " + headings +
      "\nStopped after 99 tacsons. Left without tacsons: \n"
      "  01=29  02=29  03=29  04=29  05=29\n[k]";
  EXPECT_EQ(screen(), expected);
}

TEST_F(Clustering, RangeThirtyTwoThousandSevenHundredSixtySeven) {
  // The extremes of 16 bits: Range + 1 is 32768, which no int16_t holds, yet Rmin must be 16384.
  // Doubled, the radius would be 32768 too and is held at 32767. The bounds around 16384 then
  // reach from -16383 to 49151.
  script.lines = {"3\n", "32767\n", "2\n"};
  for (int v : {1, 16384, 32767}) picks.values.push_back(pick_value(v, 32767));
  picks.values.push_back(pick(1, 3));
  run_program();
  const std::string s = screen();
  EXPECT_NE(
      s.find("\nM[data]=16384.089844[k]\nTacson with minimal radius Rmin=16384."
             "\nTacson: \n  01=01  02=16384  03=32767\n3 Elements in tacson. "),
      std::string::npos);
  EXPECT_NE(s.find("\nTacson with radius R=32767, center=16384\nTacson: \n"
                   "  01=01  02=16384  03=32767\n"),
            std::string::npos);
  EXPECT_EQ(report(),
            "\f\nTacsons creating complite.\nList of All Tacsons: "
            "\nTacson 1: \n  01=01  02=16384  03=32767[k]");
}

// ---- Every run ends and keeps every element
// --------------------------------------

TEST_F(Clustering, EveryRunEndsAndAccountsForEveryElement) {
  // The seed is fixed and mt19937 is defined by the standard, so a failing run number gives the
  // same run again.
  std::mt19937 rng(20261222);
  // Shrinking, steady and growing radii, a zero, a negative and an entry that is no number.
  const std::vector<const char*> kofs = {"0.9\n", "0.5\n", "0.99\n", "1\n",
                                         "1.1\n", "3\n",   "0.1\n",  "0\n",
                                         "-2\n",  "x\n"};
  for (int run_no = 0; run_no < 1500; run_no++) {
    fresh_run();
    // From -10 to 119, so empty lists come up as well as counts above 100.
    const int count_in = static_cast<int>(rng() % 130) - 10;
    // Every tenth run takes its Range from all 16-bit values, negative ones included. Of the
    // others, those divisible by 3 stay below 20, where values repeat and radii vanish early, and
    // the rest go up to 32767.
    const int range = run_no % 10 == 0 ? static_cast<int>(rng() % 65536) - 32768
                      : run_no % 3 == 0 ? static_cast<int>(rng() % 20)
                                        : static_cast<int>(rng() % 32768);
    script.lines = {std::to_string(count_in) + "\n",
                    std::to_string(range) + "\n", kofs[rng() % kofs.size()]};
    // More than a run can use: at most 119 draws and one start for each of 99 taxa.
    for (int i = 0; i < 5000; i++)
      picks.values.push_back(static_cast<int>(rng() % 32768));
    SCOPED_TRACE("run " + std::to_string(run_no));
    // ASSERT, not EXPECT, so the loop stops at the first run that fails and the trace names it.
    ASSERT_NO_THROW(run_program());

    // What the first listing shows must come back in the report, within a taxon or among the
    // elements left.
    ASSERT_EQ(test::listed_sample(screen()), test::reported(screen()));
    // The table ends at 99 taxa, whatever the input.
    ASSERT_EQ(count(report(), "\nTacson 100: "), 0);
  }
}

}  // namespace
