// printf's conversions that the stages use, %d, %.2d and %f, checked where
// the format is written and put straight into a buffer: a pure rule, with
// no stream, no locale and no va_list.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

namespace rules {

// %d, and %.2d with its digits padded to two after the sign, at out;
// returns their end. The bytes after it, up to int_room from out, may be
// written over: the digits go out in fixed-size pieces.
constexpr std::size_t int_room = 12;
// "00" to "99": the digits of a number two at a time.
inline constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; i++) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();
char* write_long_int(char* out, unsigned magnitude);
inline char* write_int(char* out, int value, std::size_t min_digits) {
  const unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value)
                                       : static_cast<unsigned>(value);
  if (value < 0) *out++ = '-';
  if (magnitude >= 100) return write_long_int(out, magnitude);
  if (magnitude < 10 && min_digits < 2) {
    *out = static_cast<char>('0' + magnitude);
    return out + 1;
  }
  std::memcpy(out, &digit_pairs[2 * magnitude], 2);
  return out + 2;
}
// What %d prints for value, after text.
void append_int(std::string& text, int value);
// What %f prints for value: six decimals, rounded as glibc's printf does;
// within fixed_room bytes at out, as write_int is within int_room (the
// largest double has 309 integer digits).
constexpr std::size_t fixed_room = 330;
char* write_fixed(char* out, double value);
void append_fixed(std::string& text, double value);

// One conversion of a format: where it starts, how long it is, and what it
// takes ('d' or 'f'); two_digits for %.2d.
struct Conversion {
  std::size_t at = 0, length = 0;
  char kind = '?';
  bool two_digits = false;
};

// The kind of conversion an argument of type T takes: 'd' for a signed
// integer no wider than int, 'f' for float and double (not long double,
// which no conversion here reads); anything else none.
template <class T>
consteval char conversion_kind() {
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
    return 'f';
  if constexpr (std::is_integral_v<T> && std::is_signed_v<T> &&
                sizeof(T) <= sizeof(int))
    return 'd';
  return '?';
}

constexpr std::size_t format_room = 512;

// A printf format for arguments of the types Args, parsed once, when the
// program is compiled. Any conversion but %d, %.2d and %f, or an argument
// of the wrong kind, or too many or too few, fails to compile.
template <class... Args>
struct Format {
  const char* text;
  std::size_t size = 0;
  std::array<Conversion, sizeof...(Args)> conversions{};

  consteval Format(const char* format) : text(format) {
    constexpr char kinds[] = {conversion_kind<Args>()..., '\0'};
    std::size_t found = 0;
    for (; format[size] != '\0'; size++) {
      if (format[size] != '%') continue;
      Conversion c{size, 2, format[size + 1], false};
      if (c.kind == '.' && format[size + 2] == '2' && format[size + 3] == 'd')
        c = {size, 4, 'd', true};
      if ((c.kind != 'd' && c.kind != 'f') || found == sizeof...(Args) ||
          kinds[found] != c.kind)
        throw "con::printf takes %d, %.2d and %f, each with its own argument";
      conversions[found++] = c;
      size += c.length - 1;
    }
    if (found != sizeof...(Args))
      throw "con::printf takes %d, %.2d and %f, each with its own argument";
    if (size > format_room) throw "con::printf takes formats of 512 bytes";
  }
};

namespace formatting {
inline char* write_argument(char* out, const Conversion& c, int v) {
  return write_int(out, v, c.two_digits ? 2 : 1);
}
inline char* write_argument(char* out, const Conversion&, double v) {
  return write_fixed(out, v);
}
}  // namespace formatting

// The most bytes that printf(format, args...) can print for a format
// with arguments of the types Args.
template <class... Args>
constexpr std::size_t formatted_room =
    format_room +
    ((conversion_kind<Args>() == 'f' ? fixed_room : int_room) + ... + 0);

// Writes what printf(format, args...) prints at out, at most
// formatted_room<Args...> bytes; returns their end. Inlined, so that the
// format's pieces are constants where it is written.
template <class... Args>
[[gnu::always_inline]] inline char* write_formatted(
    char* out, const Format<std::type_identity_t<Args>...>& format,
    Args... args) {
  std::size_t from = 0, i = 0;
  [[maybe_unused]] const auto one = [&](auto arg) {
    const Conversion& c = format.conversions[i++];
    out = std::copy(format.text + from, format.text + c.at, out);
    out = formatting::write_argument(out, c, arg);
    from = c.at + c.length;
  };
  (one(args), ...);
  return std::copy(format.text + from, format.text + format.size, out);
}

// Appends what printf(format, args...) prints to text, put together on
// the stack and appended at once.
template <class... Args>
[[gnu::always_inline]] inline void append_formatted(
    std::string& text, const Format<std::type_identity_t<Args>...>& format,
    Args... args) {
  char buffer[formatted_room<Args...>];
  const char* end = write_formatted<Args...>(buffer, format, args...);
  text.append(buffer, static_cast<std::size_t>(end - buffer));
}
}  // namespace rules
