/*
 * Turns the comma-separated text of an option into a list of distinct values, or into one message
 * that says why the text is refused. The text is split first, then checked for gaps, and then each
 * item goes through the caller's reader and is compared with those before it. Only when that fails
 * is the text tried again with its commas as decimal points, to give a more helpful message. A
 * refused list comes back with no values.
 */
#include "input/value_list.h"

#include <algorithm>

#include "text/printable.h"

namespace rules {

namespace {

// The result is never empty: n commas give n + 1 items, so "" gives one empty item and "5," gives
// "5" and "". Gaps are kept for the caller to report.
std::vector<std::string> items_of(std::string_view text) {
  std::vector<std::string> items;
  for (;;) {
    const std::size_t comma = text.find(',');
    items.emplace_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return items;
    text.remove_prefix(comma + 1);
  }
}

std::string quoted(std::string_view text) {
  return "'" + printable(text) + "'";
}

std::string refused(std::string_view text, std::string_view option,
                    const std::string& why) {
  return "invalid argument " + quoted(text) + " for '--" + std::string(option) +
         "': " + why;
}

bool digits_only(const std::string& item) {
  return !item.empty() && std::all_of(item.begin(), item.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

// The message that refuses the items of text, none empty, as a list;
// empty when they are one, whose values go to values.
std::string fault_of(std::string_view text,
                     const std::vector<std::string>& items,
                     std::string_view option, ValueReader read,
                     std::vector<ListedValue>& values) {
  if (items.size() > most_listed)
    return refused(text, option,
                   "at most " + std::to_string(most_listed) + " values, not " +
                       std::to_string(items.size()));
  for (const std::string& item : items) {
    const ValueReading reading = read(item);
    if (!reading.fault.empty())
      return "invalid value " + quoted(item) + " in '--" + std::string(option) +
             "': " + reading.fault;
    // Values are compared, not spellings, so two texts that read as the same number clash; the
    // message then shows both.
    const auto same = std::find_if(
        values.begin(), values.end(),
        [&](const ListedValue& v) { return v.value == reading.value; });
    if (same != values.end())
      return refused(text, option,
                     same->text == item
                         ? quoted(item) + " is given twice"
                         : quoted(same->text) + " and " + quoted(item) +
                               " are the same value");
    values.push_back({item, reading.value});
  }
  return "";
}

// "0,5,0,7" read with decimal commas, "0.5,0.7", when that is a good list.
std::string with_decimal_points(const std::vector<std::string>& items,
                                std::string_view option, ValueReader read) {
  // Items are joined in pairs, so an odd count cannot be meant this way, and a sign or a point in
  // an item rules it out.
  if (items.size() % 2 != 0 ||
      !std::all_of(items.begin(), items.end(), digits_only))
    return "";
  std::vector<std::string> pointed;
  std::string text;
  for (std::size_t i = 0; i < items.size(); i += 2) {
    pointed.push_back(items[i] + "." + items[i + 1]);
    text += (i > 0 ? "," : "") + pointed.back();
  }
  // A trial list, so that the caller's values stay untouched.
  std::vector<ListedValue> values;
  return fault_of(text, pointed, option, read, values).empty() ? text : "";
}

}  // namespace

ValueList read_value_list(std::string_view text, std::string_view option,
                          ValueReader read) {
  ValueList list;
  const std::vector<std::string> items = items_of(text);
  const auto fail = [&](const std::string& why) {
    list.values.clear();
    list.fault = refused(text, option, why);
    return list;
  };
  // Must come before the loop, which would report the one empty item as missing before a comma.
  if (text.empty())
    return fail("1 to " + std::to_string(most_listed) +
                " values with a comma between each two are needed");
  for (std::size_t i = 0; i < items.size(); i++) {
    if (!items[i].empty()) continue;
    if (i == 0) return fail("a value is missing before the first comma");
    if (i + 1 == items.size())
      return fail("a value is missing after the last comma");
    return fail("a value is missing between two commas");
  }
  std::string fault = fault_of(text, items, option, read, list.values);
  if (fault.empty()) return list;
  if (const std::string pointed = with_decimal_points(items, option, read);
      !pointed.empty())
    return fail(
        "the decimal point is a point, and commas go between the values: "
        "write '" +
        pointed + "'");
  // The items read before the fault are still in the list.
  list.values.clear();
  list.fault = std::move(fault);
  return list;
}

}  // namespace rules
