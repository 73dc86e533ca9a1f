// Console and random services: all the stages know of the platform.
//
// The stages call the services at the top of this header, named as the
// program has always called them. Underneath, the services talk to a Device
// (standard input and output, or a script in the tests) and a Generator
// (the ISO C sample generator, or chosen values in the tests).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "plot.h"
#include "scan.h"

namespace con {

using rules::key_escape;

// ---- printf's format, checked where it is written ---------------------------

// The stages print with %d, %.2d and %f only, which the console writes
// itself. Any other conversion, or an argument of the wrong kind, fails
// to compile.
template <class T>
consteval char conversion_kind() {
  if constexpr (std::is_floating_point_v<T>) return 'f';
  if constexpr (std::is_integral_v<T> && sizeof(T) <= sizeof(int)) return 'd';
  return '?';
}

consteval bool conversions_fit(const char* format, const char* kinds) {
  for (const char* at = format; *at; at++) {
    if (*at != '%') continue;
    char kind = '?';
    if (at[1] == 'd' || at[1] == 'f') {
      kind = at[1];
      at += 1;
    } else if (at[1] == '.' && at[2] == '2' && at[3] == 'd') {
      kind = 'd';
      at += 3;
    }
    if (kind == '?' || *kinds++ != kind) return false;
  }
  return *kinds == '\0';
}

template <class... Args>
struct Format {
  const char* text;
  consteval Format(const char* format) : text(format) {
    constexpr char kinds[] = {conversion_kind<Args>()..., '\0'};
    if (!conversions_fit(format, kinds))
      throw "con::printf takes %d, %.2d and %f, each with its own argument";
  }
};

// ---- Services for the stages -------------------------------------------

void clrscr();
void print_formatted(const char* format, ...);
template <class... Args>
void printf(Format<std::type_identity_t<Args>...> format, Args... args) {
  print_formatted(format.text, args...);
}
int getch();  // one key, without echo; Escape gives key_escape
[[noreturn]] void exit(int status);
void randomize();
int random(int num);  // (r * num) / 32768 for a 15-bit r

// With pictures on (--plot): the number line of a taxon view, after its
// heading line, with the centers of the taxon's passes so far in path
// (empty for the whole-range view). Nothing when pictures are off.
void picture(std::span<const int16_t> values, int range, int ct, int r,
             std::span<const int16_t> path);

// The centers of a taxon's passes, the last few, for its pictures.
class PassPath {
 public:
  void add(int16_t center);
  std::span<const int16_t> centers() const {
    return std::span(centers_, size_);
  }

 private:
  int16_t centers_[rules::history_passes] = {};
  std::size_t size_ = 0;
};

// With pictures on: the report's picture of the partition. taxa holds the
// rows of the taxon table, each its members followed by zeros; left, the
// elements no taxon took.
void report_picture_of(std::span<const std::span<const int16_t>> taxa,
                       std::span<const int16_t> left, int range);
template <class Row>
void report_picture(std::span<Row> rows, std::span<const int16_t> left,
                    int range) {
  std::vector<std::span<const int16_t>> taxa;
  for (const auto& row : rows) {
    const std::span<const int16_t> all(row);
    taxa.push_back(all.first(static_cast<std::size_t>(
        std::find(all.begin(), all.end(), 0) - all.begin())));
  }
  report_picture_of(taxa, left, range);
}

// With explanations on (--explain): lines of plain words, each "\n-- "
// and its text, at the points of the run that the stages name. Nothing
// when they are off.
void explain_sample(int16_t count, int16_t range);
void explain_set_up(float kof, int16_t range, int16_t r_min, int16_t center);
void explain_taxon_start(int16_t taxon, int16_t last_radius, float kof,
                         double product, int16_t radius, int16_t center);
void explain_pass(int16_t members, int16_t center, int16_t next_center,
                  bool settled, int16_t taxon);
void explain_left(int16_t left);  // after a taxon: the data left
void explain_stop(int16_t left, int16_t taxa, int16_t radius, bool table_full);
void explain_end(int16_t taxa);

// The pause after every 50th entry of a listing: a key, as getch, with a
// hint on a terminal while explanations are on.
int listing_pause();

// `cout << text` writes text; `cin >> v` reads a number by the entry rules.
struct Output {};
struct Input {};
extern Output cout;
extern Input cin;
Output& operator<<(Output& output, std::string_view text);
Input& operator>>(Input& input, int16_t& value);
Input& operator>>(Input& input, float& value);

// ---- What the services need underneath ----------------------------------

class Device {
 public:
  virtual ~Device() = default;
  virtual std::string_view clear_code() = 0;  // what clears the screen
  virtual void write(std::string_view bytes) = 0;
  // The next line for a number entry, with its '\n' when it has one.
  // False at end of input.
  virtual bool read_line(std::string& line) = 0;
  // Around an entry that reads: on, before its prompt goes out, so that
  // what is typed after the prompt shows; off once the entry is read. A
  // terminal may stay in line mode until a key wait needs key mode.
  virtual void line_mode(bool /*on*/) {}
  // The next key; at end of input an ordinary key, never Escape.
  virtual int read_key() = 0;
  // The same, with hint shown while the key is awaited and erased when it
  // comes, where the device can do that.
  virtual int read_key_with_hint(std::string_view /*hint*/) {
    return read_key();
  }
  virtual void quit(int status) = 0;    // must not return to the stage
  virtual int columns() { return 80; }  // how wide a picture may be
};

class Generator {
 public:
  virtual ~Generator() = default;
  virtual void randomize() = 0;  // seed, once per run
  virtual int next() = 0;        // uniform in 0..32767
};

// The ISO C standard's sample rand(): 15 bits of a 32-bit linear
// congruential generator, the same on every machine.
class IsoRandom final : public Generator {
 public:
  using SeedSource = uint32_t (*)();
  explicit IsoRandom(SeedSource seed_source) : seed_source_(seed_source) {}
  // randomize() then uses this seed instead of asking the seed source.
  void fix_seed(uint32_t seed) {
    fixed_ = true;
    state_ = seed;
  }
  void randomize() override {
    if (!fixed_) state_ = seed_source_();
  }
  int next() override {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ / 65536) % 32768);
  }

 private:
  SeedSource seed_source_;
  bool fixed_ = false;
  uint32_t state_ = 1;
};

// What the options add to the dialogue; connect turns everything off.
struct Features {
  bool pictures = false;  // --plot
  bool colour = false;    // --color: in the pictures only
  bool explain = false;   // --explain
};

// A sample given instead of drawn (--data FILE).
struct GivenSample {
  std::string name;  // the file's, printable
  std::vector<int16_t> values;
};

// Routes the services to device and generator, with an empty output buffer
// and a fresh number reader (not failed, nothing left of a line).
void connect(Device& device, Generator& generator);
void enable(const Features& features);
void give_sample(GivenSample sample);
// The sample given, if any; the sample stage reads it.
const GivenSample* given_sample();
// Sends what the services have buffered; before every wait, and at exit.
void flush();

// (r * num) / 32768 in 32-bit arithmetic, which holds it, since r is at
// most 32767 and |num| at most 65536 (the stages pass 16-bit counts).
int random_of(int r, int num);

}  // namespace con
