/*
 * Rewrites text for an HTML page in one pass from left to right: markup characters become
 * entities, control characters and malformed UTF-8 become U+FFFD. Bytes from 0x80 up go to
 * utf8_sequence, whose length decides how far the pass moves on. ASCII bytes go through the switch
 * and move it by one.
 */
#include "rules/escape_html.h"

#include <cstdint>

namespace rules {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 sequence of two or more bytes at s[at],
// and its code point; 0 when there is none there.
std::size_t utf8_sequence(std::string_view s, std::size_t at, uint32_t& code) {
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
  // least turns away overlong forms: E0 80 80 decodes to 0, below 0x800. The other two tests catch
  // what the lead byte lets through, such as F4 90 80 80, which decodes to 0x110000.
  if (code < least || code > 0x10FFFF || surrogate) return 0;
  return length;
}

}  // namespace

std::string escape_html(std::string_view text) {
  std::string safe;
  safe.reserve(text.size() + text.size() / 8);
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80) {
      uint32_t code = 0;
      const std::size_t length = utf8_sequence(text, at, code);
      const bool c1_control = code >= 0x80 && code <= 0x9F;
      if (length == 0 || c1_control) {
        safe += replacement;
        // A malformed sequence costs one byte only, so a valid character right behind it is still
        // read; a C1 control goes with both its bytes.
        at += length == 0 ? 1 : length;
      } else {
        safe += text.substr(at, length);
        at += length;
      }
      continue;
    }
    switch (byte) {
      case '&':
        safe += "&amp;";
        break;
      case '<':
        safe += "&lt;";
        break;
      case '>':
        safe += "&gt;";
        break;
      case '"':
        safe += "&quot;";
        break;
      case '\'':
        safe += "&#39;";
        break;
      case '\t':
      case '\n':
        safe += static_cast<char>(byte);
        break;
      default:
        if (byte < 0x20 || byte == 0x7F)
          safe += replacement;
        else
          safe += static_cast<char>(byte);
    }
    at++;
  }
  return safe;
}

}  // namespace rules
