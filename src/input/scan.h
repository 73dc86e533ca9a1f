// Pure rules over bytes: reading a number from typed text, and decoding
// one key from the bytes a terminal or a pipe delivers. No platform calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rules {

constexpr int key_escape = 27;

enum class Scan { number, failed, need_more };
struct ScanResult {
  Scan status;
  std::size_t used;      // bytes taken, white space included, when a number
  bool wrapped = false;  // an integer beyond 16 bits, kept as its low 16
};

// The white space that the number entry rules skip.
bool is_space(char c);

// Skips white space, then reads the longest number at the start of text.
// need_more: text was all white space. value changes only on Scan::number.
ScanResult scan_int(std::string_view text, int16_t& value);
ScanResult scan_float(std::string_view text, float& value);

// The longest escape sequence read as one key. Real keys send at most a
// dozen bytes; a longer run is cut here, so an endless one costs constant
// memory and every byte is looked at a bounded number of times.
constexpr std::size_t key_sequence_cap = 32;

// The keys that an escape sequence can name, whatever modifier (Shift,
// Ctrl, Alt) goes with them; other: every other key.
enum class KeyName : unsigned char {
  other,
  left,
  right,
  page_up,
  page_down,
  home,
  end
};

// One key as a wait reads it: its code, as getch gives it, and its name.
struct Key {
  constexpr Key(int key_code = 0, KeyName key_name = KeyName::other)
      : code(key_code), name(key_name) {}
  int code;
  KeyName name;
};

// Decodes the key at the start of bytes. no_more says that no further byte
// will arrive in time; terminal says whether several bytes can make one key
// (UTF-8 characters, Alt with a key) or every byte is a key of its own.
// Not complete: wait briefly for more bytes and ask again.
struct KeyScan {
  bool complete;
  std::size_t length;
  int code;  // key_escape for a lone ESC, 0 for an escape sequence or Alt
  KeyName name = KeyName::other;
};
KeyScan scan_key(std::string_view bytes, bool no_more, bool terminal);

}  // namespace rules
