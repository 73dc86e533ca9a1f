// Standard input and output as the console's device, and everything else
// that is bound to the platform: termios, signals, bytes, files, the clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace con {

// Connects the console services to standard input and output and to the
// ISO C generator, seeded with seed or else from the clock. On a terminal,
// reads keys without echo, and every way out that the program sees (its
// end, Escape, a read or write error, any signal but SIGKILL and SIGSTOP)
// undoes every change it made to the terminal.
void start(std::optional<uint32_t> seed);

// --color=auto: colour only on a terminal that shows it (TERM set and not
// dumb), and only when NO_COLOR is unset or empty.
bool colour_by_default();

// Says "forel: <what> error: <reason>" on standard error, undoes the
// changes to the terminal and ends the program with status 1.
[[noreturn]] void fail_io(const char* what, int error);

// The first `most` bytes of the file at path, and whether they are all of
// it; or, when it cannot be read, the system's error number. A FIFO is
// waited for, as cat waits for it.
struct FileStart {
  std::string bytes;
  bool complete = false;
  int error = 0;
};
FileStart read_file_start(const char* path, std::size_t most);

}  // namespace con
