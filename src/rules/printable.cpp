#include "rules/printable.h"

#include <cstdint>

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
  if (code < least || code > 0x10FFFF || surrogate) return 0;
  return length;
}

struct Range {
  uint32_t first, last;
};

// Characters that act on the terminal or that the eye cannot tell apart
// from others: C1 controls; format characters (Unicode's category Cf:
// bidi controls, zero-width spaces and joiners, the byte-order mark, soft
// hyphens); the line and paragraph separators; and every space but the
// ASCII one (the no-break space looks like a space between two numbers).
constexpr Range hidden[] = {
    {0x0080, 0x009F},   {0x00A0, 0x00A0},   {0x00AD, 0x00AD},
    {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x1680, 0x1680},   {0x180E, 0x180E},   {0x2000, 0x200F},
    {0x2028, 0x202F},   {0x205F, 0x2064},   {0x2066, 0x206F},
    {0x3000, 0x3000},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool is_hidden(uint32_t code) {
  for (const Range& range : hidden)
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
        append_hex(text, byte);
        i++;
      }
    }
  }
  return text;
}

std::string printable(std::string_view bytes, std::size_t most) {
  std::string text = printable(bytes.substr(0, most));
  if (bytes.size() > most) text += "...";
  return text;
}

}  // namespace rules
