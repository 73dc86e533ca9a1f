#include "text/escape_html.h"

#include <cstdint>

#include "text/utf8.h"

namespace rules {

namespace {
constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD
}  // namespace

std::string escape_html(std::string_view text) {
  std::string safe;
  safe.reserve(text.size() + text.size() / 8);
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80) {
      uint32_t code = 0;
      const std::size_t length = utf8_character(text, at, code);
      const bool c1_control = code >= 0x80 && code <= 0x9F;
      if (length == 0 || c1_control) {
        safe += replacement;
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
