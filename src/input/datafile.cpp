#include "input/datafile.h"

#include "text/printable.h"

namespace rules {

static_assert(data_values_cap == 100, "the faults say the list holds 100");

namespace {

bool is_separator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
         c == '\f' || c == ',' || c == ';';
}

// A token as a message may show it: printable, and short.
std::string quoted(std::string_view token) {
  return "'" + printable(token, 24) + "'";
}

// The fault of one token, or an empty text when it is a value. cut: the
// token may go on past the bytes read; then only a fault that no further
// byte can mend counts, and value is left alone.
std::string check_token(std::string_view token, bool cut, int32_t& value) {
  if (token.find('\0') != std::string_view::npos)
    return "a NUL byte: this is not a text file of numbers";
  const bool negative = token[0] == '-';
  const std::size_t digits_from = negative || token[0] == '+' ? 1 : 0;
  std::size_t i = digits_from;
  int64_t v = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; i++)
    v = std::min<int64_t>(v * 10 + (token[i] - '0'), 1000000);
  if (i < token.size() || i == digits_from) {
    if (cut && i == token.size()) return "";  // a sign alone, so far
    return quoted(token) + " is not a whole number";
  }
  // Zeros so far may yet go on to a value; a minus sign never does.
  if (v == 0 && !negative && cut) return "";
  if (negative || v == 0)
    return quoted(token) + " is below 1: values run from 1 to 32767";
  if (v > data_value_max)
    return quoted(token) + " is above 32767: values run from 1 to 32767";
  if (!cut) value = static_cast<int32_t>(v);
  return "";
}

}  // namespace

DataFile parse_data(std::string_view bytes, bool complete) {
  DataFile file;
  const auto fail = [&](int line, std::string what) {
    file.faulty = true;
    file.fault = {line, std::move(what)};
    return file;
  };
  std::size_t i = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  int line = 1;
  while (i < bytes.size()) {
    const char c = bytes[i];
    // A CR that no LF follows ends a line too, as old Macs wrote them.
    const bool lone_cr =
        c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
    if (c == '\n' || lone_cr) line++;
    if (is_separator(c)) {
      i++;
      continue;
    }
    if (c == '#') {
      while (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r') i++;
      continue;
    }
    std::size_t end = i;
    while (end < bytes.size() && !is_separator(bytes[end]) && bytes[end] != '#')
      end++;
    const bool cut = !complete && end == bytes.size();
    int32_t value = 0;
    const std::string fault = check_token(bytes.substr(i, end - i), cut, value);
    if (!fault.empty()) return fail(line, fault);
    // A token after the hundredth is one too many, however it goes on.
    if (file.values.size() == data_values_cap)
      return fail(line, "more than 100 values: the list holds 100");
    if (cut) break;
    file.values.push_back(static_cast<int16_t>(value));
    i = end;
  }
  if (!complete)
    return fail(0, "larger than 1 MiB: a data file holds at most 100 values");
  if (file.values.empty()) return fail(0, "no values in it");
  return file;
}

}  // namespace rules
