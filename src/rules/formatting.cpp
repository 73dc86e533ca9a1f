#include "rules/formatting.h"

#include <charconv>

namespace rules {

char* write_long_int(char* out, unsigned magnitude) {
  return std::to_chars(out, out + int_room, magnitude).ptr;
}

// inf and nan are spelled as printf spells them.
char* write_fixed(char* out, double value) {
  return std::to_chars(out, out + fixed_room, value, std::chars_format::fixed,
                       6)
      .ptr;
}

void append_fixed(std::string& text, double value) {
  char digits[fixed_room];
  const char* end = write_fixed(digits, value);
  text.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace rules
