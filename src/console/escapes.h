// Every escape sequence the program sends, and nothing else sends one.
// Each goes only to a screen that takes them (a terminal whose TERM is set
// and not dumb); elsewhere a clear is a form feed and there is no colour.
#pragma once

#include <string_view>

namespace escapes {

// ESC [ H, ESC [ 2 J: the cursor home, then the whole screen cleared.
constexpr std::string_view clear_screen = "\x1b[H\x1b[2J";
// ESC [ K: erase from the cursor to the end of the line (a hint's undo,
// after one backspace per character; a status line's end).
constexpr std::string_view erase_to_end_of_line = "\x1b[K";
// ESC 7, ESC 8: the cursor's place saved and put back (DEC's forms, which
// every common terminal knows), around a status line, so that the cursor
// stays where the page left it.
constexpr std::string_view cursor_save =
    "\x1b"
    "7";
constexpr std::string_view cursor_restore =
    "\x1b"
    "8";
// ESC [ H: the cursor to the top row's first column, for a status line.
constexpr std::string_view cursor_home = "\x1b[H";
// ESC [ 2 K: the whole line erased (a status line's undo, between a cursor
// save and restore).
constexpr std::string_view erase_line = "\x1b[2K";
// ESC [ 0 m: every colour and weight back to normal. Whatever turns
// colour on registers this as its undo.
constexpr std::string_view sgr_reset = "\x1b[0m";

// The pictures' colours (SGR, from the 256-colour palette), each with one
// meaning for the whole run, taken from the Okabe-Ito palette, which stays
// distinct under the common colour-vision deficiencies. Red and green are
// never a pair. The glyphs alone carry everything the colours say.
constexpr std::string_view sgr_members = "\x1b[1;38;5;32m";  // bold blue
constexpr std::string_view sgr_center = "\x1b[1;38;5;214m";  // bold orange
// The circle of a view in the plane: reddish purple.
constexpr std::string_view sgr_circle = "\x1b[38;5;175m";
// The report's taxa, each the colour its picture chooses: bluish green,
// vermillion, blue, orange, mauve, sky blue, brown, plum. The report has a
// screen of its own, so it may share the views' hues. Every pair stays
// apart, by a CIEDE2000 difference of 10 or more, under simulated
// deuteranopia and protanopia too (the unit tests check it).
constexpr std::string_view sgr_taxa[] = {
    "\x1b[38;5;36m",  "\x1b[38;5;166m", "\x1b[38;5;27m", "\x1b[38;5;214m",
    "\x1b[38;5;139m", "\x1b[38;5;45m",  "\x1b[38;5;95m", "\x1b[38;5;96m"};

}  // namespace escapes
