// --plane through the built program: the dialogue of a small sample against
// figures worked by hand, its Range, and every mode once (the point files
// it refuses stand with the other bad files, in data_test.cpp).
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "scratch.h"
#include "text.h"

namespace {

using Plane = test::ScratchFolder;

const std::string prompt = "\nComplite (press any key for continue).\n";
const std::string listing_prompt = "\nComplite (press any key for continue).";

// Two round groups, far apart: A = (1,1) (3,1) (2,4), B = (9,9) (10,8).
const char two_groups[] = "# x y\n1 1\n9 9\n3 1\n10 8\n2 4\n";

// Range 10: M[data] is 6 on each axis, and m = max(6 - 1, 10 - 6) = 5, so
// Rmin = isqrt(50) + 1 = 8, whose circle around (6,6) holds all five.
// Taxon 1 has radius trunc(8 * 0.9) = 7 and starts, for seed 2, on (1,1):
// B lies 8^2 + 8^2 = 128 > 49 away, so A is taken, with the center of
// weight (2,2), which the second pass repeats. Taxon 2, radius 6, starts
// on (10,8) and settles on (9.5,8.5), centered on (9,8).
TEST_F(Plane, ASmallRunShowsTheFiguresWorkedByHand) {
  const std::string path = file("groups.txt", two_groups);
  const test::Result r = test::run_forel(
      "", {"--plane", "--data", path, "--seed", "2", "--batch"});
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  const std::string a = "  01=(01,01)  03=(03,01)  05=(02,04)\n";
  const std::string b = "  01=(09,09)  02=(10,08)\n";
  EXPECT_EQ(r.out,
            "\f\nData from " + path + ": N=5; Range=1--10 ..." + prompt +
                "Data printing... \n"
                "  01=(01,01)  02=(09,09)  03=(03,01)  04=(10,08)\n"
                "  05=(02,04)" +
                listing_prompt +
                "\f\nForel tacsonomy produsing...\nTakson koeficient = \n"
                "M[data]=(6.000000,6.000000)\n"
                "Tacson with minimal radius Rmin=8.\nTacson: \n"
                "  01=(01,01)  02=(09,09)  03=(03,01)  04=(10,08)  "
                "05=(02,04)\n\n5 Elements in tacson. " +
                prompt + "\nTacson with radius R=7, center=(1,1)\nTacson: \n" +
                a + "3 Elements in tacson. " + prompt +
                "\nCenter of weight: (2.000000,2.000000)"
                "\nTacson with radius R=7, center=(2,2)\nTacson: \n" +
                a + "3 Elements in tacson. " + prompt +
                "\nCenter of weight: (2.000000,2.000000)"
                "\f\nData that left without tacsons: Data printing... \n" +
                b.substr(0, b.size() - 1) + listing_prompt +
                "\nTacson with radius R=6, center=(10,8)\nTacson: \n" + b +
                "2 Elements in tacson. " + prompt +
                "\nCenter of weight: (9.500000,8.500000)"
                "\nTacson with radius R=6, center=(9,8)\nTacson: \n" +
                b + "2 Elements in tacson. " + prompt +
                "\nCenter of weight: (9.500000,8.500000)"
                "\f\nData that left without tacsons: Data printing... \n" +
                listing_prompt +
                "\f\nTacsons creating complite.\nList of All Tacsons: "
                "\nTacson 1: \n  01=(01,01)  02=(03,01)  03=(02,04)\n"
                "Tacson 2: \n  01=(09,09)  02=(10,08)");
  EXPECT_EQ(r.err, "");
}

// A drawn sample keeps the three questions; each point draws x, then y.
TEST_F(Plane, ADrawnSampleListsPoints) {
  const test::Result r =
      test::run_forel("7\n100\n0.9\n", {"--plane", "--seed", "3", "--batch"});
  ASSERT_TRUE(test::exited_with(r, 0));
  EXPECT_NE(r.out.find("Randomizing Data creating: N=7; Range=1--100 ..."),
            std::string::npos);
  EXPECT_NE(r.out.find("\nM[data]=(51.000008,51.000008)"
                       "\nTacson with minimal radius Rmin=71."),
            std::string::npos);
  const std::string listing = r.out.substr(0, r.out.find('\f', 1));
  const std::string report = r.out.substr(r.out.rfind("List of All"));
  EXPECT_EQ(test::count(listing, "=("), 7);
  EXPECT_EQ(test::count(report, "=("), 7);
}

TEST_F(Plane, ATypedRangeAbove9999IsHeldThere) {
  const test::Result r =
      test::run_forel("5\n12000\n0.9\n", {"--plane", "--seed", "1", "--batch"});
  ASSERT_TRUE(test::exited_with(r, 0));
  EXPECT_NE(r.out.find("N=5; Range=1--9999 ..."), std::string::npos);
}

// A run, or a comparison, takes the plane's Range.
struct AboveTheRange {
  const char* name;
  std::vector<std::string> args;
};

class RangeAbove9999 : public Plane,
                       public ::testing::WithParamInterface<AboveTheRange> {};

TEST_P(RangeAbove9999, IsAUsageError) {
  const test::Result r = test::run_forel("", GetParam().args);
  EXPECT_TRUE(test::exited_with(r, 2));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "forel: invalid argument '10000' for '--range': a whole number "
            "from 1 to 9999 is needed in the plane\nTry 'forel --help'.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Options, RangeAbove9999,
    ::testing::Values(
        AboveTheRange{"ARun", {"--plane", "--count", "5", "--range", "10000"}},
        AboveTheRange{"AComparison",
                      {"--plane", "--compare", "0.5,0.9", "--count", "9",
                       "--range", "10000", "--seed", "3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without --plane, a file of pairs is read as single values.
TEST_F(Plane, WithoutItAFileOfPairsIsValues) {
  const std::string path = file("groups.txt", two_groups);
  const test::Result r =
      test::run_forel("", {"--data", path, "--seed", "2", "--batch"});
  ASSERT_TRUE(test::exited_with(r, 0));
  EXPECT_NE(r.out.find("N=10; Range=1--10 ..."), std::string::npos);
}

// ---- Every mode in the plane
// ---------------------------------------------------

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One row per point, in the order of the first listing, as taxa took them
// in the small run above.
TEST_F(Plane, CsvHasARowPerPointWithItsXAndY) {
  const std::string data = file("groups.txt", two_groups);
  const std::string csv = folder_ + "/taxa.csv";
  const test::Result r = test::run_forel(
      "", {"--plane", "--data", data, "--seed", "2", "--batch", "--csv", csv});
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  EXPECT_EQ(read(csv),
            "element,x,y,taxon,radius,center_of_weight_x,center_of_weight_y\n"
            "1,1,1,1,7,2.000000,2.000000\n"
            "2,9,9,2,6,9.500000,8.500000\n"
            "3,3,1,1,7,2.000000,2.000000\n"
            "4,10,8,2,6,9.500000,8.500000\n"
            "5,2,4,1,7,2.000000,2.000000\n");
}

// The membership as sums of squares: in taxon 1's first pass around (1,1),
// (2,4) is the farthest member and (9,9) the nearest point outside.
TEST_F(Plane, ExplainShowsMembershipAsSumsOfSquares) {
  const std::string data = file("groups.txt", two_groups);
  const test::Result r = test::run_forel(
      "", {"--plane", "--data", data, "--seed", "2", "--batch", "--explain"});
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  for (const char* said :
       {"-- The farthest member: (2-1)^2 + (4-1)^2 = 10 < 7^2 = 49: inside.",
        "-- The nearest point outside: (9-1)^2 + (9-1)^2 = 128 >= 7^2 = 49: "
        "outside.",
        "-- Sum of x 6, count 3: 6 / 3 = 2.",
        "-- Sum of y 6, count 3: 6 / 3 = 2.",
        "-- Sum of x 19, count 2: 19 / 2 = 9.5.",
        "isqrt(50) + 1 = 8, the least radius whose circle holds the field's"})
    EXPECT_NE(r.out.find(said), std::string::npos) << said;
}

// Through a pipe the field is 20 cells by 10 rows in a frame; ASCII where
// the locale is not UTF-8, braille where it is.
TEST_F(Plane, PlotDrawsEachViewsField) {
  const std::string data = file("groups.txt", two_groups);
  const char* const kept = std::getenv("LANG");
  const std::string lang_before = kept ? kept : "";
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  for (const char* lang : {"C", "C.UTF-8"}) {
    setenv("LANG", lang, 1);
    const test::Result r =
        test::run_forel("", {"--plane", "--data", data, "--seed", "2",
                             "--batch", "--plot", "--color=never"});
    ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
    EXPECT_EQ(test::count(r.out, "\n----------------------\n"), 2 * 6) << lang;
    EXPECT_NE(r.out.find("x, y 1 to 10; center (1,1), R=7"), std::string::npos);
    EXPECT_EQ(r.out.find("\xE2\xA0") != std::string::npos,
              std::string(lang) == "C.UTF-8");
  }
  if (kept)
    setenv("LANG", lang_before.c_str(), 1);
  else
    unsetenv("LANG");
}

TEST_F(Plane, ColourMarksThePictureOnly) {
  const std::string data = file("groups.txt", two_groups);
  const std::vector<std::string> args = {
      "--plane", "--data", data, "--seed", "2", "--batch", "--plot"};
  std::vector<std::string> coloured = args;
  coloured.push_back("--color=always");
  const test::Result plain = test::run_forel("", args);
  const test::Result r = test::run_forel("", coloured);
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  EXPECT_NE(r.out.find("\x1b["), std::string::npos);
  EXPECT_EQ(test::without_sgr(r.out), plain.out);
}

TEST_F(Plane, HtmlHasTheRunPauseByPause) {
  const std::string data = file("groups.txt", two_groups);
  const std::string html = folder_ + "/run.html";
  const test::Result r = test::run_forel(
      "",
      {"--plane", "--data", data, "--seed", "2", "--batch", "--html", html});
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  const std::string page = read(html);
  EXPECT_NE(page.find("N=5; Range=1--10"), std::string::npos);
  EXPECT_NE(page.find("Center of weight: (9.500000,8.500000)"),
            std::string::npos);
  // Each view a square of Range + 1 with y up, its circle at its radius
  // around its center: taxon 1's first around (1,1), drawn at 11 - 1.
  EXPECT_EQ(test::count(page, "<svg class=\"plane\" viewBox=\"0 0 11 11\""), 6);
  for (const char* drawn :
       {"<circle class=\"ic\" cx=\"6\" cy=\"5\" r=\"8\"",
        "<circle class=\"ic\" cx=\"1\" cy=\"10\" r=\"7\"",
        "<title>circle of radius 7 around center (1,1); 3 members inside it, "
        "2 points outside; a point on the circle is outside it</title>",
        "Taxon 2, pass 2: R=6, center (9,8)",
        "Taxon 2, pass 1: center of weight (9.500000,8.500000)"})
    EXPECT_NE(page.find(drawn), std::string::npos) << drawn;
  // The report: each taxon's points and last circle in its colour.
  const std::string report = page.substr(page.rfind("<section"));
  EXPECT_NE(report.find("<title>2 tacsons, each with its last circle, a "
                        "point on which is outside it"),
            std::string::npos);
  for (const char* ink : {"<circle class=\"b", "<path class=\"d"})
    EXPECT_EQ(test::count(report, ink), 2) << ink;
}

// A comparison's page in the plane: each choice's partition a square of
// its own on the partitions' slide, and no band of best partitions, which
// the plane has not.
TEST_F(Plane, AComparisonsPageHasASquareAChoiceAndNoBand) {
  const std::string data = file("groups.txt", two_groups);
  const std::string html = folder_ + "/compare.html";
  const test::Result r =
      test::run_forel("", {"--plane", "--data", data, "--seed", "2",
                           "--compare-radius", "3,6,9", "--html", html});
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  const std::string page = read(html);
  EXPECT_EQ(test::count(page, "<svg class=\"plane\" viewBox=\"0 0 11 11\""), 3);
  EXPECT_EQ(test::count(page, "<table class=\"band\""), 0);
  EXPECT_EQ(r.out.find("\ngroups "), std::string::npos);
}

// The shipped sets of points: the close pair splits at radius 12 and is
// taken at once at radius 20.
TEST(PlaneSampleSets, TheRadiusDecidesTheClosePair) {
  for (const auto& [radius, taxa] : {std::pair{"12", 2}, std::pair{"20", 1}}) {
    const test::Result r = test::run_forel(
        "", {"--plane", "--data", FOREL_SOURCE "/data/plane-close-pair.txt",
             "--radius", radius, "--seed", "1", "--batch"});
    ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
    const std::string report = r.out.substr(r.out.rfind("List of All"));
    EXPECT_EQ(test::count(report, "\nTacson "), taxa) << radius;
  }
  const test::Result three = test::run_forel(
      "", {"--plane", "--data", FOREL_SOURCE "/data/plane-three-groups.txt",
           "--coefficient", "0.5", "--seed", "1", "--batch"});
  ASSERT_TRUE(test::exited_with(three, 0));
  EXPECT_EQ(test::count(three.out.substr(three.out.rfind("List of All")),
                        "\nTacson "),
            3);
}

}  // namespace
