#include "rules/input.h"

#include <algorithm>
#include <string_view>

#include "rules/scan.h"

namespace rules {

// More bytes behind those unread. False on time-out or at end of input.
// Only a pipe's or file's end is for good: on a terminal Ctrl-D ends the
// line being typed, and the next read waits for more.
bool InputQueue::fetch(int timeout_ms) {
  if (ended_) return false;
  bytes_.erase(0, at_);  // at most a key sequence is left to move
  at_ = 0;
  const Fetched got = source_.read_some(bytes_, block, timeout_ms);
  if (got == Fetched::ended && !terminal_) ended_ = true;
  return got == Fetched::bytes;
}

void InputQueue::start_entry() {
  if (terminal_ && keys_since_entry_) {
    at_ = bytes_.size();
    source_.discard_typed_ahead();
  }
  keys_since_entry_ = false;
}

bool InputQueue::next_line(std::string& line) {
  line.clear();
  for (;;) {
    const std::size_t nl = bytes_.find('\n', at_);
    const std::size_t end = nl == std::string::npos ? bytes_.size() : nl + 1;
    line.append(bytes_, at_, std::min(end - at_, line_cap - line.size()));
    at_ = end;
    if (nl != std::string::npos || !fetch(-1)) break;
  }
  return !line.empty();
}

int InputQueue::next_key() {
  keys_since_entry_ = true;
  if (unread() == 0 && !fetch(-1)) return 0;
  bool no_more = false;
  for (;;) {
    const KeyScan key =
        scan_key(std::string_view(bytes_).substr(at_), no_more, terminal_);
    if (key.complete) {
      at_ += key.length;
      return key.code;
    }
    // The key may go on: wait briefly, since a lone ESC is Escape.
    no_more = !fetch(escape_wait_ms);
  }
}

}  // namespace rules
