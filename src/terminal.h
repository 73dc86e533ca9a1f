// Standard input and output as the console's device, and everything else
// that is bound to the platform: termios, signals, bytes, the clock.
#pragma once

#include <cstdint>
#include <optional>

namespace con {

// Connects the console services to standard input and output and to the
// ISO C generator, seeded with seed or else from the clock. On a terminal,
// reads keys without echo, and every way out that the program sees (its
// end, Escape, a write error, any signal but SIGKILL and SIGSTOP) puts back
// the terminal's settings found here.
void start(std::optional<uint32_t> seed);

}  // namespace con
