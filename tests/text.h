// Small helpers for reading transcripts.
#pragma once

#include <regex>
#include <string>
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

// The values of the listing entries ("  NN=VV") in text, in order.
inline std::vector<int> entries(const std::string& text) {
  static const std::regex entry("  -?\\d\\d+=(-?\\d+)");
  std::vector<int> values;
  for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end;
       ++it)
    values.push_back(std::stoi((*it)[1]));
  return values;
}

}  // namespace test
