#include "input/input.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "input/scan.h"

namespace rules {

// More bytes behind those unread. False on time-out or at end of input.
// Only a pipe's or file's end is for good: on a terminal Ctrl-D ends the
// line being typed, and the next read waits for more.
bool InputQueue::fetch(int timeout_ms) {
  if (ended_) return false;
  // At most a key sequence is left to move.
  std::memmove(bytes_.get(), bytes_.get() + at_, size_ - at_);
  size_ -= at_;
  taken_before_ += at_;
  at_ = 0;
  std::size_t got = 0;
  const std::size_t room = std::min(block, capacity - size_);
  const Fetched fetched =
      source_.read_some(bytes_.get() + size_, room, timeout_ms, got);
  if (fetched == Fetched::ended && !terminal_) ended_ = true;
  if (fetched != Fetched::bytes) return false;
  size_ += std::min(got, room);
  return true;
}

void InputQueue::start_entry() {
  if (terminal_ && keys_since_entry_) {
    at_ = size_;
    source_.discard_typed_ahead();
  }
  keys_since_entry_ = false;
}

bool InputQueue::next_line(std::string& line) {
  line.clear();
  for (;;) {
    const std::string_view unread = rest();
    const std::size_t nl = unread.find('\n');
    const std::size_t end =
        nl == std::string_view::npos ? unread.size() : nl + 1;
    line.append(unread.substr(0, std::min(end, line_cap - line.size())));
    at_ += end;
    if (nl != std::string_view::npos || !fetch(-1)) break;
  }
  return !line.empty();
}

// Inlined in both, so that a plain key costs what it always has.
[[gnu::always_inline]] inline Key InputQueue::take_key(int timeout_ms) {
  keys_since_entry_ = true;
  if (unread() == 0 && !fetch(terminal_ ? timeout_ms : -1)) return {};
  bool no_more = false;
  for (;;) {
    const KeyScan key = scan_key(rest(), no_more, terminal_);
    if (key.complete) {
      at_ += key.length;
      return {key.code, key.name};
    }
    // The key may go on: wait briefly, since a lone ESC is Escape.
    no_more = !fetch(escape_wait_ms);
  }
}

int InputQueue::next_key() { return take_key(-1).code; }

Key InputQueue::next_named_key(int timeout_ms) { return take_key(timeout_ms); }

}  // namespace rules
