/*
 * Writes the sentences that explain a run: how the entries were read, how radius and center start,
 * what a pass summed, why the interval moved or settled, and why the run stopped. The explain
 * functions take values already worked out, return Lines and keep no state between calls. Their
 * sentences are built by cat from texts and numbers. explain_pass also redoes the division in
 * integers and sets it against the float result, so that a difference the reader can notice gets
 * its reason.
 */
#include "rules/explain.h"

#include "rules/arithmetic.h"
#include "rules/formatting.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace rules {

namespace {

// A float or double as the shortest text that reads back as it: 0.9, not
// 0.900000.
template <class Real>
std::string shortest(Real value) {
  char text[64];
  // The shortest form of a double needs at most 24 characters, so the call cannot run out of room.
  // Real matters: 0.9 held as a float prints as 0.9, but widened to double first it would print as
  // 0.8999999761581421.
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, static_cast<std::size_t>(end - text));
}

// A part of a sentence: a text, or a whole number as the program prints
// it.
class Part {
 public:
  // Borrows the characters, so a Part must not outlive its text. Inside cat that holds, since
  // temporaries passed to it last until the full expression ends.
  Part(std::string_view text) : text_(text.data()), size_(text.size()) {}
  Part(const char* text) : Part(std::string_view(text)) {}
  Part(const std::string& text) : Part(std::string_view(text)) {}
  Part(int64_t number)
      : size_(static_cast<std::size_t>(
            std::to_chars(digits_, digits_ + sizeof digits_, number).ptr -
            digits_)) {}
  // A float or double converts equally well to int and int64_t, so passing one to cat does not
  // compile; it has to go through shortest first.
  Part(int number) : Part(static_cast<int64_t>(number)) {}

  // text_ stays null for a number instead of pointing at digits_, so a copied Part reads its own
  // digits. An empty view with a null pointer also lands on digits_, but with size 0.
  std::string_view view() const {
    return text_ != nullptr ? std::string_view(text_, size_)
                            : std::string_view(digits_, size_);
  }

 private:
  const char* text_ = nullptr;  // or the number, in digits_
  // Room for every int64_t: the longest, -9223372036854775808, fills all 20 characters, and no
  // terminating zero is stored.
  char digits_[20];
  std::size_t size_ = 0;
};

// The parts one after the other, in one allocation: explanations come at
// every pass, and each + would make a string of its own.
template <class... Parts>
std::string cat(const Parts&... parts) {
  const Part pieces[] = {Part(parts)...};
  std::size_t size = 0;
  for (const Part& piece : pieces) size += piece.view().size();
  std::string text;
  text.reserve(size);
  for (const Part& piece : pieces) text += piece.view();
  return text;
}

// The sentences, moved into lines, which a list in braces would copy.
template <class... Sentences>
Lines lines_of(Sentences&&... sentences) {
  Lines lines;
  lines.reserve(sizeof...(sentences));
  (lines.emplace_back(std::forward<Sentences>(sentences)), ...);
  return lines;
}

// Only 1 takes the singular, so 0 reads as "0 elements".
std::string count_of(int count, const char* one, const char* many) {
  return cat(count, " ", count == 1 ? one : many);
}

// Why an entry holds its default; empty when it was read.
Lines defaulted(const EntryRecord& entry, std::string_view what,
                std::string_view default_value) {
  constexpr std::string_view for_the_run =
      "A failed entry is for the whole run: every later entry fails too.";
  switch (entry.kind) {
    case EntryRecord::not_a_number:
      return lines_of(cat("No number could be read from \"", entry.typed,
                          "\": ", what, " stays ", default_value, "."),
                      std::string(for_the_run));
    case EntryRecord::no_input:
      return lines_of(cat("Nothing was typed for ", what,
                          " (the input ended): it stays ", default_value, "."),
                      std::string(for_the_run));
    case EntryRecord::failed_before:
      return lines_of(cat("An earlier entry failed, so ", what,
                          " was not read: it stays ", default_value, "."));
    // A stopped entry still yielded a number, so it holds no default. explain_sample relies on the
    // empty result to go on to the Range.
    case EntryRecord::read:
    case EntryRecord::stopped:
      break;
  }
  return {};
}

void append(Lines& lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

}  // namespace

