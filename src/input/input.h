// How one input byte stream becomes the lines of number entries and the
// keys of key waits. Pure: the bytes come from an injected ByteSource (the
// standard input in the program, a script in tests and fuzzing).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "input/scan.h"

namespace rules {

enum class Fetched { bytes, timed_out, ended };

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Puts at most `most` bytes at `into` and says how many (got), waiting
  // at most timeout_ms, or as long as it takes when negative. ended: the
  // end of input. A read error is the source's to handle (the program's
  // ends the run), never an end.
  virtual Fetched read_some(char* into, std::size_t most, int timeout_ms,
                            std::size_t& got) = 0;
  // Throws away what was typed but not yet read (a terminal's queue).
  virtual void discard_typed_ahead() {}
  // How many bytes could be read at once, without waiting.
  virtual std::size_t waiting() { return 0; }
};

class InputQueue {
 public:
  static constexpr int escape_wait_ms = 40;         // ESC alone, or a sequence?
  static constexpr std::size_t line_cap = 1 << 20;  // longer lines are cut
  // The most asked of the source at once: pipes and files are read in
  // large blocks; a terminal's read returns what has been typed, never much.
  static constexpr std::size_t block = 65536;

  // terminal: the bytes are typed, so several bytes can make one key, keys
  // left over from key waits are not taken as the start of an entry, and
  // the end of the input (Ctrl-D) is not for good: it ends the line being
  // typed, which fails that entry and, since a failed entry is for the rest
  // of the run, every later one; key waits still wait for keys.
  InputQueue(ByteSource& source, bool terminal)
      : source_(source), terminal_(terminal) {}

  // Called as an entry starts, before its prompt shows: on a terminal,
  // what was typed at key waits and is still unread is dropped, so the
  // entry reads what the screen shows.
  void start_entry();
  // The next line, with its '\n' when it has one; the part beyond line_cap
  // is dropped. False at end of input.
  bool next_line(std::string& line);
  // The next key; at end of input an ordinary key (0), never Escape.
  int next_key();
  // The same, named. Keys typed at a terminal are awaited at most
  // timeout_ms (for ever when negative), and no key in time is an ordinary
  // key (0) too; other input answers the wait as it comes.
  Key next_named_key(int timeout_ms);
  // Unread bytes held here; never more than a block and a key sequence.
  std::size_t unread() const { return size_ - at_; }
  // The bytes that lines and keys have taken from the source so far, and
  // those there, unread, here and at the source.
  std::size_t taken() const { return taken_before_ + at_; }
  std::size_t there() { return unread() + source_.waiting(); }

 private:
  bool fetch(int timeout_ms);
  Key take_key(int timeout_ms);
  std::string_view rest() const {
    return std::string_view(bytes_.get() + at_, size_ - at_);
  }

  ByteSource& source_;
  const bool terminal_;
  // The bytes read, straight from the source: a block, behind what is left
  // of a key sequence.
  static constexpr std::size_t capacity = block + key_sequence_cap;
  std::unique_ptr<char[]> bytes_{new char[capacity]};
  std::size_t size_ = 0;
  std::size_t at_ = 0;            // bytes_ before at_ have been read
  std::size_t taken_before_ = 0;  // read before the bytes now held
  bool ended_ = false;            // for good: a pipe or file at its end
  bool keys_since_entry_ = false;
};

}  // namespace rules
