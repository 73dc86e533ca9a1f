#include "text/escape_html.h"

#include <array>
#include <cstdint>

#include "text/utf8.h"

namespace rules {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

// Bytes that go out as they are: printable ASCII other than the five that
// could open markup, and tabs and line ends.
constexpr bool plain(unsigned char byte) {
  if (byte == '\t' || byte == '\n') return true;
  if (byte < 0x20 || byte >= 0x7F) return false;
  return byte != '&' && byte != '<' && byte != '>' && byte != '"' &&
         byte != '\'';
}

// 1 for a byte that is not plain, looked up.
constexpr std::array<unsigned char, 256> not_plain = [] {
  std::array<unsigned char, 256> table{};
  for (int byte = 0; byte < 256; byte++)
    table[static_cast<std::size_t>(byte)] =
        plain(static_cast<unsigned char>(byte)) ? 0 : 1;
  return table;
}();

// Where the run of plain bytes from at ends. Most of any text is plain:
// eight bytes are tested at once, by the or of their entries.
std::size_t plain_run_end(std::string_view text, std::size_t at) {
  const auto* b = reinterpret_cast<const unsigned char*>(text.data());
  for (; at + 8 <= text.size(); at += 8) {
    const unsigned any = not_plain[b[at]] | not_plain[b[at + 1]] |
                         not_plain[b[at + 2]] | not_plain[b[at + 3]] |
                         not_plain[b[at + 4]] | not_plain[b[at + 5]] |
                         not_plain[b[at + 6]] | not_plain[b[at + 7]];
    if (any != 0) break;
  }
  while (at < text.size() && not_plain[b[at]] == 0) at++;
  return at;
}

// What stands for a byte that is not plain and below 0x80.
std::string_view reference(unsigned char byte) {
  switch (byte) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&#39;";
  }
  return replacement;
}

}  // namespace

// A run of plain bytes goes out in one append; only the bytes between
// runs are looked at one by one.
void append_escaped(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = plain_run_end(text, at);
    out.append(text, at, end - at);
    if (end == text.size()) return;
    at = end;
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      out += reference(byte);
      at++;
      continue;
    }
    uint32_t code = 0;
    const std::size_t length = utf8_character(text, at, code);
    const bool c1_control = code >= 0x80 && code <= 0x9F;
    if (length == 0 || c1_control)
      out += replacement;
    else
      out.append(text, at, length);
    at += length == 0 ? 1 : length;
  }
}

std::string escape_html(std::string_view text) {
  std::string safe;
  safe.reserve(text.size() + text.size() / 8);
  append_escaped(safe, text);
  return safe;
}

}  // namespace rules
