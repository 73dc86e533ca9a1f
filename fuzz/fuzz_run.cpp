// A whole run, in-process: the input is the byte stream a user types (lines
// for the entries, bytes for the keys) and, read from its end, the draws of
// the generator. Each run must end, and the taxa plus the elements left
// must be the sample.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console.h"
#include "forel.h"
#include "sample.h"
#include "state.h"
#include "text.h"

namespace {

void require(bool ok) {
  if (!ok) __builtin_trap();
}

struct Quit {};

class Stream final : public con::Device {
 public:
  explicit Stream(std::string_view in) : in_(in) {}
  std::string screen;

  std::string_view clear_code() override { return "\f"; }
  void write(std::string_view bytes) override { screen += bytes; }
  bool read_line(std::string& line) override {
    if (pos_ >= in_.size()) return false;
    std::size_t nl = in_.find('\n', pos_);
    nl = nl == std::string_view::npos ? in_.size() : nl + 1;
    line.assign(in_.substr(pos_, nl - pos_));
    pos_ = nl;
    return true;
  }
  int read_key() override {
    require(++waits_ < 2000000);  // a run that waits this often is stuck
    if (pos_ >= in_.size()) return 0;
    const con::KeyScan key = con::scan_key(in_.substr(pos_), true, false);
    pos_ += key.length;
    return key.code;
  }
  void quit(int status) override {
    require(status == 0);
    throw Quit{};
  }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
  long waits_ = 0;
};

class Draws final : public con::Generator {
 public:
  explicit Draws(std::string_view in) : in_(in), at_(in.size()) {}
  void randomize() override {}
  int next() override {
    if (at_ < 2) return 0;
    at_ -= 2;
    return static_cast<uint8_t>(in_[at_]) | static_cast<uint8_t>(in_[at_ + 1])
                                                << 8;
  }

 private:
  std::string_view in_;
  std::size_t at_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  state_reset();
  Stream stream(in);
  Draws draws(in);
  con::use(stream, draws);

  std::vector<int> sample;
  try {
    Dat_Create();
    require(n <= nn);
    sample.assign(d, d + std::max<int>(n, 0));
    Dat_Out();
    Forel();
  } catch (const Quit&) {
    return 0;  // Escape at a taxon view
  }
  con::flush();

  const std::size_t report = stream.screen.rfind("\nList of All Tacsons: ");
  require(report != std::string::npos);
  require(stream.screen.find("\nTacson 100: ", report) == std::string::npos);
  std::sort(sample.begin(), sample.end());
  require(sample == test::reported(stream.screen));
  return 0;
}
