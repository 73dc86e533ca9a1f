// Sentences kept one after another in one text, a line break between
// two: explanations come at every step, and a page keeps every section's,
// so a string apiece would be an allocation apiece. A sentence has no
// line break of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rules {

class Sentences {
 public:
  Sentences() = default;
  Sentences(std::initializer_list<std::string_view> sentences) {
    for (const std::string_view sentence : sentences) add(sentence);
  }

  // The text to write one more sentence at the end of.
  std::string& next() {
    if (count_++ == 0)
      text_.reserve(room);
    else
      text_ += '\n';
    return text_;
  }
  void add(std::string_view sentence) { next() += sentence; }
  void add(const Sentences& more) {
    more.for_each([&](std::string_view sentence) { add(sentence); });
  }
  // Room for this many bytes in all, the line breaks included; at least
  // what the first sentence would take, so that it takes no more.
  void reserve(std::size_t bytes) { text_.reserve(std::max(bytes, room)); }

  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  // Their bytes, the line breaks between them included.
  std::size_t bytes() const { return text_.size(); }
  // f(sentence) for each sentence, in order.
  template <class F>
  void for_each(F f) const {
    std::string_view rest = text_;
    for (std::size_t i = 0; i < count_; i++) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      f(rest.substr(0, end));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }
  bool operator==(const Sentences&) const = default;

 private:
  // Room for a step's sentences, taken at the first.
  static constexpr std::size_t room = 512;
  std::string text_;
  std::size_t count_ = 0;
};

}  // namespace rules
