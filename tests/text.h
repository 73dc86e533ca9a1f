// Small helpers for reading transcripts, shared by the tests and the fuzzer.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// How often part occurs in text.
inline int count(const std::string& text, const std::string& part) {
  int found = 0;
  for (auto at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size()))
    found++;
  return found;
}

// part, times over.
inline std::string repeated(const std::string& part, int times) {
  std::string all;
  for (int i = 0; i < times; i++) all += part;
  return all;
}

// The values of the listing entries ("  NN=VV", either number possibly
// negative, NN of at least two digits) in text, in order.
inline std::vector<int> entries(std::string_view text) {
  const auto digit = [&](std::size_t i) {
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
  };
  std::vector<int> values;
  for (std::size_t eq = text.find('='); eq != std::string_view::npos;
       eq = text.find('=', eq + 1)) {
    std::size_t start = eq;
    while (start > 0 && digit(start - 1)) start--;
    if (eq - start < 2) continue;
    if (start > 0 && text[start - 1] == '-') start--;
    if (start < 2 || text.substr(start - 2, 2) != "  ") continue;
    std::size_t i = eq + 1;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) i++;
    if (!digit(i)) continue;
    int v = 0;
    while (digit(i)) v = v * 10 + (text[i++] - '0');
    values.push_back(negative ? -v : v);
  }
  return values;
}

// Every value the final report lists, taxa and leftovers, sorted; empty
// when there is no report.
inline std::vector<int> reported(std::string_view transcript) {
  const std::size_t report = transcript.rfind("\nList of All Tacsons: ");
  if (report == std::string_view::npos) return {};
  std::vector<int> values = entries(transcript.substr(report));
  std::sort(values.begin(), values.end());
  return values;
}

// The sample as its first listing shows it, sorted.
inline std::vector<int> listed_sample(std::string_view transcript) {
  const std::size_t from = transcript.find("Data printing... \n");
  if (from == std::string_view::npos) return {};
  const std::size_t to = transcript.find("\nComplite", from);
  std::vector<int> values = entries(transcript.substr(from, to - from));
  std::sort(values.begin(), values.end());
  return values;
}

// The sentences of explanation lines: a line that does not end one (with
// a full stop or a colon) goes on in the next.
inline std::vector<std::string> sentences(
    const std::vector<std::string>& lines) {
  std::vector<std::string> whole;
  bool open = false;
  for (const std::string& line : lines) {
    if (open)
      whole.back() += " " + line;
    else
      whole.push_back(line);
    open = !line.empty() && line.back() != '.' && line.back() != ':';
  }
  return whole;
}

// text with its colour codes (ESC [ ... m) taken out.
inline std::string without_sgr(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); i++) {
    if (text.compare(i, 2, "\x1b[") == 0) {
      const std::size_t m = text.find('m', i);
      if (m != std::string::npos) {
        i = m;
        continue;
      }
    }
    plain += text[i];
  }
  return plain;
}

}  // namespace test
