#include "rules/formatting.h"

#include <charconv>

namespace rules {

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

// inf and nan are spelled as printf spells them.
void append_fixed(std::string& text, double value) {
  char digits[400];  // the largest double has 309 integer digits
  const char* end = std::to_chars(digits, digits + sizeof digits, value,
                                  std::chars_format::fixed, 6)
                        .ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace rules