Lines explain_sample(bool given, int count, int range,
                     const EntryRecord& count_entry,
                     const EntryRecord& range_entry) {
  if (given)
    return lines_of(cat("The ", count_of(count, "number comes", "numbers come"),
                        " from the file; the Range is the largest of them, ",
                        range, "."));
  Lines lines = defaulted(count_entry, "the count", "100");
  // Once the count fails, the Range's failure says nothing new.
  if (lines.empty()) lines = defaulted(range_entry, "the Range", "0");
  // For example, 70000 keeps 4464 (70000 - 65536), and 40000 keeps -25536.
  for (const EntryRecord* entry : {&count_entry, &range_entry})
    if (entry->wrapped)
      lines.push_back(cat(entry->number,
                          " does not fit in 16 bits, -32768 to 32767: its low "
                          "16 bits are kept, which make ",
                          static_cast<int64_t>(entry->value), "."));
  // Only a number that came from the entry can be reported as cut; a count that fell back to its
  // default cannot.
  const bool count_read = count_entry.kind == EntryRecord::read ||
                          count_entry.kind == EntryRecord::stopped;
  if (count_read && count_entry.value > count)
    lines.push_back(cat("The list holds ", count, " numbers, so the count ",
                        static_cast<int64_t>(count_entry.value), " is cut to ",
                        count, "."));
  // The empty list is tested first, because the Range does not matter when nothing was drawn.
  if (count <= 0)
    lines.push_back(
        cat("A count of ", count, " draws no number: the list is empty."));
  else if (range < 1)
    lines.push_back(cat("With a Range below 1, every one of the ",
                        count_of(count, "number", "numbers"),
                        " drawn is 1 or less."));
  else
    lines.push_back(cat(count_of(count, "number was", "numbers were"),
                        " drawn at random, each from 1 to ", range,
                        ", the Range."));
  return lines;
}

ListedEntry listed_entry(std::span<const int16_t> values) {
  if (values.empty()) return {};
  // The seventh value, or the last of a shorter list: three values give position 3. The return
  // above must come first, since for an empty list the subtraction would wrap to the largest
  // size_t.
  const std::size_t at = std::min<std::size_t>(values.size(), 7) - 1;
  ListedEntry example;
  example.position = static_cast<int>(at) + 1;
  example.value = values[at];
  append_formatted<int, int>(example.entry, "%.2d=%.2d", example.position,
                             example.value);
  return example;
}

Lines explain_set_up(const EntryRecord& entry, float kof, int range, int r_min,
                     int center, const ListedEntry& example) {
  Lines lines;
  lines.reserve(6);
  const std::string value = shortest(kof);
  if (entry.kind == EntryRecord::stopped) {
    lines.push_back(cat("\"", entry.typed, "\" is read as the coefficient ",
                        value, ": reading stops at \"", entry.stop, "\"."));
  } else if (entry.kind == EntryRecord::read) {
    lines.push_back(cat("The coefficient is ", value,
                        kof == 1
                            ? ": every tacson keeps the same radius."
                            : ": each new radius is the last one times it."));
  } else {
    // Here kof already holds the default, so its text serves as the default value.
    append(lines, defaulted(entry, "the coefficient", value));
  }
  if (kof <= 0)
    lines.push_back(
        "A coefficient of 0 or less makes every radius 0 or "
        "less: no taxon can form.");
  if (range >= 1)
    lines.push_back(cat("M[data], the middle of 1 to ", range + 1,
                        ", puts the first interval's center at ", center, "."));
  else
    lines.push_back(
        cat("The first interval's center is M[data] truncated, ", center, "."));
  // A Range of 100 reads (100 + 1) / 2 = 50, truncated. r_min is printed as passed, so it has to
  // come from that same division or the sentence contradicts itself.
  lines.push_back(cat("Its radius is Rmin = (Range + 1) / 2 = (", range,
                      " + 1) / 2 = ", r_min, ", truncated."));
  lines.push_back(
      "The whole-range view that follows only shows the elements within "
      "Rmin of the range's middle: it forms no tacson.");
  if (!example.empty())
    lines.push_back(cat("A listed entry such as ", example.entry,
                        " is position ", example.position,
                        " in the data list, and its value, ", example.value,
                        "; in the report, the number before = counts a "
                        "tacson's members."));
  return lines;
}

