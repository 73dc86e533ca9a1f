#include "input/scan.h"

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace rules {

// ---- Numbers ----------------------------------------------------------------

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// strtof in the C locale, whatever the program's locale: from_chars would
// round the same, but its check of the rounding mode loads the maths
// library at every start. Below the float range it gives 0, above it
// infinity.
float decimal_to_float(std::string_view number) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string text(number);
  return strtof_l(text.c_str(), nullptr, c_locale);
}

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
  uint32_t magnitude = 0;  // held just past what 16 bits take
  while (i < s.size() && digit_value(s[i]) < base) {
    v = (v * base + digit_value(s[i])) & 0xFFFF;
    magnitude = std::min<uint32_t>(magnitude * base + digit_value(s[i]), 65536);
    i++;
  }
  if (i == first) return {Scan::failed, i};
  if (negative) v = (0x10000 - v) & 0xFFFF;
  value = static_cast<int16_t>(static_cast<uint16_t>(v));
  return {Scan::number, i, magnitude > (negative ? 32768u : 32767u)};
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

  // The text is a plain decimal number here, read with one rounding,
  // straight to float; beyond the float range it is held at the largest.
  float v = decimal_to_float(s.substr(begin, i - begin));
  if (std::isinf(v)) v = v < 0 ? -FLT_MAX : FLT_MAX;
  value = v;
  return {Scan::number, i};
}

// ---- Keys -------------------------------------------------------------------

namespace {

constexpr KeyScan need_more_bytes{false, 0, 0};

unsigned char byte_at(std::string_view b, std::size_t i) {
  return static_cast<unsigned char>(b[i]);
}

bool is_final_byte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool is_parameter_byte(unsigned char c) { return c >= 0x20 && c <= 0x3F; }

// How many bytes a UTF-8 character that starts with lead has; 0 when lead
// cannot start one (C0 and C1 only ever start overlong forms).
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
  const unsigned char lead = byte_at(b, at);
  const std::size_t length = utf8_length(lead);
  int code = lead & (0x7F >> length);
  for (std::size_t i = at + 1; i < at + length; i++) {
    if (i == b.size())
      return no_more ? KeyScan{true, i, lead} : need_more_bytes;
    if ((byte_at(b, i) & 0xC0) != 0x80) return {true, i, lead};
    code = code << 6 | (byte_at(b, i) & 0x3F);
  }
  return {true, at + length, code};
}

// The rest of a CSI or SS3 sequence from b[from]: parameter and
// intermediate bytes, then one final byte, cut at the cap. Shift+F1 sends
// ESC O 2 P, so SS3 takes parameters too.
KeyScan scan_parameters(std::string_view b, std::size_t from, bool no_more) {
  for (std::size_t i = from; i < b.size(); i++) {
    if (is_final_byte(byte_at(b, i))) return {true, i + 1, 0};
    if (!is_parameter_byte(byte_at(b, i))) return {true, i, 0};  // cut short
    if (i + 1 == key_sequence_cap) return {true, key_sequence_cap, 0};
  }
  return no_more ? KeyScan{true, b.size(), 0} : need_more_bytes;
}

// The sequence whose ESC is at b[at] and whose introducer, '[' or 'O',
// follows it. The Linux console sends F1 to F5 as ESC [ [ and one letter.
KeyScan scan_sequence(std::string_view b, std::size_t at, bool no_more) {
  const std::size_t from = at + 2;
  if (byte_at(b, at + 1) == '[' && b.size() > from && byte_at(b, from) == '[') {
    if (b.size() == from + 1)
      return no_more ? KeyScan{true, from + 1, 0} : need_more_bytes;
    return {true, is_final_byte(byte_at(b, from + 1)) ? from + 2 : from + 1, 0};
  }
  return scan_parameters(b, from, no_more);
}

bool starts_sequence(unsigned char c) { return c == '[' || c == 'O'; }

// The key that a whole sequence names, given from its introducer on. The
// cursor keys end in a letter: ESC [ D, ESC O D in application mode,
// ESC [ 1 ; 5 D with a modifier, ESC O 5 D in older xterms, and rxvt's
// ESC [ d and ESC O d with Shift and Ctrl. The editing keys end in '~'
// after a number, or in rxvt in '^', '$' or '@' with Ctrl, Shift or both
// ('$' is no final byte: such a key ends with the wait, or cut short by
// the next key's ESC). Home is 1 (the Linux console's) or 7 (rxvt's), End
// 4 or 8.
KeyName sequence_name(std::string_view sequence) {
  const std::string_view parameters = sequence.substr(1, sequence.size() - 2);
  if (!std::all_of(parameters.begin(), parameters.end(),
                   [](char c) { return is_digit(c) || c == ';'; }))
    return KeyName::other;
  const bool plain = parameters.empty();
  switch (sequence.back()) {
    case 'D':
      return KeyName::left;
    case 'C':
      return KeyName::right;
    case 'H':
      return KeyName::home;
    case 'F':
      return KeyName::end;
    case 'd':
      return plain ? KeyName::left : KeyName::other;
    case 'c':
      return plain ? KeyName::right : KeyName::other;
    case '~':
    case '^':
    case '$':
    case '@':
      break;
    default:
      return KeyName::other;
  }
  const std::string_view number = parameters.substr(0, parameters.find(';'));
  if (number == "1" || number == "7") return KeyName::home;
  if (number == "4" || number == "8") return KeyName::end;
  if (number == "5") return KeyName::page_up;
  if (number == "6") return KeyName::page_down;
  return KeyName::other;
}

// The sequence whose ESC is at b[at], named once it is whole.
KeyScan scan_named_sequence(std::string_view b, std::size_t at, bool no_more) {
  KeyScan key = scan_sequence(b, at, no_more);
  if (key.complete && key.length >= at + 3)
    key.name = sequence_name(b.substr(at + 1, key.length - at - 1));
  return key;
}

}  // namespace

KeyScan scan_key(std::string_view b, bool no_more, bool terminal) {
  if (b.empty()) return need_more_bytes;
  const unsigned char first = byte_at(b, 0);
  if (first != key_escape) {
    if (terminal && utf8_length(first) > 0) return scan_utf8(b, 0, no_more);
    return {true, 1, first};
  }
  if (b.size() == 1)
    return no_more ? KeyScan{true, 1, key_escape} : need_more_bytes;

  const unsigned char second = byte_at(b, 1);
  if (starts_sequence(second)) return scan_named_sequence(b, 0, no_more);
  // On a pipe, ESC starts a key only with '[' or 'O'.
  if (!terminal) return {true, 1, key_escape};

  // On a terminal, ESC and a byte in quick succession is Alt with a key,
  // whatever the key: Alt+Backspace, Alt+Enter and Alt+Tab send a control
  // byte. rxvt sends Alt with a cursor key as ESC and the whole sequence;
  // two ESCs that start nothing are Escape pressed twice.
  if (second == key_escape) {
    if (b.size() == 2)
      return no_more ? KeyScan{true, 1, key_escape} : need_more_bytes;
    if (starts_sequence(byte_at(b, 2)))
      return scan_named_sequence(b, 1, no_more);
    return {true, 1, key_escape};
  }
  if (utf8_length(second) > 0) {
    const KeyScan character = scan_utf8(b, 1, no_more);
    if (!character.complete) return need_more_bytes;
    return {true, character.length, 0};
  }
  return {true, 2, 0};
}

}  // namespace rules
