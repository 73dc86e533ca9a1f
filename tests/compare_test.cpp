// The comparison stage, in-process over a scripted console: it never
// waits or reads, and every line fits the window at every width, with its
// picture, colour and explanations.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "listeners/explanations.h"
#include "listeners/pictures.h"
#include "script.h"
#include "stages/compare.h"
#include "text.h"

namespace {

class CompareStage : public test::StageTest {
 protected:
  // Four groups, by the coefficients 0.3 (which comes to radius 0 with
  // elements left) and 1, or by the fixed radii 2 and 30.
  void compare(rules::Varied varied) {
    state.given = GivenSample{
        "groups.txt", {3, 4, 5, 6, 30, 31, 33, 34, 35, 60, 61, 62, 90, 91}};
    Comparison comparison{varied, {}, 7};
    if (varied == rules::Varied::coefficient)
      comparison.choices = {{"0.3", 0.3f}, {"1", 1}};
    else
      comparison.choices = {{"2", 2}, {"30", 30}};
    Compare(state, comparison);
  }
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t nl; (nl = text.find('\n', at)) != std::string::npos;
       at = nl + 1)
    lines.push_back(text.substr(at, nl - at));
  lines.push_back(text.substr(at));
  return lines;
}

TEST_F(CompareStage, NeverWaitsNorReadsAndEndsItsLastLine) {
  listeners::Pictures pictures(false);
  events::add_listener(pictures);
  compare(rules::Varied::coefficient);
  const std::string& shown = screen();
  EXPECT_EQ(script.waits, 0);
  EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "read"), 0);
  EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "entry"), 0);
  EXPECT_EQ(picks.drawn, 0);  // the console's generator is not the runs'
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), '\n');
  EXPECT_EQ(shown.find('\f'), std::string::npos);
  EXPECT_EQ(
      shown.rfind("Data from groups.txt: N=14; Range=1--91; --seed 7\n", 0),
      0u);
  EXPECT_NE(shown.find("\nK=0.3 "), std::string::npos);  // the picture
  EXPECT_NE(shown.find("\n0.3        2  5 4 +5 left "), std::string::npos);
}

// The runs of the start seeds are said as they are made: a file's are the
// runs of --seed s, a drawn sample's keep it and take only their starts.
TEST_F(CompareStage, SaysWhereTheRunsOfTheStartSeedsComeFrom) {
  listeners::Explanations explanations;
  events::add_listener(explanations);
  compare(rules::Varied::radius);
  const std::string given = screen();
  EXPECT_NE(given.find("-- Each row is one run straight through with its "
                       "first radius,"),
            std::string::npos);
  EXPECT_NE(given.find("start seed s is the run of --seed s."),
            std::string::npos);
  EXPECT_NE(given.find("\n-- sum|x-c| adds up how far each member lies"),
            std::string::npos);

  fresh_run();
  events::add_listener(explanations);
  state.answers.count = Answer<int16_t>{"30", 30};
  state.answers.range = Answer<int16_t>{"90", 90};
  Compare(state, {rules::Varied::coefficient, {{"0.5", 0.5}}, 3});
  const std::string drawn = screen();
  EXPECT_EQ(drawn.rfind("Drawn sample: N=30; Range=1--90; --seed 3\n", 0), 0u);
  EXPECT_NE(drawn.find("only the random starts of the tacsons come from "
                       "seed s, as in"),
            std::string::npos);
  EXPECT_NE(drawn.find("the run of --seed 3 --start-seed s."),
            std::string::npos);
}

// The heading again right above the table where the picture pushed it
// up; words said of the runs alone do not, so that they only add lines.
TEST_F(CompareStage, RepeatsTheHeadingAboveTheTableUnderAPicture) {
  const std::string heading =
      "Data from groups.txt: N=14; Range=1--91; --seed 7";
  const std::string above = "\n" + heading + "\nK    tacsons  sizes";
  listeners::Pictures pictures(false);
  events::add_listener(pictures);
  compare(rules::Varied::coefficient);
  EXPECT_EQ(test::count(screen(), heading), 2);
  EXPECT_NE(screen().find("\n\n" + heading.substr(0, 10)), std::string::npos);
  EXPECT_NE(screen().find(above), std::string::npos);

  for (const int width : {80, 8}) {  // too narrow for a picture at 8
    fresh_run();
    script.width = width;
    listeners::Explanations explanations;
    events::add_listener(explanations);
    compare(rules::Varied::coefficient);
    EXPECT_EQ(test::count(screen(), "N=14;"), 1) << width;
  }
  fresh_run();
  script.width = 8;
  events::add_listener(pictures);
  compare(rules::Varied::coefficient);
  EXPECT_EQ(test::count(screen(), "N=14;"), 1);
}

// Then the band, and the start seed in the heading where it was given.
TEST_F(CompareStage, ShowsTheBandAndNamesAStartSeed) {
  state.given = GivenSample{
      "groups.txt", {3, 4, 5, 6, 30, 31, 33, 34, 35, 60, 61, 62, 90, 91}};
  Compare(state, {rules::Varied::radius, {{"8", 8}}, 7, 12});
  const std::string& shown = screen();
  EXPECT_EQ(shown.rfind("Data from groups.txt: N=14; Range=1--91; --seed 7 "
                        "--start-seed 12\n",
                        0),
            0u);
  const std::size_t band = shown.find("\n\ngroups     ");
  ASSERT_NE(band, std::string::npos);
  EXPECT_LT(shown.find("R  tacsons"), band);
  EXPECT_NE(
      shown.find("\nThe best partitions are clearest with 4 groups (*).", band),
      std::string::npos);
}

struct Width {
  rules::Varied varied;
  bool colour, explain;
  int narrowest;  // the least width it is tried at
};

class CompareWidth : public CompareStage,
                     public ::testing::WithParamInterface<Width> {};

// From 1 column to 160, no line is wider than the window; colour only adds
// codes. Explanations wrap like every explanation, which in the narrowest
// windows is wider than the window.
TEST_P(CompareWidth, NoLineIsWiderThanTheWindow) {
  const Width& w = GetParam();
  for (int width = w.narrowest; width <= 160; width++) {
    fresh_run();
    script.width = width;
    listeners::Pictures pictures(w.colour);
    events::add_listener(pictures);
    std::optional<listeners::Explanations> explanations;
    if (w.explain) events::add_listener(explanations.emplace());
    compare(w.varied);
    const std::string shown = test::without_sgr(screen());
    for (const std::string& line : lines_of(shown))
      ASSERT_LE(line.size(), static_cast<std::size_t>(width))
          << "at " << width << ": " << line;
    if (!w.colour) continue;
    fresh_run();
    script.width = width;
    listeners::Pictures plain(false);
    events::add_listener(plain);
    if (w.explain) events::add_listener(explanations.emplace());
    compare(w.varied);
    EXPECT_EQ(shown, test::without_sgr(screen())) << width;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CompareWidth,
    ::testing::Values(Width{rules::Varied::coefficient, false, false, 1},
                      Width{rules::Varied::radius, false, false, 1},
                      Width{rules::Varied::radius, true, false, 1},
                      Width{rules::Varied::coefficient, false, true, 13}),
    [](const auto& info) {
      return std::string(info.param.varied == rules::Varied::radius
                             ? "Radii"
                             : "Coefficients") +
             (info.param.colour ? "Coloured" : "") +
             (info.param.explain ? "Explained" : "");
    });

}  // namespace
