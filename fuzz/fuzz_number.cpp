// The number reader: no crash, the value kept after a failure, a failure
// for good, the low 16 bits, and agreement with the C library where the
// rules coincide with it; and the printf conversions against vsnprintf.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "console/console.h"
#include "text/formatting.h"

namespace {

void require(bool ok) {
  if (!ok) __builtin_trap();
}

void check_int(const std::string& text) {
  int16_t value = 12345;
  const rules::ScanResult got = rules::scan_int(text, value);
  if (got.status != rules::Scan::number) {
    require(value == 12345);
    return;
  }
  require(got.used > 0 && got.used <= text.size());
  // strtoll reads the same syntax (base 0) and stops at the same place;
  // where it does not overflow, its low 16 bits are the value.
  errno = 0;
  char* end = nullptr;
  const long long ref = std::strtoll(text.c_str(), &end, 0);
  require(static_cast<std::size_t>(end - text.c_str()) == got.used);
  if (errno != ERANGE)
    require(value == static_cast<int16_t>(static_cast<uint16_t>(ref & 0xFFFF)));
}

void check_float(const std::string& text) {
  float value = 0.5f;
  const rules::ScanResult got = rules::scan_float(text, value);
  if (got.status != rules::Scan::number) {
    require(value == 0.5f);
    return;
  }
  require(got.used > 0 && got.used <= text.size());
  require(std::isfinite(value));
  char* end = nullptr;
  float ref = std::strtof(text.c_str(), &end);
  if (static_cast<std::size_t>(end - text.c_str()) == got.used) {
    if (std::isinf(ref)) ref = std::copysign(FLT_MAX, ref);
    require(value == ref || (value == 0 && ref == 0));
  } else {
    // Only a hexadecimal float, which the rules do not know, reads further.
    const std::size_t x = text.find_first_of("xX");
    require(x != std::string::npos && x == got.used);
  }
}

// What printf prints, through vsnprintf.
__attribute__((format(printf, 1, 2))) std::string printed(const char* format,
                                                          ...) {
  va_list args;
  va_start(args, format);
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

template <class... Args>
std::string written(rules::Format<std::type_identity_t<Args>...> format,
                    Args... args) {
  std::string text;
  rules::append_formatted<Args...>(text, format, args...);
  return text;
}

// The stages' conversions, written without vsnprintf, against vsnprintf:
// an int and a double from the input's first bytes, and the double as
// the float that the stages print.
void check_formatting(const uint8_t* data, std::size_t size) {
  if (size < sizeof(int) + sizeof(double)) return;
  int i = 0;
  double x = 0;
  std::memcpy(&i, data, sizeof i);
  std::memcpy(&x, data + sizeof i, sizeof x);
  const int16_t low = static_cast<int16_t>(i);
  require(written("  %.2d=%.2d %d", i, low, i) ==
          printed("  %.2d=%.2d %d", i, low, i));
  require(written("%f", x) == printed("%f", x));
  const float f = static_cast<float>(x);
  require(written("\nM[data]=%f", f) ==
          printed("\nM[data]=%f", static_cast<double>(f)));
}

class Lines final : public con::Device {
 public:
  explicit Lines(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t nl = text.find('\n', at);
      nl = nl == std::string::npos ? text.size() : nl + 1;
      lines_.push_back(text.substr(at, nl - at));
      at = nl;
    }
  }
  int taken = 0;
  std::string_view clear_code() override { return ""; }
  void write(std::string_view, std::string_view) override {}
  bool read_line(std::string& line) override {
    taken++;
    if (lines_.empty()) return false;
    line = lines_.front();
    lines_.pop_front();
    return true;
  }
  int read_key() override { return 0; }
  void quit(int) override { __builtin_trap(); }

 private:
  std::deque<std::string> lines_;
};

class NoDraws final : public con::Generator {
 public:
  void randomize() override {}
  void reseed(uint32_t) override {}
  int next() override { return 0; }
};

// Eight reads, ints and floats in turn, starting from sentinel values.
// Returns the values read and how many lines each read took.
struct Reads {
  std::vector<double> values;
  std::vector<int> lines_taken;
};

Reads read_all(const std::string& text, int16_t int_start, float float_start) {
  Lines lines(text);
  NoDraws draws;
  con::connect(lines, draws);
  Reads reads;
  for (int i = 0; i < 8; i++) {
    if (i % 2 == 0) {
      int16_t v = int_start;
      con::cin >> v;
      reads.values.push_back(v);
    } else {
      float v = float_start;
      con::cin >> v;
      reads.values.push_back(v);
    }
    reads.lines_taken.push_back(lines.taken);
  }
  return reads;
}

// A read failed when it kept two different start values alike.
void check_failure_is_for_good(const std::string& text) {
  const Reads a = read_all(text, 111, 1.5f);
  const Reads b = read_all(text, -222, -2.5f);
  bool failed = false;
  int lines_at_failure = 0;
  for (std::size_t i = 0; i < a.values.size(); i++) {
    const bool kept = a.values[i] == (i % 2 ? 1.5 : 111) &&
                      b.values[i] == (i % 2 ? -2.5 : -222);
    if (failed) {
      require(kept);
      require(a.lines_taken[i] == lines_at_failure);  // no line taken since
    } else if (kept) {
      failed = true;
      lines_at_failure = a.lines_taken[i];
    } else {
      require(a.values[i] == b.values[i]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  check_int(text);
  check_float(text);
  check_failure_is_for_good(text);
  check_formatting(data, size);
  return 0;
}
