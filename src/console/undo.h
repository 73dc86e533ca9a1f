// What the program changes on the terminal, and the one undo that every
// way out runs: the end of the program, Escape, a fatal signal, Ctrl-Z,
// and a read or write error. The signal handlers live here too, and call
// only async-signal-safe functions.
//
// Two things change: the terminal's settings (key mode and line mode), and
// the screen (a hint shown at a pause, a status line over a page looked
// back at, colour while coloured output goes out). Whoever changes one
// registers its undo here first. So does whoever makes a file that must not
// outlive an unfinished run.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace con::undo {

// mode_output: the settings found, with the signal keys on and, for
// output to the terminal, output processing.
enum Mode : int { mode_saved, mode_key, mode_line, mode_output };

// Where the screen's undo goes: standard output, or a test's recorder.
using Writer = void (*)(const char* bytes, std::size_t length);

// From what start-up found: the settings of the terminal, standard
// input's, or else standard output's (null when neither is one), and
// which of the two are terminals. With either a terminal, the signal
// handlers are set. A terminal whose signal keys are off, or whose output
// processing is off while output goes to it (left raw), has them turned
// on, so that Ctrl-C works and every line starts at the left from the
// first byte on.
void start(const termios* settings, bool stdin_is_terminal,
           bool stdout_is_terminal, Writer writer);

// Whether this program's job is the terminal's foreground job (or the
// terminal is not the controlling one): only then may it change it.
// Async-signal-safe.
bool in_foreground(int fd);

// Key mode and line mode, derived from the settings found.
void enter_mode(Mode mode);
Mode mode_in_force();

// A hint at a pause: registered before it is written, erased when its key
// comes.
void show_hint(std::string_view hint);
void erase_hint();
// A status line on the top row (a page looked back at): registered before
// it is written, over when a page without one has been drawn.
void show_status_line();
void status_line_gone();
// How often the program has gone on after a stop. Async-signal-safe.
long stops();
// While bytes that turn colour on go out: reset is their undo.
void colour_on(std::string_view reset);
void colour_off();
// Whether the last byte on the screen left a line open, which the way out
// ends so that the shell's prompt starts a line of its own.
void set_line_open(bool open);
bool line_open();

// Every signal that ends the program is caught from now on, terminal or
// not: called before a file that must not outlive the run is made.
void catch_fatal_signals();
// A file that every way out removes, until it is complete: name, in the
// directory open as dir_fd. Its slot, for keep_at_end; -1 when it is not
// kept: names of longest_name bytes or more, or past unfinished_files.
constexpr std::size_t longest_name = 64;
constexpr std::size_t unfinished_files = 4;
int remove_at_end(int dir_fd, const char* name);
// The file of slot is complete: no way out removes it now.
void keep_at_end(int slot);

// The steps of the ways out. Async-signal-safe.
void before_stop();  // Ctrl-Z: the screen undone, the settings put back
void after_stop();   // going on: the modes and the screen as before
void at_end();       // everything undone, the line ended
// A write error: nothing more goes to the screen, the settings still do.
void lose_screen();

}  // namespace con::undo
