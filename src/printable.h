// Text from outside (a file name, a command-line argument, a typed entry)
// made safe to show: it never reaches the terminal raw. Pure.
#pragma once

#include <string>
#include <string_view>

namespace rules {

// bytes as they read, but with every byte that could act on a terminal, or
// that is no part of valid UTF-8, written as \xHH: control characters (C0,
// DEL and C1), invalid or overlong UTF-8, and the bidirectional controls
// that reorder what is shown. A backslash is written as \\, so that the
// result reads one way only.
std::string printable(std::string_view bytes);

// The same for at most `most` bytes of bytes, with "..." when it is longer.
std::string printable(std::string_view bytes, std::size_t most);

}  // namespace rules