Lines explain_taxon_start(int taxon, int old_radius, float kof, double product,
                          int radius, int center) {
  std::string start = cat("Its start center, ", center,
                          ", is a remaining element picked at random.");
  if (kof == 1)
    return lines_of(cat("Tacson ", taxon, ": with the coefficient 1, ",
                        "its radius stays ", old_radius, "."),
                    std::move(start));
  const std::string by = shortest(kof);
  // The radius comes in already limited; this only picks the wording. A product of 32767.5 still
  // truncates to 32767, so "held at" starts at 32768.
  return lines_of(
      cat("Tacson ", taxon, ": its radius is the last, ", old_radius,
          ", times the coefficient ", by, "."),
      cat(old_radius, " x ", by, " = ", shortest(product),
          product >= 32768 ? ", beyond 32767, so the radius is held at "
                           : ", truncated to ",
          radius, "."),
      std::move(start));
}

Lines explain_given_radius(int taxon, int radius, int center) {
  return lines_of(cat("Tacson ", taxon, ": its radius, ", radius,
                      ", was given on the command line."),
                  cat("Its start center, ", center,
                      ", is a remaining element picked at random."));
}

Lines explain_coefficient_question() {
  return lines_of(
      "Type the coefficient, a number such as 0.9 written with a point, "
      "then Enter.");
}

namespace {

// sum / count as exact arithmetic gives it: the whole digits, and up to
// six decimals, with "..." where more would follow.
std::string exact_quotient(int64_t sum, int64_t count) {
  const bool negative = (sum < 0) != (count < 0) && sum % count != 0;
  const int64_t whole = sum / count;
  int64_t rest = std::abs(sum % count);
  // For -1 / 3 the whole part is 0, which carries no sign, so the minus is added here. For -7 / 2
  // it is -3 and brings its own, giving -3.5.
  std::string text = cat(negative && whole == 0 ? "-" : "", whole);
  if (rest == 0) return text;
  text += '.';
  // Long division, one digit a turn: 1 / 8 ends by itself as 0.125, while 2 / 3 still has a rest
  // after six digits and becomes 0.666666...
  for (int digit = 0; digit < 6 && rest != 0; digit++) {
    rest *= 10;
    text += static_cast<char>('0' + rest / std::abs(count));
    rest %= std::abs(count);
  }
  if (rest != 0) text += "...";
  return text;
}

// sum / count exactly, rounded to six decimals as %f writes a value.
std::string exact_fixed(int64_t sum, int64_t count) {
  if (count < 0) {
    sum = -sum;
    count = -count;
  }
  const bool negative = sum < 0;
  const int64_t magnitude = negative ? -sum : sum;
  // In millionths, rounded half away from zero.
  const int64_t millionths = (magnitude * 2000000 + count) / (2 * count);
  // The six decimals with their zeros in front: the digits of a million
  // more, less the first.
  const std::string decimals = std::to_string(millionths % 1000000 + 1000000);
  return cat(negative && millionths != 0 ? "-" : "", millionths / 1000000, ".",
             std::string_view(decimals).substr(1));
}

}  // namespace

