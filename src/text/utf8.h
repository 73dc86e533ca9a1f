// Reading UTF-8 one character at a time, strictly. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rules {

// The length of the valid UTF-8 character of two or more bytes at s[at],
// with its code point in code; 0 when there is none there (an ASCII byte,
// a stray or overlong sequence, a surrogate, or one cut short).
inline std::size_t utf8_character(std::string_view s, std::size_t at,
                                  uint32_t& code) {
  const auto lead = static_cast<unsigned char>(s[at]);
  std::size_t length = 0;
  uint32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80, code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, code = lead & 0x07u;
  } else {
    return 0;
  }
  if (s.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; i++) {
    const auto next = static_cast<unsigned char>(s[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3Fu);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (code < least || code > 0x10FFFF || surrogate) return 0;
  return length;
}

}  // namespace rules
