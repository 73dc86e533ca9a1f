// How a number entry went, as the number reader saw it.
#pragma once

#include <string>

namespace rules {

struct EntryRecord {
  enum Kind {
    read,           // a number, with nothing stuck to it
    stopped,        // a number, but reading stopped at text stuck to it
    not_a_number,   // no number at the start of what was typed
    no_input,       // the input ended before anything was typed
    failed_before,  // not read at all: an earlier entry failed
  } kind = read;
  std::string typed;     // what was typed, printable and short
  std::string stop;      // for stopped: where reading stopped
  double value = 0;      // for read and stopped: the number read
  std::string number;    // for read and stopped: its text, printable
  bool wrapped = false;  // a whole number beyond 16 bits, kept as its low 16
};

}  // namespace rules
