#include "input/datafile.h"

#include <optional>
#include <utility>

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

// What a number may be: at most most, which the messages name as what.
struct Limit {
  int64_t most;
  const char* run;  // "values run from 1 to 32767"
};
constexpr Limit value_limit = {data_value_max, "values run from 1 to 32767"};
constexpr Limit coordinate_limit = {data_coordinate_max,
                                    "coordinates run from 1 to 9999"};

// The fault of one token, or an empty text when it is a value. cut: the
// token may go on past the bytes read; then only a fault that no further
// byte can mend counts, and value is left alone.
std::string check_token(std::string_view token, bool cut, const Limit& limit,
                        int32_t& value) {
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
  if (negative || v == 0) return quoted(token) + " is below 1: " + limit.run;
  if (v > limit.most)
    return quoted(token) + " is above " + std::to_string(limit.most) + ": " +
           limit.run;
  if (!cut) value = static_cast<int32_t>(v);
  return "";
}

// Values one by one, in any layout. take: a value on line at; the fault
// it makes, if any.
struct Values {
  static constexpr const Limit& limit = value_limit;
  std::vector<int16_t> values;

  std::optional<DataFault> take(int at, int32_t value) {
    // A token after the hundredth is one too many, however it goes on.
    if (values.size() == data_values_cap)
      return DataFault{at, "more than 100 values: the list holds 100"};
    values.push_back(static_cast<int16_t>(value));
    return std::nullopt;
  }
  std::optional<DataFault> end() { return std::nullopt; }
  static constexpr char none[] = "no values in it";
  static constexpr char too_large[] =
      "larger than 1 MiB: a data file holds at most 100 values";
};

// Points, two numbers a line: a line's numbers are counted when the next
// line's first number comes, or the file ends.
struct Points {
  static constexpr const Limit& limit = coordinate_limit;
  std::vector<Point> values;
  int line = 0;  // of the numbers below
  int count = 0;
  int32_t x = 0;

  std::optional<DataFault> take(int at, int32_t value) {
    if (at != line) {
      if (std::optional<DataFault> fault = end()) return fault;
      line = at;
    }
    if (count == 0 && values.size() == data_values_cap)
      return DataFault{at, "more than 100 points: the list holds 100"};
    if (count == 0) x = value;
    if (count == 1)
      values.push_back({static_cast<int16_t>(x), static_cast<int16_t>(value)});
    count++;
    return std::nullopt;
  }
  // The line of the numbers so far ends.
  std::optional<DataFault> end() {
    const int had = std::exchange(count, 0);
    if (had == 0 || had == 2) return std::nullopt;
    return DataFault{line, "a point is two numbers, x and y: this line has " +
                               std::to_string(had)};
  }
  static constexpr char none[] = "no points in it";
  static constexpr char too_large[] =
      "larger than 1 MiB: a point file holds at most 100 points";
};

template <class Sink, class P>
DataFileOf<P> parse(std::string_view bytes, bool complete) {
  DataFileOf<P> file;
  Sink sink;
  const auto fail = [&](DataFault fault) {
    file.faulty = true;
    file.fault = std::move(fault);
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
    const std::string fault =
        check_token(bytes.substr(i, end - i), cut, Sink::limit, value);
    if (!fault.empty()) return fail({line, fault});
    // A cut token is taken too, as a number to count: the file is faulty
    // after it anyway, as too large, unless it is one too many.
    if (std::optional<DataFault> taken = sink.take(line, value))
      return fail(std::move(*taken));
    if (cut) break;
    i = end;
  }
  if (!complete) return fail({0, Sink::too_large});
  if (std::optional<DataFault> last = sink.end()) return fail(std::move(*last));
  if (sink.values.empty()) return fail({0, Sink::none});
  file.values = std::move(sink.values);
  return file;
}

}  // namespace

DataFile parse_data(std::string_view bytes, bool complete) {
  return parse<Values, int16_t>(bytes, complete);
}

DataFileOf<Point> parse_points(std::string_view bytes, bool complete) {
  return parse<Points, Point>(bytes, complete);
}

}  // namespace rules
