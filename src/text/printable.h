// Text from outside (a file name, a command-line argument, a typed entry)
// made safe to show: it never reaches the terminal raw. Pure.
#pragma once

#include <string>
#include <string_view>

namespace rules {

// bytes as they read, but with every byte that could act on a terminal,
// hide itself, or pass for another character, or that is no part of valid
// UTF-8, written as \xHH: control characters (C0, DEL and C1), invalid,
// overlong or surrogate UTF-8, format characters (bidi controls, zero-width
// spaces, the byte-order mark), line and paragraph separators, every space
// but the ASCII one, every default-ignorable character (variation
// selectors, the Hangul fillers) and every blank (text/hidden_characters.h
// lists them). A backslash is written as \\, so that the result reads one
// way only.
std::string printable(std::string_view bytes);

// The same for at most `most` bytes of bytes, with "..." when it is longer.
std::string printable(std::string_view bytes, std::size_t most);

// A line typed at a number entry as a terminal's line discipline echoes
// it (ECHOCTL): a control character as ^ and its letter (^[ for Escape,
// ^G, and ^? for DEL), a tab and the line's own end as they are, and every
// other byte as it is. What a page shown again holds of the line, so that
// it is drawn as the screen showed it, and sends no control byte that the
// program did not send.
std::string echoed(std::string_view line);

}  // namespace rules
