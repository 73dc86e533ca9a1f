#include "scan.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

namespace con {

// ---- Numbers ----------------------------------------------------------------

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of c as a digit, or 99 when it is none.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

std::size_t skip_space(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && is_space(s[i])) i++;
  return i;
}

std::size_t skip_digits(std::string_view s, std::size_t i) {
  while (i < s.size() && is_digit(s[i])) i++;
  return i;
}

}  // namespace

ScanResult scan_int(std::string_view s, int16_t& value) {
  std::size_t i = skip_space(s);
  if (i == s.size()) return {Scan::need_more, i};
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';

  // 0x selects hexadecimal only when a hex digit follows; otherwise the
  // longest number is the 0 alone, and the x stays.
  int base = 10;
  if (i + 2 < s.size() && s[i] == '0' && (s[i + 1] | 0x20) == 'x' &&
      digit_value(s[i + 2]) < 16) {
    base = 16;
    i += 2;
  } else if (i < s.size() && s[i] == '0') {
    base = 8;
  }

  // Only the low 16 bits are kept, so the sum is taken modulo 2^16 as it
  // goes: any number of digits is read without overflow.
  const std::size_t first = i;
  uint32_t v = 0;
  while (i < s.size() && digit_value(s[i]) < base) {
    v = (v * base + digit_value(s[i])) & 0xFFFF;
    i++;
  }
  if (i == first) return {Scan::failed, i};
  if (negative) v = (0x10000 - v) & 0xFFFF;
  value = static_cast<int16_t>(static_cast<uint16_t>(v));
  return {Scan::number, i};
}

ScanResult scan_float(std::string_view s, float& value) {
  const std::size_t begin = skip_space(s);
  if (begin == s.size()) return {Scan::need_more, begin};
  std::size_t i = begin;
  if (s[i] == '+' || s[i] == '-') i++;

  const std::size_t int_end = skip_digits(s, i);
  bool digits = int_end > i;
  i = int_end;
  if (i < s.size() && s[i] == '.') {
    const std::size_t frac_end = skip_digits(s, i + 1);
    if (digits || frac_end > i + 1) {
      digits = true;
      i = frac_end;
    }
  }
  if (!digits) return {Scan::failed, begin};

  // An exponent counts only with digits; "1e" reads as 1 and leaves "e".
  if (i < s.size() && (s[i] | 0x20) == 'e') {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) j++;
    const std::size_t exp_end = skip_digits(s, j);
    if (exp_end > j) i = exp_end;
  }

  // The text is known to be a plain decimal number here, so strtof sees
  // no hex, inf or nan; it rounds once, straight to float.
  const std::string text(s.substr(begin, i - begin));
  float v = std::strtof(text.c_str(), nullptr);
  if (std::isinf(v)) v = std::copysign(FLT_MAX, v);
  value = v;
  return {Scan::number, i};
}

// ---- Keys -------------------------------------------------------------------

namespace {

constexpr KeyScan need_more_bytes{false, 0, 0};

bool is_final_byte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool is_printable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

// How many bytes a UTF-8 character that starts with lead has; 0 when lead
// cannot start one.
std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The UTF-8 character at b[at], whose lead byte is known to be valid; the
// code is the character's. One cut short, by the wait or by a byte that
// cannot continue it, ends there, with the lead byte as its code.
KeyScan scan_utf8(std::string_view b, std::size_t at, bool no_more) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(b[i]);
  };
  const std::size_t length = utf8_length(byte(at));
  int code = byte(at) & (0x7F >> length);
  for (std::size_t i = at + 1; i < at + length; i++) {
    if (i == b.size())
      return no_more ? KeyScan{true, i, byte(at)} : need_more_bytes;
    if ((byte(i) & 0xC0) != 0x80) return {true, i, byte(at)};
    code = code << 6 | (byte(i) & 0x3F);
  }
  return {true, at + length, code};
}

// CSI: parameter and intermediate bytes, then one final byte, cut at the
// cap. The Linux console sends F1 to F5 as ESC [ [ and one letter.
KeyScan scan_csi(std::string_view b, bool no_more) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(b[i]);
  };
  if (b.size() > 2 && byte(2) == '[') {
    if (b.size() == 3) return no_more ? KeyScan{true, 3, 0} : need_more_bytes;
    return {true, is_final_byte(byte(3)) ? 4u : 3u, 0};
  }
  for (std::size_t i = 2; i < b.size(); i++) {
    if (is_final_byte(byte(i))) return {true, i + 1, 0};
    if (byte(i) < 0x20 || byte(i) > 0x3F) return {true, i, 0};  // cut short
    if (i + 1 == key_sequence_cap) return {true, key_sequence_cap, 0};
  }
  return no_more ? KeyScan{true, b.size(), 0} : need_more_bytes;
}

}  // namespace

KeyScan scan_key(std::string_view b, bool no_more, bool terminal) {
  if (b.empty()) return need_more_bytes;
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(b[i]);
  };

  if (byte(0) != key_escape) {
    if (terminal && utf8_length(byte(0)) > 0) return scan_utf8(b, 0, no_more);
    return {true, 1, byte(0)};
  }
  if (b.size() == 1)
    return no_more ? KeyScan{true, 1, key_escape} : need_more_bytes;

  if (byte(1) == '[') return scan_csi(b, no_more);
  if (byte(1) == 'O') {
    // SS3: one final byte, as F1 to F4 send on many terminals.
    if (b.size() == 2) return no_more ? KeyScan{true, 2, 0} : need_more_bytes;
    return {true, is_final_byte(byte(2)) ? 3u : 2u, 0};
  }
  // On a terminal, ESC and a character in quick succession is Alt+key.
  if (terminal && is_printable(byte(1))) return {true, 2, 0};
  if (terminal && utf8_length(byte(1)) > 0) {
    const KeyScan character = scan_utf8(b, 1, no_more);
    if (!character.complete) return need_more_bytes;
    return {true, character.length, 0};
  }
  return {true, 1, key_escape};
}

}  // namespace con
