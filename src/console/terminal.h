// Standard input and output as the console's device: the one file that
// talks to them, with the clock and the way the program dies.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace con {

// First of all, before any file is opened: a standard stream that is
// closed gets a stand-in, /dev/null opened the other way round, so that
// every read or write of it fails (EBADF) as the closed one's would, and
// no file the program opens takes its number.
void hold_standard_streams();

// Connects the console services to standard input and output and to the
// ISO C generator, seeded with seed or else from the clock. On a terminal,
// reads keys without echo, and every way out that the program sees (its
// end, Escape, a read or write error, any signal but SIGKILL and SIGSTOP)
// undoes every change it made to the terminal.
void start(std::optional<uint32_t> seed);

// The seed the clock gives a run that is given none.
uint32_t seed_from_clock();

// --color=auto: colour only on a terminal that shows it (TERM set and not
// dumb), and only when NO_COLOR is unset or empty.
bool colour_by_default();

// The plane's pictures draw circles in braille where the locale's
// characters are UTF-8, else in ASCII.
bool braille_by_default();

// Every fatal message: undoes the changes to the terminal, says
// "forel: <message>" on standard error and ends the program with status.
[[noreturn]] void die(int status, std::string_view message);

// A read or write error: "forel: <what> error: <reason>", status 1.
[[noreturn]] void fail_io(const char* what, int error);

}  // namespace con
