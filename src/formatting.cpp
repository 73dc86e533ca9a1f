#include "formatting.h"

#include <charconv>
#include <cstring>

namespace rules {

namespace {

enum class Conversion { none, decimal, two_digits, fixed };

// The conversion that starts at percent, and its length; none for anything
// this file does not write.
Conversion conversion_at(const char* percent, std::size_t& length) {
  if (percent[1] == 'd') {
    length = 2;
    return Conversion::decimal;
  }
  if (percent[1] == 'f') {
    length = 2;
    return Conversion::fixed;
  }
  if (std::strncmp(percent + 1, ".2d", 3) == 0) {
    length = 4;
    return Conversion::two_digits;
  }
  return Conversion::none;
}

// %d, and %.2d: the digits padded to two, after the sign.
void append_int(std::string& text, int value, std::size_t min_digits) {
  const unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value)
                                       : static_cast<unsigned>(value);
  char shown[16] = {'-', '0'};  // room for the sign and a padding zero
  char* digits = shown + 2;
  const char* end = std::to_chars(digits, shown + sizeof shown, magnitude).ptr;
  if (end - digits < static_cast<std::ptrdiff_t>(min_digits)) *--digits = '0';
  if (value < 0) *--digits = '-';
  text.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

// %f: six decimals, correctly rounded as glibc's printf rounds them; inf
// and nan are spelled as printf spells them.
void append_fixed(std::string& text, double value) {
  char digits[400];  // the largest double has 309 integer digits
  const char* end = std::to_chars(digits, digits + sizeof digits, value,
                                  std::chars_format::fixed, 6)
                        .ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

bool append_formatted(std::string& text, const char* format, va_list args) {
  const std::size_t start = text.size();
  for (const char* at = format; *at;) {
    const char* percent = std::strchr(at, '%');
    if (!percent) {
      text.append(at);
      break;
    }
    text.append(at, static_cast<std::size_t>(percent - at));
    std::size_t length = 0;
    switch (conversion_at(percent, length)) {
      case Conversion::decimal:
        append_int(text, va_arg(args, int), 1);
        break;
      case Conversion::two_digits:
        append_int(text, va_arg(args, int), 2);
        break;
      case Conversion::fixed:
        append_fixed(text, va_arg(args, double));
        break;
      case Conversion::none:
        text.resize(start);
        return false;
    }
    at = percent + length;
  }
  return true;
}

}  // namespace rules
