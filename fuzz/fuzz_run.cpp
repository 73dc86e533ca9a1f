// A whole run, in-process: the input is the byte stream a user types (lines
// for the entries, keys for the waits, through the program's own input
// policy) and, read from its end, the draws of the generator. Each run must
// end, and the taxa plus the elements left must be the sample.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "input/input.h"
#include "stages/forel.h"
#include "stages/sample.h"
#include "text.h"

namespace {

void require(bool ok) {
  if (!ok) __builtin_trap();
}

struct Quit {};

// The input as a terminal or a pipe would deliver it, in pieces of a size
// the first byte chooses; a terminal also times out between the pieces.
class Typed final : public rules::ByteSource {
 public:
  Typed(std::string_view in, std::size_t piece) : in_(in), piece_(piece) {}
  rules::Fetched read_some(char* into, std::size_t most, int timeout_ms,
                           std::size_t& got) override {
    if (at_ >= in_.size()) return rules::Fetched::ended;
    if (timeout_ms >= 0 && (at_ / piece_) % 2 == 1 && !timed_out_) {
      timed_out_ = true;
      return rules::Fetched::timed_out;
    }
    timed_out_ = false;
    const std::size_t size = std::min({most, piece_, in_.size() - at_});
    got = in_.substr(at_, size).copy(into, size);
    at_ += size;
    return rules::Fetched::bytes;
  }

 private:
  std::string_view in_;
  std::size_t piece_;
  std::size_t at_ = 0;
  bool timed_out_ = false;
};

// The console over the program's own input policy.
class Console final : public con::Device {
 public:
  Console(rules::ByteSource& source, bool terminal)
      : queue_(source, terminal) {}
  std::string screen;

  std::string_view clear_code() override { return "\f"; }
  void write(std::string_view bytes, std::string_view) override {
    screen += bytes;
  }
  void start_entry() override { queue_.start_entry(); }
  bool read_line(std::string& line) override { return queue_.next_line(line); }
  int read_key() override {
    require(++waits_ < 2000000);  // a run that waits this often is stuck
    require(queue_.unread() <=
            rules::InputQueue::block + rules::key_sequence_cap);
    return queue_.next_key();
  }
  void quit(int status) override {
    require(status == 0);
    throw Quit{};
  }

 private:
  rules::InputQueue queue_;
  long waits_ = 0;
};

class Draws final : public con::Generator {
 public:
  explicit Draws(std::string_view in) : in_(in), at_(in.size()) {}
  void randomize() override {}
  // The draws go on from the fuzzer's bytes whatever the seed.
  void reseed(uint32_t) override {}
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
  if (size == 0) return 0;
  // The first byte: terminal or pipe, and the size of the pieces.
  const bool terminal = data[0] & 1;
  const std::size_t piece = 1 + (data[0] >> 1);
  const std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
  State state;
  Typed typed(in, piece);
  Console stream(typed, terminal);
  Draws draws(in);
  con::connect(stream, draws);

  std::vector<int> sample;
  try {
    Dat_Create(state);
    const rules::Clustering& run = state.run;
    require(run.n >= 0 && run.n <= rules::nn);
    sample.assign(run.d, run.d + run.n);
    Dat_Out(run);
    Forel(state);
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
