// Every escape sequence the program sends, and nothing else sends one.
// Each goes only to a screen that takes them (a terminal whose TERM is set
// and not dumb); elsewhere a clear is a form feed and there is no colour.
#pragma once

#include <string_view>

namespace escapes {

// ESC [ H, ESC [ 2 J: the cursor home, then the whole screen cleared.
constexpr std::string_view clear_screen = "\x1b[H\x1b[2J";
// ESC [ K: erase from the cursor to the end of the line (a hint's undo,
// after one backspace per character).
constexpr std::string_view erase_to_end_of_line = "\x1b[K";
// ESC [ 0 m: every colour and weight back to normal. Whatever turns
// colour on registers this as its undo.
constexpr std::string_view sgr_reset = "\x1b[0m";

// The pictures' colours (SGR), chosen for colour-blind readers too.
constexpr std::string_view sgr_members = "\x1b[1;32m";  // bold green
constexpr std::string_view sgr_center = "\x1b[1;31m";   // bold red
constexpr std::string_view sgr_taxa[] = {"\x1b[31m", "\x1b[32m", "\x1b[33m",
                                         "\x1b[34m", "\x1b[35m", "\x1b[36m"};

}  // namespace escapes
