/*
 * Renders raw bytes for display in two independent ways. The one-argument printable copies whole
 * characters that utf8_character decodes and is_hidden passes, and falls back to hex a byte at a
 * time. echoed never decodes, so bytes from 0x80 up pass through it unchanged, valid or not.
 */
#include "text/printable.h"

#include <cstdint>

#include "text/hidden_characters.h"
#include "text/utf8.h"

namespace rules {

namespace {

void append_hex(std::string& text, unsigned char byte) {
  const char digits[] = "0123456789ABCDEF";
  text += "\\x";
  text += digits[byte >> 4];
  text += digits[byte & 0xF];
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
        // Only the lead byte is consumed; the rest, now stray continuation bytes, fail to decode
        // in turn: U+200B comes out as \xE2\x80\x8B.
        append_hex(text, byte);
        i++;
      }
    }
  }
  return text;
}

std::string echoed(std::string_view line) {
  const bool ended = line.ends_with('\n');
  if (ended) line.remove_suffix(1);
  std::string shown;
  shown.reserve(line.size() + 1);
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      shown += '^';
      // Flipping bit 6 gives the caret letter: 0x1B becomes 0x5B, '[', and 0x7F becomes 0x3F, '?'.
      shown += static_cast<char>(byte ^ 0x40);
    } else {
      shown += c;
    }
  }
  if (ended) shown += '\n';
  return shown;
}

std::string printable(std::string_view bytes, std::size_t most) {
  // The limit counts input bytes, so a character cut by it shows as hex.
  std::string text = printable(bytes.substr(0, most));
  if (bytes.size() > most) text += "...";
  return text;
}

}  // namespace rules
