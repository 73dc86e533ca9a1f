/*
 * Plays queued lines, keys and generator values back to the stages and records what they print.
 * Key waits and page draws move one simulated clock, so timing needs no real delay.
 */
#include "script.h"

#include <algorithm>
#include <stdexcept>

namespace test {

void Script::write(std::string_view bytes, std::string_view undo_bytes) {
  screen += bytes;
  undo = undo_bytes;
  calls.push_back("write");
  writes++;
}

bool Script::read_line(std::string& line) {
  calls.push_back("read");
  if (lines.empty()) return false;
  line = lines.front();
  lines.pop_front();
  return true;
}

rules::Key Script::read_named_key(int timeout_ms) {
  // Throws before anything is recorded, so an endless wait loop ends the test.
  if (++waits > wait_limit) throw std::runtime_error("too many key waits");
  screen += "[k]";
  key_timeouts.push_back(timeout_ms);
  if (waits == stop_at_wait) stopped++;
  keys_taken++;
  if (!key_times.empty()) {
    // The clock never runs back: at 50, a key due at 30 leaves it at 50.
    clock = std::max(clock, key_times.front());
    key_times.pop_front();
  }
  if (keys.empty()) return 'k';
  const rules::Key key = keys.front();
  keys.pop_front();
  return key;
}

int Script::read_key_with_hint(std::string_view hint) {
  hints.emplace_back(hint);
  // Goes through read_named_key with a timeout of -1, so hinted waits count too.
  return read_key();
}

void Script::draw_page(std::string_view page, std::string_view undo_bytes,
                       std::string_view status) {
  std::string entry(page);
  if (!status.empty()) entry += "|" + std::string(status);
  drawn.push_back(entry);
  undo = undo_bytes;
  clock += draw_ms;
}

std::size_t Script::input_there() {
  return static_cast<std::size_t>(
      std::count_if(key_times.begin(), key_times.end(),
                    [&](int64_t time) { return time <= clock; }));
}

int Picks::next() {
  drawn++;
  if (values.empty()) return 0;
  const int value = values.front();
  values.pop_front();
  return value;
}

int pick(int want, int num) {
  // Rounds up: want 1 of 3 gives 10923, as 10923 * 3 = 32769 reaches 32768 and 10922 * 3 falls
  // short.
  int r = (want * 32768 + num - 1) / num;  // the smallest r that reaches want
  return r;
}

int pick_value(int value, int range) { return pick(value - 1, range); }

}  // namespace test
