// SVG markup put together in a buffer on the stack and appended to its
// string a buffer at a time: a picture is a few hundred pieces of a few
// bytes each, and appending each to a string costs more than its bytes.
// Pure.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "text/escape_html.h"
#include "text/formatting.h"

namespace rules {

// A whole number at out, as %ld writes it, within whole_room bytes.
constexpr std::size_t whole_room = std::max<std::size_t>(int_room, 24);
[[gnu::always_inline]] inline char* write_whole(char* out, long value) {
  if (value >= INT_MIN && value <= INT_MAX)
    return write_int(out, static_cast<int>(value), 1);
  return std::to_chars(out, out + whole_room, value).ptr;
}

class Markup {
 public:
  explicit Markup(std::string& out) : out_(out) {}
  Markup(const Markup&) = delete;
  Markup& operator=(const Markup&) = delete;
  ~Markup() { flush(); }

  // Inlined, so that a constant's bytes are a few moves.
  [[gnu::always_inline]] void put(std::string_view text) {
    if (text.size() > room()) [[unlikely]] {
      put_long(text);
      return;
    }
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  [[gnu::always_inline]] void put(char c) {
    if (room() == 0) [[unlikely]]
      flush();
    *at_++ = c;
  }
  [[gnu::always_inline]] void put_whole(long value) {
    if (room() < whole_room) [[unlikely]]
      flush();
    at_ = write_whole(at_, value);
  }
  // Text from outside, such as a title or a label, made safe: as it is
  // when it is all printable ASCII that cannot open markup, as a
  // picture's words and numbers are; through append_escaped otherwise.
  void put_escaped(std::string_view text) {
    std::size_t plain = 0;
    while (plain < text.size() &&
           plain_bytes[static_cast<unsigned char>(text[plain])])
      plain++;
    if (plain == text.size()) {
      put(text);
      return;
    }
    flush();
    append_escaped(out_, text);
  }
  // What has been put so far goes into the string.
  void flush() {
    out_.append(buffer_, static_cast<std::size_t>(at_ - buffer_));
    at_ = buffer_;
  }

 private:
  // Printable ASCII but the bytes that could open markup.
  static constexpr std::array<bool, 256> plain_bytes = [] {
    std::array<bool, 256> plain{};
    for (int c = ' '; c <= '~'; c++) plain[static_cast<std::size_t>(c)] = true;
    for (const char c : std::string_view("&<>\"'"))
      plain[static_cast<unsigned char>(c)] = false;
    return plain;
  }();
  // text once the buffer has no room for it: after what is in it, through
  // the buffer, or straight into the string when longer than the buffer.
  [[gnu::noinline]] void put_long(std::string_view text) {
    flush();
    if (text.size() > sizeof buffer_) {
      out_ += text;
      return;
    }
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  std::size_t room() const {
    return static_cast<std::size_t>(buffer_ + sizeof buffer_ - at_);
  }

  std::string& out_;
  char buffer_[2048];
  char* at_ = buffer_;
};

}  // namespace rules