// The center of weight itself stands on the line above.
Lines explain_pass(const Pass& pass) {
  Lines lines;
  lines.reserve(5);
  const int members = static_cast<int>(pass.members.size());
  // Both bounds are exclusive: center 50 and radius 10 take in 41 to 59.
  lines.push_back(cat("Values above ", pass.center - pass.radius, " and below ",
                      pass.center + pass.radius, " are inside."));
  const int next = pass.next_center;
  // The empty interval needs its own branch, because both exact functions divide by members.
  if (members == 0) {
    lines.push_back(
        "No element lies inside the interval, so the center of "
        "weight is 0.");
  } else {
    // Summed in integers, so the quotient below is a measure that float rounding has not touched.
    int64_t sum = 0;
    for (const int16_t value : pass.members) sum += value;
    lines.push_back(cat("Sum ", sum, ", count ", members, ": ", sum, " / ",
                        members, " = ", exact_quotient(sum, members), "."));
    // Where the float sum is not the exact quotient as far as it shows,
    // on the screen or in its truncation, say why.
    std::string shown;
    append_fixed(shown, pass.center_of_weight);
    const std::string exact = exact_fixed(sum, members);
    // The cast to double brings out the digits a float really holds: 1/10 reads
    // 0.10000000149011612, where the float itself would print as 0.1.
    const auto why = [&] {
      return cat(": each value is multiplied by 1/", members,
                 " held as a 32-bit float, ",
                 shortest(static_cast<double>(weight(members))),
                 ", and the products are added as floats.");
    };
    // The first case is a difference visible in six decimals. The second is hidden by them: a
    // float sum of 1.9999999 shows as 2.000000, the same as exact, yet truncates to 1 while sum /
    // members gives 2.
    if (shown != exact)
      lines.push_back(cat("The screen shows ", shown, ", not ", exact, why()));
    else if (sum / members != next)
      lines.push_back(cat("The float sum is ", shortest(pass.center_of_weight),
                          ", just below ", exact_quotient(sum, members),
                          ", which the screen rounds to ", shown, why()));
  }
  if (pass.settled) {
    lines.push_back(cat("The same center of weight came twice, truncating to ",
                        next, ": the interval has settled."));
    if (members == 0) {
      lines.push_back(cat("Tacson ", pass.taxon,
                          " has no element, and nothing is taken out of the "
                          "data."));
      return lines;
    }
    lines.push_back(cat("Its ",
                        count_of(members, "element becomes", "elements become"),
                        " tacson ", pass.taxon, "; the next key takes ",
                        members == 1 ? "it" : "them", " out of the data."));
    return lines;
  }
  // Staying in place does not settle the interval by itself. A center of weight of 50.2 truncates
  // to the center 50, but the same center of weight must come a second time.
  if (next != pass.center) {
    lines.push_back(cat("The center of weight truncates to ", next,
                        ": the interval moves there."));
    lines.push_back(cat("The next key shows the pass around ", next, "."));
  } else {
    lines.push_back(cat("The center of weight truncates to ", next,
                        ", where the interval is already."));
    lines.push_back(
        "The next key shows one more pass: the center of weight "
        "must come twice.");
  }
  return lines;
}

Lines explain_left(int left) {
  if (left <= 0) return lines_of("Every element now belongs to a tacson.");
  return lines_of(cat(count_of(left, "element is", "elements are"),
                      " left without a tacson."));
}

Lines explain_stop(int left, int taxa, int radius, bool table_full, int empty,
                   const Fall& fall) {
  Lines lines;
  lines.reserve(4);
  // Starts in lower case because it finishes a sentence: the line pushed before it has to end in a
  // colon.
  const auto rest = [&] {
    return cat("the ", count_of(left, "element", "elements"), " left ",
               left == 1 ? "stays" : "stay",
               " without a tacson, listed above.");
  };
  // Tested before table_full, so a table that fills up just as the last element is taken still
  // counts as complete.
  if (left <= 0) {
    lines.push_back(
        "Every element belongs to a tacson, so the clustering is complete.");
  } else if (table_full) {
    lines.push_back(cat("The table holds ", taxa, " tacsons, and it is full:"));
    lines.push_back(rest());
  } else {
    lines.push_back(cat("The radius has come to ", radius,
                        ", and an interval that small holds no element:"));
    lines.push_back(rest());
  }
  if (empty <= 0) return lines;
  // The noun follows taxa and the verb follows empty: "1 of the 5 tacsons has no element."
  lines.push_back(
      empty == taxa
          ? cat(count_of(empty, "tacson has", "tacsons have"), " no element.")
          : cat(empty, " of the ", count_of(taxa, "tacson", "tacsons"),
                empty == 1 ? " has" : " have", " no element."));
  // Reached only when some taxon is empty. At radius 1 the interval holds the center's value
  // alone, so if values of 7 give a float sum of 6.9999995, the center truncates to 6 and the 7s
  // lie outside.
  if (fall.count > 0) {
    lines.push_back(cat(
        "At radius 1 only the center's value is inside; the float sum of ",
        count_of(fall.count, "value", "values"), " of ", fall.value, " gave ",
        shortest(fall.center_of_weight), ", so the center fell to ",
        fall.next_center, ", off every element."));
  }
  return lines;
}

Lines explain_end(int taxa, int elements) {
  return lines_of(
      cat(count_of(taxa, "tacson was", "tacsons were"), " formed from ",
          count_of(elements, "element", "elements"), "."),
      "The next key ends the program.");
}

}  // namespace rules
