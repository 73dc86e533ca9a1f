// What a student sees at each pause, on a screen of 24 rows and 80
// columns: the view's picture at every view's pause, and the whole
// partition (with the reason the clustering stopped) at the last.
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "listeners/explanations.h"
#include "listeners/pictures.h"
#include "pictures/plot.h"
#include "script.h"
#include "stages/forel.h"
#include "stages/sample.h"

namespace {

constexpr std::size_t rows = 24;

// The rows on the screen when output stops at `end`: what came after the
// last clear, the last rows of it, the cursor's row (after the last line
// break) among them.
std::vector<std::string> screen_at(const std::string& out, std::size_t end) {
  std::string shown = out.substr(0, end);
  shown = shown.substr(shown.rfind('\f') + 1);
  std::string plain;
  for (std::size_t at = 0; at < shown.size(); at++) {
    if (shown.compare(at, 3, "[k]") == 0) {
      at += 2;
      continue;
    }
    plain += shown[at];
  }
  std::vector<std::string> lines(1);
  for (const char c : plain) {
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  if (lines.size() > rows) lines.erase(lines.begin(), lines.end() - rows);
  return lines;
}

bool on_screen(const std::vector<std::string>& screen,
               const std::string& line) {
  for (const std::string& row : screen)
    if (row == line) return true;
  return false;
}

struct ScreenRun {
  int seed;
  bool explain;
};

class AtEveryPause : public test::StageTest,
                     public ::testing::WithParamInterface<ScreenRun> {};

TEST_P(AtEveryPause, WhatThePauseIsAboutIsOnTheScreen) {
  listeners::Pictures pictures(false);
  std::optional<listeners::Explanations> explanations;
  events::add_listener(pictures);
  if (GetParam().explain) events::add_listener(explanations.emplace());
  std::mt19937 rng(static_cast<unsigned>(GetParam().seed));
  for (int i = 0; i < 2000; i++)
    picks.values.push_back(static_cast<int>(rng() % 32768));
  script.lines = {"100\n", "100\n", "0.9\n"};
  Dat_Create(state);
  Dat_Out(run);
  Forel(state);
  const std::string& out = screen();

  const std::string count_line = " Elements in tacson. ";
  int views = 0;
  for (std::size_t wait = out.find("[k]"); wait != std::string::npos;
       wait = out.find("[k]", wait + 1)) {
    // A view's pause: its count line, then the prompt.
    const std::size_t count = out.rfind(count_line, wait);
    if (count == std::string::npos ||
        out.find('\n', out.find('\n', count) + 1) + 1 != wait)
      continue;
    const std::vector<std::string> screen = screen_at(out, wait);
    const std::size_t count_start = out.rfind('\n', count) + 1;
    const std::size_t interval = out.rfind('\n', count_start - 2) + 1;
    const std::size_t density = out.rfind("\n1 |", count) + 1;
    const std::string interval_line =
        out.substr(interval, count_start - 1 - interval);
    const std::string density_line =
        out.substr(density, out.find('\n', density) - density);
    EXPECT_TRUE(on_screen(screen, density_line)) << density_line;
    EXPECT_TRUE(on_screen(screen, interval_line)) << interval_line;
    views++;
  }
  EXPECT_GT(views, 2);

  // The last pause: the report's picture from its density line on, the
  // reason it stopped and the end line.
  const std::vector<std::string> last = screen_at(out, out.rfind("[k]"));
  const std::size_t report = out.rfind("\nTacsons creating complite.");
  std::size_t at = out.find("\n1 |", report) + 1;
  int picture_lines = 0;
  // The picture runs from its density line to the first line that is none
  // of its own: a listing, an explanation, the final wait.
  for (std::size_t end = out.find_first_of("\n[", at);;
       at = end + 1, end = out.find_first_of("\n[", at)) {
    const std::string line = out.substr(at, end - at);
    if (line.empty() || line.rfind("Tacson ", 0) == 0 ||
        (line.rfind("  ", 0) == 0 && line.find('=') != std::string::npos) ||
        line.rfind("-- ", 0) == 0 || line.rfind("Stopped", 0) == 0)
      break;
    EXPECT_TRUE(on_screen(last, line)) << line;
    picture_lines++;
    if (end == std::string::npos || out[end] == '[') break;
  }
  EXPECT_GE(picture_lines, 5);  // density, taxa, scale, legend, a summary
  if (GetParam().explain) {
    EXPECT_TRUE(on_screen(last, "-- The next key ends the program."));
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, AtEveryPause,
                         ::testing::Values(ScreenRun{1, false},
                                           ScreenRun{2, true},
                                           ScreenRun{3, false},
                                           ScreenRun{4, true},
                                           ScreenRun{5, true}));

// Many taxa: at the last pause, with pictures and explanations, every
// taxon up to thirty is named on the screen, and so are the count of
// those left out and of those with no element.
struct ManyTaxa {
  const char* name;
  std::vector<int16_t> values;
  int16_t radius;
  int taxa;  // that the run forms
};

class AtTheLastPause : public test::StageTest,
                       public ::testing::WithParamInterface<ManyTaxa> {};

TEST_P(AtTheLastPause, EveryTaxonIsNamedUpToThirty) {
  listeners::Pictures pictures(false);
  listeners::Explanations explanations;
  events::add_listener(pictures);
  events::add_listener(explanations);
  state.given = GivenSample{"many.txt", GetParam().values};
  state.answers.radius = GetParam().radius;
  script.lines = {"1\n"};
  Dat_Create(state);
  Dat_Out(run);
  Forel(state);
  const std::string& out = screen();
  const std::vector<std::string> last = screen_at(out, out.rfind("[k]"));
  std::string shown;
  for (const std::string& row : last) shown += row + "\n";
  for (int t = 1; t <= std::min(GetParam().taxa, 30); t++) {
    const std::string named = t <= 9 ? std::to_string(t) + ":"
                                     : std::string(1, rules::taxon_glyph(t)) +
                                           " " + std::to_string(t) + ":";
    const bool found = shown.find("\n" + named) != std::string::npos ||
                       shown.find("  " + named) != std::string::npos;
    EXPECT_TRUE(found) << named << "\n" << shown;
  }
  EXPECT_TRUE(on_screen(last, "-- The next key ends the program."));
  if (GetParam().taxa > 30) {
    EXPECT_NE(shown.find(" more tacsons, listed above"), std::string::npos);
  }
}

std::vector<int16_t> spread(int count, int step) {
  std::vector<int16_t> values;
  for (int i = 1; i <= count; i++)
    values.push_back(static_cast<int16_t>(i * step));
  return values;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, AtTheLastPause,
    ::testing::Values(ManyTaxa{"Twenty", spread(20, 5), 2, 20},
                      ManyTaxa{"Thirty", spread(30, 1000), 2, 30},
                      ManyTaxa{"FortyFive", spread(45, 700), 1, 45},
                      // Five 29s at radius 1 fill the table with empty taxa.
                      ManyTaxa{"EmptyTaxa", {29, 29, 29, 29, 29, 50}, 1, 99}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
