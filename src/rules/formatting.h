// printf's conversions that the stages use, %d, %.2d and %f, checked where
// the format is written and put straight into a buffer: a pure rule, with
// no stream, no locale and no va_list.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>

namespace rules {

// %d, and %.2d with its digits padded to two after the sign.
void append_int(std::string& text, int value, std::size_t min_digits);
// What %f prints for value: six decimals, rounded as glibc's printf does.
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
  }
};

namespace formatting {
inline void append_argument(std::string& text, const Conversion& c, int v) {
  append_int(text, v, c.two_digits ? 2 : 1);
}
inline void append_argument(std::string& text, const Conversion&, double v) {
  append_fixed(text, v);
}
}  // namespace formatting

// Appends what printf(format, args...) prints to text.
template <class... Args>
void append_formatted(std::string& text,
                      const Format<std::type_identity_t<Args>...>& format,
                      Args... args) {
  std::size_t from = 0, i = 0;
  [[maybe_unused]] const auto one = [&](auto arg) {
    const Conversion& c = format.conversions[i++];
    text.append(format.text + from, c.at - from);
    formatting::append_argument(text, c, arg);
    from = c.at + c.length;
  };
  (one(args), ...);
  text.append(format.text + from, format.size - from);
}

}  // namespace rules
