// The console's record of pages, looking back at the pauses already shown
// and pauses that go on by themselves, in process: whole runs with and
// without pictures and explanations, looked back at every wait.
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/escapes.h"
#include "listeners/explanations.h"
#include "listeners/pictures.h"
#include "pages/page.h"
#include "pages/review.h"
#include "script.h"
#include "stages/forel.h"
#include "stages/sample.h"
#include "stages/state.h"

namespace {

using rules::Key;
using rules::KeyName;
using rules::Source;

const Key left{0, KeyName::left}, right{0, KeyName::right},
    home{0, KeyName::home}, end{0, KeyName::end};

struct Features {
  bool plot, colour, explain;
};

// A whole run of 100 elements, with what the features add.
class WholeRun {
 public:
  WholeRun(Features features, int seed) {
    if (features.plot) events::add_listener(pictures.emplace(features.colour));
    if (features.explain) events::add_listener(explanations.emplace());
    std::mt19937 rng(static_cast<unsigned>(seed));
    for (int i = 0; i < 2000; i++)
      picks.values.push_back(static_cast<int>(rng() % 32768));
  }
  void go() {
    Dat_Create(state);
    Dat_Out(state.run);
    Forel(state);
    con::flush();
  }
  test::Picks picks;
  State state;

 private:
  std::optional<listeners::Pictures> pictures;
  std::optional<listeners::Explanations> explanations;
};

const std::vector<std::string> answers = {"100\n", "100\n", "0.9\n"};

// Everything back to the start of a run on device.
void fresh_run(con::Device& device, WholeRun& run) {
  run.state = State{};
  con::connect(device, run.picks);
}

std::string without_key_marks(std::string text) {
  for (std::size_t at; (at = text.find("[k]")) != std::string::npos;)
    text.erase(at, 3);
  return text;
}

// The pages a plain run shows, one a wait: from the last clear (a form
// feed here) up to the wait.
std::vector<std::string> pages_of(const std::string& screen) {
  std::vector<std::string> pages;
  for (std::size_t wait = screen.find("[k]"); wait != std::string::npos;
       wait = screen.find("[k]", wait + 1)) {
    const std::size_t clear = screen.rfind('\f', wait);
    pages.push_back(
        without_key_marks(screen.substr(clear + 1, wait - clear - 1)));
  }
  return pages;
}

class Recorded : public ::testing::TestWithParam<Features> {
 protected:
  void TearDown() override { events::remove_listeners(); }
};

// The record holds every byte sent, wait by wait, marked with its source:
// the dialogue and the clears alone are the run without the features.
TEST_P(Recorded, TheRecordHoldsTheRunWaitByWait) {
  test::Script plain;
  {
    events::remove_listeners();
    WholeRun run({false, false, false}, 3);
    fresh_run(plain, run);
    plain.lines = {answers.begin(), answers.end()};
    run.go();
  }
  events::remove_listeners();
  WholeRun run(GetParam(), 3);
  test::Script script;
  fresh_run(script, run);
  script.lines = {answers.begin(), answers.end()};
  con::keep_pages();
  run.go();

  const rules::PageRecord& record = con::pages();
  ASSERT_EQ(record.waits(), script.waits);
  ASSERT_EQ(record.kept(), static_cast<std::size_t>(script.waits));
  std::string sent, dialogue, typed;
  int listings = 0;
  for (std::size_t i = 0; i < record.kept(); i++) {
    EXPECT_EQ(record.wait(i).number, static_cast<long>(i) + 1);
    if (!record.wait(i).prompted) listings++;
    record.wait(i).for_each_piece([&](Source source, std::string_view bytes) {
      if (source == Source::typed) {
        typed += bytes;
        return;
      }
      sent += bytes;
      if (source != Source::listener) dialogue += bytes;
      if (source == Source::clear) {
        EXPECT_EQ(bytes, "\f");
      }
    });
    sent += "[k]";
    dialogue += "[k]";
  }
  EXPECT_EQ(sent, script.screen);
  EXPECT_EQ(dialogue, plain.screen);
  EXPECT_EQ(typed, "100\n100\n0.9\n");
  EXPECT_GE(listings, 4);  // the sample's and the whole-range view's
  EXPECT_EQ(record.oldest_page(), 0u);
  const std::vector<std::string> pages = pages_of(script.screen);
  for (std::size_t i = 0; i < record.kept(); i++)
    EXPECT_EQ(record.page(i), pages[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Runs, Recorded,
                         ::testing::Values(Features{false, false, false},
                                           Features{true, false, false},
                                           Features{false, false, true},
                                           Features{true, true, true}));

// A page watcher hears of every wait as it comes, straight runs' too.
TEST(Pages, AWatcherHearsOfEveryWaitAsItComes) {
  struct Watcher final : con::PageWatcher {
    std::vector<long> numbers;
    std::vector<bool> prompted;
    std::string dialogue;
    void waited(const rules::WaitRecord& wait) override {
      numbers.push_back(wait.number);
      prompted.push_back(wait.prompted);
      wait.for_each_piece([&](Source source, std::string_view bytes) {
        if (source == Source::dialogue) dialogue += bytes;
      });
    }
  } watcher;
  WholeRun run({false, false, false}, 1);
  test::Script script;
  fresh_run(script, run);
  con::run_straight_through();
  con::watch_pages(&watcher);
  script.lines = {"3\n", "20\n", "0.9\n"};
  run.go();
  ASSERT_GE(watcher.numbers.size(), 5u);
  for (std::size_t i = 0; i < watcher.numbers.size(); i++)
    EXPECT_EQ(watcher.numbers[i], static_cast<long>(i) + 1);
  EXPECT_EQ(watcher.dialogue.find('\f'), std::string::npos);
  EXPECT_EQ(watcher.dialogue.rfind("\nNumber of elements: ", 0), 0u);
  EXPECT_EQ(script.waits, 0);  // a straight run reads no key
  con::watch_pages(nullptr);
}

// ---- Looking back at every wait ---------------------------------------------

// A device that, at every live wait, looks back at every page there is,
// then brings the live pause back and goes on: Home, then Right up to the
// live pause; or Left down to the first page, Left once more there, then
// End or Escape.
class Reviewer final : public con::Device {
 public:
  enum Walk { home_then_right, left_then_end, left_then_escape };
  explicit Reviewer(Walk walk) : walk_(walk) {}

  std::deque<std::string> lines;
  std::string screen;  // what went out, with "[k]" at every live wait
  struct Drawn {
    std::string page, status;
    std::string_view undo;
  };
  std::vector<Drawn> drawn;
  std::vector<int> timeouts_live, timeouts_back;

  std::string_view clear_code() override { return "\f"; }
  void write(std::string_view bytes, std::string_view) override {
    screen += bytes;
  }
  bool read_line(std::string& line) override {
    if (lines.empty()) return false;
    line = lines.front();
    lines.pop_front();
    return true;
  }
  void quit(int status) override { throw test::Quit{status}; }
  bool redraws_pages() override { return true; }
  void draw_page(std::string_view page, std::string_view undo,
                 std::string_view status) override {
    drawn.push_back({std::string(page), std::string(status), undo});
  }

  int read_key() override { return read_named_key(-1).code; }
  Key read_named_key(int timeout_ms) override {
    if (phase_ == fresh) {
      screen += "[k]";
      live_++;
      timeouts_live.push_back(timeout_ms);
      phase_ = live_ == 1 ? go_on : looking;
      first_again_ = false;
      return walk_ == home_then_right ? home : left;  // at the first: nothing
    }
    if (phase_ == go_on || drawn.back().status.empty()) {
      if (phase_ != go_on) timeouts_live.push_back(timeout_ms);
      phase_ = fresh;
      return 'k';
    }
    timeouts_back.push_back(timeout_ms);
    if (walk_ == home_then_right) return right;
    const bool at_first =
        drawn.back().status.find("the first") != std::string::npos;
    if (!at_first) return left;
    if (!first_again_) {
      first_again_ = true;
      return left;  // stays, and draws nothing
    }
    return walk_ == left_then_end ? end : Key(rules::key_escape);
  }

 private:
  enum Phase { fresh, looking, go_on };
  Walk walk_;
  Phase phase_ = fresh;
  long live_ = 0;
  bool first_again_ = false;
};

struct LookBackCase {
  const char* name;
  Features features;
  Reviewer::Walk walk;
  int delay_ms;  // -1: none
};

class LookBack : public ::testing::TestWithParam<LookBackCase> {
 protected:
  void TearDown() override { events::remove_listeners(); }
};

// Looked back at every wait, the run writes exactly what a run that never
// looked back writes, and every page drawn is the one it was.
TEST_P(LookBack, EveryPageAsItWasAndTheRunUnchanged) {
  const LookBackCase& c = GetParam();
  test::Script plain;
  {
    WholeRun run(c.features, 11);
    fresh_run(plain, run);
    plain.lines = {answers.begin(), answers.end()};
    run.go();
    events::remove_listeners();
  }
  const std::vector<std::string> pages = pages_of(plain.screen);

  WholeRun run(c.features, 11);
  Reviewer reviewer(c.walk);
  fresh_run(reviewer, run);
  reviewer.lines = {answers.begin(), answers.end()};
  con::review_pauses();
  if (c.delay_ms >= 0) con::continue_after(c.delay_ms);
  run.go();
  EXPECT_EQ(reviewer.screen, plain.screen);

  // Pause by pause, the pages looked back at, then the live one again.
  const std::size_t waits = pages.size();
  std::size_t at = 0;
  std::size_t walked = 0;
  for (std::size_t live = 2; live <= waits; live++) {
    std::vector<std::size_t> expected;
    if (c.walk == Reviewer::home_then_right) {
      for (std::size_t p = 1; p < live; p++) expected.push_back(p);
    } else {
      for (std::size_t p = live - 1; p >= 1; p--) expected.push_back(p);
    }
    expected.push_back(live);
    for (const std::size_t pause : expected) {
      ASSERT_LT(at, reviewer.drawn.size());
      const Reviewer::Drawn& drawn = reviewer.drawn[at++];
      EXPECT_EQ(drawn.page, pages[pause - 1]) << pause << " of " << live;
      EXPECT_EQ(drawn.undo, escapes::sgr_reset);
      if (pause == live) {
        EXPECT_EQ(drawn.status, "");
        continue;
      }
      walked++;
      EXPECT_EQ(drawn.status, rules::status_line(static_cast<long>(pause),
                                                 static_cast<long>(live),
                                                 pause == 1, pause == 1, 80));
    }
  }
  EXPECT_EQ(at, reviewer.drawn.size());
  EXPECT_EQ(walked, waits * (waits - 1) / 2);
  EXPECT_GT(waits, 20u);
  // The clock stands while a page is looked back at.
  for (int timeout : reviewer.timeouts_live) EXPECT_EQ(timeout, c.delay_ms);
  for (int timeout : reviewer.timeouts_back) EXPECT_EQ(timeout, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LookBack,
    ::testing::Values(
        LookBackCase{
            "Plain", {false, false, false}, Reviewer::home_then_right, -1},
        LookBackCase{"PlainBackward",
                     {false, false, false},
                     Reviewer::left_then_end,
                     -1},
        LookBackCase{
            "Plot", {true, false, false}, Reviewer::left_then_escape, -1},
        LookBackCase{
            "Explain", {false, false, true}, Reviewer::home_then_right, -1},
        LookBackCase{
            "Everything", {true, true, true}, Reviewer::left_then_end, -1},
        LookBackCase{"EverythingDelayed",
                     {true, true, true},
                     Reviewer::home_then_right,
                     2500}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Keys at a pause, scripted ----------------------------------------------

class Pauses : public test::StageTest {
 protected:
  // A 3-element sample, on a device that draws pages again: two waits.
  void up_to_the_listing() {
    script.lines = {"3\n", "20\n", "0.9\n"};
    script.redraws = true;
    con::review_pauses();
    Dat_Create(state);
    Dat_Out(run);
  }
  void up_to_the_listing_on_a_pipe() {
    script.lines = {"3\n", "20\n", "0.9\n"};
    con::review_pauses();
    Dat_Create(state);
    Dat_Out(run);
  }
};

// A held Right runs forward to the live pause and stops there: the forward
// keys that follow it closely are dropped; one after a while goes on.
TEST_F(Pauses, AHeldRightStopsAtTheLivePause) {
  script.keys = {'k', left, right, right, right, right, 'k'};
  script.key_times = {0, 1000, 1030, 1060, 1090, 1400, 2000};
  up_to_the_listing();
  ASSERT_EQ(script.drawn.size(), 2u);
  EXPECT_NE(script.drawn[0].find("|Looking back: pause 1 of 2, the first."),
            std::string::npos);
  EXPECT_EQ(script.drawn[1].find('|'), std::string::npos);
  EXPECT_EQ(script.keys.size(), 1u);  // the last Right went on
}

// On a busy machine the live pause may take long to draw: the Rights of
// the same burst, there already when it is drawn, are dropped all the
// same, though they are read long after the one that brought it back.
TEST_F(Pauses, AHeldRightStopsThereHoweverLongTheDrawTakes) {
  script.keys = {'k', left, right, right, right, right, 'k'};
  script.key_times = {0, 1000, 1030, 1060, 1090, 1120, 3000};
  script.draw_ms = 400;
  up_to_the_listing();
  ASSERT_EQ(script.drawn.size(), 2u);
  EXPECT_EQ(script.drawn[1].find('|'), std::string::npos);
  EXPECT_EQ(script.keys.size(), 0u);  // the 'k', long after, went on
  EXPECT_EQ(script.waits, 7);         // the listing's wait took them all
}

// A watcher of the pages (the --html page's) is told of each wait and
// needs no older one; looking back needs them, whichever asked first: the
// first pause is looked back at all the same, and every wait is told.
TEST_F(Pauses, AWatcherOfPagesLeavesTheirLookBack) {
  struct Watcher final : con::PageWatcher {
    std::vector<long> told;
    void waited(const rules::WaitRecord& wait) override {
      told.push_back(wait.number);
    }
  };
  for (const bool watched_first : {true, false}) {
    fresh_run();
    Watcher watcher;
    if (watched_first) con::watch_pages(&watcher);
    script.keys = {'k', left, 'k', 'k'};
    script.lines = {"3\n", "20\n", "0.9\n"};
    script.redraws = true;
    con::review_pauses();
    if (!watched_first) con::watch_pages(&watcher);
    Dat_Create(state);
    Dat_Out(run);
    con::watch_pages(nullptr);
    ASSERT_EQ(script.drawn.size(), 2u) << watched_first;
    EXPECT_NE(script.drawn[0].find("|Looking back: pause 1 of 2, the first."),
              std::string::npos);
    EXPECT_EQ(con::pages().kept(), 2u);
    EXPECT_EQ(watcher.told, (std::vector<long>{1, 2})) << watched_first;
  }
}

// What the record keeps of a line typed at an entry is what a screen
// shows of it: control bytes in their caret forms, never raw, so neither
// a page drawn again nor the --html page's section sends or shows them.
TEST_F(Pauses, ALineTypedIsKeptAsTheScreenShowsIt) {
  script.lines = {"3\n", "2\x1b]2;PWNED\x07\x1b(0\x7f\n"};
  con::keep_pages();
  Dat_Create(state);
  const std::string text = rules::section_text(con::pages().wait(0));
  EXPECT_NE(text.find("Range 1... 2^[]2;PWNED^G^[(0^?\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find_first_of("\x1b\x07\x7f"), std::string::npos);
}

// No key goes on from a page looked back at, and Escape there brings the
// live pause back instead of ending the run.
TEST_F(Pauses, EscapeWhileLookingBackBringsTheLivePauseBack) {
  script.keys = {'k', left, rules::key_escape, 'k', 'k'};
  up_to_the_listing();
  ASSERT_EQ(script.drawn.size(), 2u);
  EXPECT_EQ(script.keys.size(), 1u);
}

// At the first pause the back keys do nothing; the next key goes on.
TEST_F(Pauses, AtTheFirstPauseTheBackKeysDoNothing) {
  script.keys = {left, home, 'b', 'k'};
  script.lines = {"3\n", "20\n"};
  script.redraws = true;
  con::review_pauses();
  Dat_Create(state);
  EXPECT_TRUE(script.drawn.empty());
  EXPECT_TRUE(script.keys.empty());
  EXPECT_EQ(script.waits, 4);
}

// A stop may let the shell write over the page: the next key draws it
// again, even one that stays on it.
TEST_F(Pauses, AfterAStopTheNextKeyDrawsThePageAgain) {
  script.keys = {'k', left, left, end};
  script.stop_at_wait = 3;  // while the second Left is awaited
  up_to_the_listing();
  ASSERT_EQ(script.drawn.size(), 3u);
  EXPECT_EQ(script.drawn[1], script.drawn[0]);
  EXPECT_EQ(script.drawn[2].find('|'), std::string::npos);
}

// Without a screen to draw on, --review changes nothing: every key goes on,
// and no record is kept.
TEST_F(Pauses, WithoutRedrawsReviewChangesNothing) {
  script.keys = {'k', left};
  up_to_the_listing_on_a_pipe();
  EXPECT_TRUE(script.drawn.empty());
  EXPECT_TRUE(script.keys.empty());
  EXPECT_EQ(script.waits, 2);
  EXPECT_EQ(con::pages().kept(), 0u);
}

// --delay: each wait is for the time left of it: a key that does nothing
// does not start the clock again, the clock stands while looking back,
// and it starts again when the live pause is back. The clock counts whole
// milliseconds, so what is left is rounded up: 401, never short.
TEST_F(Pauses, ADelayedWaitIsForTheTimeLeft) {
  script.keys = {left, 'k', left, 'k'};
  script.key_times = {100, 300, 400, 1000};
  con::continue_after(500);
  up_to_the_listing();
  EXPECT_EQ(script.key_timeouts, (std::vector<int>{500, 401, 500, -1, 500}));
}

}  // namespace
