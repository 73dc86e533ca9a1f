// An option's list of values, such as "0.5,0.7,0.9": 1 to most_listed
// values with a comma between each two, each read by the option's own rule
// for one value, no two the same. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

constexpr std::size_t most_listed = 8;

// One value as the option's rule reads it: the value, or why it is
// refused ("a whole number from 1 to 32767 is needed").
struct ValueReading {
  double value = 0;
  std::string fault;  // empty when the value is good
};
// A plain function: a std::function would bring the run-time type
// information of every fundamental type into every run's start-up.
using ValueReader = ValueReading (*)(const std::string& text);

struct ListedValue {
  std::string text;  // as given, for the runs to read as given
  double value;
};

// The values in the order given, or the one-line message that refuses
// the list, without the program's name.
struct ValueList {
  std::vector<ListedValue> values;
  std::string fault;  // empty when the list is good
};

// The list that `text`, the value of --option, gives.
ValueList read_value_list(std::string_view text, std::string_view option,
                          ValueReader read);

}  // namespace rules
