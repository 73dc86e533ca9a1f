/*
 * Turns raw bytes into text fit to show, scanning left to right. Printable ASCII is copied, and a
 * well-formed UTF-8 character is copied whole unless its code point lies in a hidden range.
 * Anything else is written as a \xHH escape, one byte per step.
 */
#include "rules/printable.h"

#include <cstdint>

#include "rules/hidden_characters.h"

namespace rules {

namespace {

void append_hex(std::string& text, unsigned char byte) {
  const char digits[] = "0123456789ABCDEF";
  text += "\\x";
  text += digits[byte >> 4];
  text += digits[byte & 0xF];
}

// The length of the valid UTF-8 character at s[at] and its code point; 0
// when there is none there.
std::size_t utf8_character(std::string_view s, std::size_t at, uint32_t& code) {
  const auto byte = static_cast<unsigned char>(s[at]);
  std::size_t length = 0;
  uint32_t least = 0;
  if (byte >= 0xC2 && byte <= 0xDF) {
    length = 2;
    least = 0x80;
    code = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    length = 3;
    least = 0x800;
    code = byte & 0x0F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    length = 4;
    least = 0x10000;
    code = byte & 0x07;
  } else {
    return 0;
  }
  if (s.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; i++) {
    const auto next = static_cast<unsigned char>(s[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // The bytes E0 80 AF decode to 0x2F, below the 0x800 a three-byte form must reach, so this
  // overlong spelling is refused.
  if (code < least || code > 0x10FFFF || surrogate) return 0;
  return length;
}

// Characters that act on the terminal or that the eye cannot tell apart
// from others, from the Unicode Character Database.
bool is_hidden(uint32_t code) {
  for (const hidden_characters::Range& range : hidden_characters::ranges)
    if (code >= range.first && code <= range.last) return true;
  return false;
}

}  // namespace

std::string printable(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // Doubled, so that a literal \x41 in the input stays distinct from an escaped byte.
    if (byte == '\\') {
      text += "\\\\";
      i++;
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += static_cast<char>(byte);
      i++;
    } else {
      uint32_t code = 0;
      const std::size_t length = utf8_character(bytes, i, code);
      if (length > 0 && !is_hidden(code)) {
        text.append(bytes, i, length);
        i += length;
      } else {
        append_hex(text, byte);
        // Only the lead byte is consumed; the continuation bytes of a hidden character cannot
        // start one, so each is escaped in its turn.
        i++;
      }
    }
  }
  return text;
}

std::string printable(std::string_view bytes, std::size_t most) {
  // The limit counts input bytes, so escapes can make the result longer than most, and a character
  // split by the cut comes out escaped.
  std::string text = printable(bytes.substr(0, most));
  if (bytes.size() > most) text += "...";
  return text;
}

}  // namespace rules
