// Test doubles for the console: a device that records what the stages
// print and plays a script of lines and keys, and a generator that returns
// chosen values.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"

namespace test {

// What the stages see when con::exit is called: the run stops here.
struct Quit {
  int status;
};

class Script final : public con::Device {
 public:
  std::deque<std::string> lines;  // for number entries
  std::deque<rules::Key> keys;    // for key waits; 'k' when used up
  std::string screen;             // output, with "[k]" at every key wait
  std::string undo;               // the undo of the last write
  // Every call in order: "entry" (an entry starts), "write", "read".
  std::vector<std::string> calls;
  std::vector<std::string> hints;  // of every wait that showed one
  int writes = 0;
  std::vector<int> key_timeouts;  // of every key wait, in order
  long waits = 0;
  long wait_limit = 1000000;  // a run that waits more is taken as hung
  int width = 80;             // the window's columns
  // Pages drawn again, as a terminal draws them: when redraws is set,
  // each page drawn, with its status line after a '|' when it has one.
  bool redraws = false;
  std::vector<std::string> drawn;
  // When each key comes: the clock goes on to it when it is read, unless
  // it came while a page was drawn; each draw takes draw_ms of the clock.
  std::deque<int64_t> key_times;
  int64_t clock = 0;
  int64_t draw_ms = 0;
  std::size_t keys_taken = 0;
  long stopped = 0;        // times stopped and gone on
  long stop_at_wait = -1;  // a stop while this key wait (from 1) waits

  std::string_view clear_code() override { return "\f"; }
  void write(std::string_view bytes, std::string_view undo) override;
  bool read_line(std::string& line) override;
  void start_entry() override { calls.push_back("entry"); }
  int read_key() override { return read_named_key(-1).code; }
  rules::Key read_named_key(int timeout_ms) override;
  // As read_key, with the hint kept in hints.
  int read_key_with_hint(std::string_view hint) override;
  void quit(int status) override { throw Quit{status}; }
  int columns() override { return width; }
  bool redraws_pages() override { return redraws; }
  void draw_page(std::string_view page, std::string_view undo,
                 std::string_view status) override;
  int64_t milliseconds() override { return clock; }
  long stops() override { return stopped; }
  // A key a read: the keys read, and those that have come by now.
  std::size_t input_taken() override { return keys_taken; }
  std::size_t input_there() override;
};

class Picks final : public con::Generator {
 public:
  std::deque<int> values;  // 0 when used up
  int drawn = 0;
  bool randomized = false;
  std::optional<uint32_t> reseeded;  // the last seed reseed took
  int drawn_before_reseed = 0;

  void randomize() override { randomized = true; }
  void reseed(uint32_t seed) override {
    reseeded = seed;
    drawn_before_reseed = drawn;
  }
  int next() override;
};

// The generator value that makes random(num) give want.
int pick(int want, int num);
// The generator value that makes random(range) + 1 give value.
int pick_value(int value, int range);

}  // namespace test

#include <gtest/gtest.h>

#include "listeners/events.h"
#include "stages/state.h"

namespace test {

// A fresh run: working state, number reader and output buffer, wired to
// the script.
class StageTest : public ::testing::Test {
 protected:
  void SetUp() override { fresh_run(); }
  // Everything back to the start of a run, for tests that make several.
  void fresh_run() {
    events::remove_listeners();
    state = State{};
    script = Script();
    picks = Picks();
    con::connect(script, picks);
  }
  // Everything printed so far, with the output buffer flushed.
  const std::string& screen() {
    con::flush();
    return script.screen;
  }

  State state;
  rules::Clustering& run = state.run;  // n, rz, d, r_min, M, tac
  Script script;
  Picks picks;
};

}  // namespace test
