#include "text/formatting.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

namespace rules {

namespace {

// The digits of value, two at a time from the last, in the narrowest
// arithmetic that holds value, which is the cheapest; put together in a
// buffer of their own and copied out whole, as many bytes as the most
// digits there can be, whatever value's count: cheaper than copying just
// its count, and within the room at out.
template <class Unsigned>
char* write_unsigned(char* out, Unsigned value) {
  constexpr std::size_t most = std::numeric_limits<Unsigned>::digits10 + 1;
  char digits[2 * most];  // the digits end halfway: most bytes from the first
  char* const end = digits + most;
  char* first = end;
  while (value >= 100) {
    first -= 2;
    std::memcpy(first, &digit_pairs[2 * (value % 100)], 2);
    value /= 100;
  }
  if (value >= 10) {
    first -= 2;
    std::memcpy(first, &digit_pairs[2 * value], 2);
  } else {
    *--first = static_cast<char>('0' + value);
  }
  std::memcpy(out, first, most);
  return out + (end - first);
}

__extension__ using Wide = unsigned __int128;

// value * 10^6, rounded half to even as printf rounds it, for a finite
// value below 2^53 in magnitude: value is m * 2^e exactly, so this is
// (m * 10^6) >> -e and what the shift leaves, in 128 bits.
Wide millionths(uint64_t bits) {
  const auto biased = static_cast<int>(bits >> 52 & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const uint64_t m = biased == 0 ? fraction : fraction | uint64_t{1} << 52;
  const int shift = 1075 - (biased == 0 ? 1 : biased);  // -e, at least 0
  const Wide scaled = Wide{m} * 1000000;                // below 2^73
  if (shift == 0) return scaled;  // a whole number, 2^52 or more
  if (shift >= 128) return 0;     // below half of the last place
  const Wide kept = scaled >> shift;
  const Wide rest = scaled & ((Wide{1} << shift) - 1);
  const Wide half = Wide{1} << (shift - 1);
  return rest > half || (rest == half && (kept & 1)) ? kept + 1 : kept;
}

}  // namespace

// Three and four digits, a sample's values and a picture's coordinates,
// are a digit and a pair or two pairs.
char* write_long_int(char* out, unsigned magnitude) {
  if (magnitude < 1000) {
    *out = static_cast<char>('0' + magnitude / 100);
    std::memcpy(out + 1, &digit_pairs[2 * (magnitude % 100)], 2);
    return out + 3;
  }
  if (magnitude < 10000) {
    std::memcpy(out, &digit_pairs[2 * (magnitude / 100)], 2);
    std::memcpy(out + 2, &digit_pairs[2 * (magnitude % 100)], 2);
    return out + 4;
  }
  return write_unsigned<uint32_t>(out, magnitude);
}

// Every float the program shows takes the exact route; inf, nan and huge
// doubles the library's.
char* write_fixed(char* out, double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  const auto biased = static_cast<int>(bits >> 52 & 0x7FF);
  if (biased >= 1023 + 53)
    return std::to_chars(out, out + fixed_room, value, std::chars_format::fixed,
                         6)
        .ptr;
  const Wide scaled = millionths(bits);
  if (bits >> 63) *out++ = '-';
  out = write_unsigned<uint64_t>(out, static_cast<uint64_t>(scaled / 1000000));
  *out++ = '.';
  auto decimals = static_cast<uint32_t>(scaled % 1000000);
  for (int at = 4; at >= 0; at -= 2) {
    std::memcpy(out + at, &digit_pairs[2 * (decimals % 100)], 2);
    decimals /= 100;
  }
  return out + 6;
}

void append_int(std::string& text, int value) {
  char digits[int_room];
  const char* end = write_int(digits, value, 1);
  text.append(digits, static_cast<std::size_t>(end - digits));
}

void append_fixed(std::string& text, double value) {
  char digits[fixed_room];
  const char* end = write_fixed(digits, value);
  text.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace rules
