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
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, static_cast<std::size_t>(end - text));
}

// The parts one after the other, in one allocation: explanations come at
// every pass, and each + would make a string of its own.
template <class... Parts>
std::string cat(const Parts&... parts) {
  std::string text;
  text.reserve((std::string_view(parts).size() + ...));
  (text.append(parts), ...);
  return text;
}

std::string count_of(int count, const char* one, const char* many) {
  return cat(std::to_string(count), " ", count == 1 ? one : many);
}

// Why an entry holds its default; empty when it was read.
Lines defaulted(const EntryRecord& entry, const std::string& what,
                const std::string& default_value) {
  switch (entry.kind) {
    case EntryRecord::not_a_number:
      return {"No number could be read from \"" + entry.typed + "\": " + what +
                  " stays " + default_value + ".",
              "A failed entry is for the whole run: every later entry fails "
              "too."};
    case EntryRecord::no_input:
      return {"Nothing was typed for " + what +
                  " (the input ended): it stays " + default_value + ".",
              "A failed entry is for the whole run: every later entry fails "
              "too."};
    case EntryRecord::failed_before:
      return {"An earlier entry failed, so " + what +
              " was not read: it "
              "stays " +
              default_value + "."};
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
    return {"The " + count_of(count, "number comes", "numbers come") +
            " from the file; the Range is the largest of them, " +
            std::to_string(range) + "."};
  Lines lines = defaulted(count_entry, "the count", "100");
  // Once the count fails, the Range's failure says nothing new.
  if (lines.empty()) lines = defaulted(range_entry, "the Range", "0");
  for (const EntryRecord* entry : {&count_entry, &range_entry})
    if (entry->wrapped)
      lines.push_back(entry->number +
                      " does not fit in 16 bits, -32768 to 32767: its low 16 "
                      "bits are kept, which make " +
                      std::to_string(static_cast<long>(entry->value)) + ".");
  const bool count_read = count_entry.kind == EntryRecord::read ||
                          count_entry.kind == EntryRecord::stopped;
  if (count_read && count_entry.value > count)
    lines.push_back("The list holds " + std::to_string(count) +
                    " numbers, so the count " +
                    std::to_string(static_cast<long>(count_entry.value)) +
                    " is cut to " + std::to_string(count) + ".");
  if (count <= 0)
    lines.push_back("A count of " + std::to_string(count) +
                    " draws no number: the list is empty.");
  else if (range < 1)
    lines.push_back("With a Range below 1, every one of the " +
                    count_of(count, "number", "numbers") +
                    " drawn is 1 or less.");
  else
    lines.push_back(count_of(count, "number was", "numbers were") +
                    " drawn at random, each from 1 to " +
                    std::to_string(range) + ", the Range.");
  return lines;
}

ListedEntry listed_entry(std::span<const int16_t> values) {
  if (values.empty()) return {};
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
  const std::string value = shortest(kof);
  if (entry.kind == EntryRecord::stopped) {
    lines.push_back("\"" + entry.typed + "\" is read as the coefficient " +
                    value + ": reading stops at \"" + entry.stop + "\".");
  } else if (entry.kind == EntryRecord::read) {
    lines.push_back("The coefficient is " + value +
                    (kof == 1 ? ": every tacson keeps the same radius."
                              : ": each new radius is the last one times it."));
  } else {
    append(lines, defaulted(entry, "the coefficient", value));
  }
  if (kof <= 0)
    lines.push_back(
        "A coefficient of 0 or less makes every radius 0 or "
        "less: no taxon can form.");
  if (range >= 1)
    lines.push_back("M[data], the middle of 1 to " + std::to_string(range + 1) +
                    ", puts the first interval's center at " +
                    std::to_string(center) + ".");
  else
    lines.push_back("The first interval's center is M[data] truncated, " +
                    std::to_string(center) + ".");
  lines.push_back("Its radius is Rmin = (Range + 1) / 2 = (" +
                  std::to_string(range) +
                  " + 1) / 2 = " + std::to_string(r_min) + ", truncated.");
  lines.push_back(
      "The whole-range view that follows only shows the elements within "
      "Rmin of the range's middle: it forms no tacson.");
  if (!example.empty())
    lines.push_back("A listed entry such as " + example.entry +
                    " is position " + std::to_string(example.position) +
                    " in the data list, and its value, " +
                    std::to_string(example.value) +
                    "; in the report, the number before = counts a tacson's "
                    "members.");
  return lines;
}

Lines explain_taxon_start(int taxon, int old_radius, float kof, double product,
                          int radius, int center) {
  const std::string last = std::to_string(old_radius), by = shortest(kof);
  if (kof == 1)
    return {cat("Tacson ", std::to_string(taxon), ": with the coefficient 1, ",
                "its radius stays ", last, "."),
            cat("Its start center, ", std::to_string(center),
                ", is a remaining element picked at random.")};
  return {cat("Tacson ", std::to_string(taxon), ": its radius is the last, ",
              last, ", times the coefficient ", by, "."),
          cat(last, " x ", by, " = ", shortest(product),
              product >= 32768 ? ", beyond 32767, so the radius is held at "
                               : ", truncated to ",
              std::to_string(radius), "."),
          cat("Its start center, ", std::to_string(center),
              ", is a remaining element picked at random.")};
}

Lines explain_given_radius(int taxon, int radius, int center) {
  return {"Tacson " + std::to_string(taxon) + ": its radius, " +
              std::to_string(radius) + ", was given on the command line.",
          "Its start center, " + std::to_string(center) +
              ", is a remaining element picked at random."};
}

Lines explain_coefficient_question() {
  return {
      "Type the coefficient, a number such as 0.9 written with a point, "
      "then Enter."};
}

namespace {

// sum / count as exact arithmetic gives it: the whole digits, and up to
// six decimals, with "..." where more would follow.
std::string exact_quotient(int64_t sum, int64_t count) {
  const bool negative = (sum < 0) != (count < 0) && sum % count != 0;
  const int64_t whole = sum / count;
  int64_t rest = std::abs(sum % count);
  std::string text =
      (negative && whole == 0 ? "-" : "") + std::to_string(whole);
  if (rest == 0) return text;
  text += '.';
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
  std::string text = negative && millionths != 0 ? "-" : "";
  std::string decimals = std::to_string(millionths % 1000000);
  decimals.insert(0, 6 - decimals.size(), '0');
  return text + std::to_string(millionths / 1000000) + "." + decimals;
}

}  // namespace

// The center of weight itself stands on the line above.
Lines explain_pass(const Pass& pass) {
  Lines lines;
  lines.reserve(5);
  const int members = static_cast<int>(pass.members.size());
  lines.push_back(cat(
      "Values above ", std::to_string(pass.center - pass.radius), " and below ",
      std::to_string(pass.center + pass.radius), " are inside."));
  const std::string next = std::to_string(pass.next_center);
  if (members == 0) {
    lines.push_back(
        "No element lies inside the interval, so the center of "
        "weight is 0.");
  } else {
    int64_t sum = 0;
    for (const int16_t value : pass.members) sum += value;
    const std::string total = std::to_string(sum),
                      count = std::to_string(members);
    lines.push_back(cat("Sum ", total, ", count ", count, ": ", total, " / ",
                        count, " = ", exact_quotient(sum, members), "."));
    // Where the float sum is not the exact quotient as far as it shows,
    // on the screen or in its truncation, say why.
    std::string shown;
    append_fixed(shown, pass.center_of_weight);
    const std::string exact = exact_fixed(sum, members);
    const std::string why = cat(": each value is multiplied by 1/", count,
                                " held as a 32-bit float, ",
                                shortest(static_cast<double>(weight(members))),
                                ", and the products are added as floats.");
    if (shown != exact)
      lines.push_back(cat("The screen shows ", shown, ", not ", exact, why));
    else if (sum / members != pass.next_center)
      lines.push_back(cat("The float sum is ", shortest(pass.center_of_weight),
                          ", just below ", exact_quotient(sum, members),
                          ", which the screen rounds to ", shown, why));
  }
  if (pass.settled) {
    lines.push_back(cat("The same center of weight came twice, truncating to ",
                        next, ": the interval has settled."));
    if (members == 0) {
      lines.push_back(cat("Tacson ", std::to_string(pass.taxon),
                          " has no element, and nothing is taken out of the "
                          "data."));
      return lines;
    }
    lines.push_back(
        cat("Its ", count_of(members, "element becomes", "elements become"),
            " tacson ", std::to_string(pass.taxon), "; the next key takes ",
            members == 1 ? "it" : "them", " out of the data."));
    return lines;
  }
  if (pass.next_center != pass.center) {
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
  if (left <= 0) return {"Every element now belongs to a tacson."};
  return {count_of(left, "element is", "elements are") +
          " left without a tacson."};
}

Lines explain_stop(int left, int taxa, int radius, bool table_full, int empty,
                   const Fall& fall) {
  Lines lines;
  const std::string rest = "the " + count_of(left, "element", "elements") +
                           " left " + (left == 1 ? "stays" : "stay") +
                           " without a tacson, listed above.";
  if (left <= 0) {
    lines.push_back(
        "Every element belongs to a tacson, so the clustering is complete.");
  } else if (table_full) {
    lines.push_back("The table holds " + std::to_string(taxa) +
                    " tacsons, and it is full:");
    lines.push_back(rest);
  } else {
    lines.push_back("The radius has come to " + std::to_string(radius) +
                    ", and an interval that small holds no element:");
    lines.push_back(rest);
  }
  if (empty <= 0) return lines;
  lines.push_back(
      empty == taxa
          ? cat(count_of(empty, "tacson has", "tacsons have"), " no element.")
          : cat(std::to_string(empty), " of the ",
                count_of(taxa, "tacson", "tacsons"),
                empty == 1 ? " has" : " have", " no element."));
  if (fall.count > 0) {
    lines.push_back(
        cat("At radius 1 only the center's value is inside; the float sum of ",
            count_of(fall.count, "value", "values"), " of ",
            std::to_string(fall.value), " gave ",
            shortest(fall.center_of_weight), ", so the center fell to ",
            std::to_string(fall.next_center), ", off every element."));
  }
  return lines;
}

Lines explain_end(int taxa, int elements) {
  return {count_of(taxa, "tacson was", "tacsons were") + " formed from " +
              count_of(elements, "element", "elements") + ".",
          "The next key ends the program."};
}

Lines explain_comparison_runs(bool radii, bool given, uint32_t seed,
                              int seeds) {
  const std::string seeded = "--seed " + std::to_string(seed);
  const char* choice = radii ? "first radius" : "coefficient";
  return {
      cat("Each row is one run straight through with its ", choice,
          ", on the same sample, from ", seeded, ": the run that forel ",
          "--batch makes with ", seeded, " and that ", choice, "."),
      "In the picture, the top line is the sample on the number line, and "
      "each line under it a row's run, with each value marked by the "
      "tacson that took it. A value stands in the same column on every "
      "line, so where two lines differ, their tacsons differ.",
      cat("For same and ARI, each choice is run again with start seeds 1 to ",
          std::to_string(seeds),
          given ? ": the run of start seed s is the run "
                  "of --seed s."
                : ", on the same sample: only the "
                  "random starts of the tacsons come "
                  "from seed s.")};
}

Lines explain_comparison_table(int seeds) {
  return {
      "Read the table a row at a time. tacsons counts the tacsons that took "
      "elements, and sizes says how many each took, in the order they were "
      "formed; +N empty counts tacsons that took none, and +N left the "
      "elements no tacson took, which take no part in the measures.",
      "sum|x-c| adds up how far each member lies from its tacson's center "
      "of weight, the point FOREL settles on; WSS adds up the squares of the "
      "distances to each tacson's exact mean.",
      "best is the least WSS of any split of the same elements into as "
      "many groups; where WSS equals best, no partition with as many "
      "tacsons is tighter.",
      "silh., the mean silhouette, sets each member's mean distance to its "
      "own tacson against that to the nearest other one: near 1 it sits well "
      "inside its own, near 0 between two, below 0 nearer another.",
      "DB, the Davies-Bouldin index, sets each tacson's spread against its "
      "distance to the nearest other tacson: the smaller, the tighter and "
      "the farther apart the tacsons.",
      cat("same is the share of the ", std::to_string(seeds),
          " start seeds whose runs form exactly these tacsons, and ARI how "
          "alike their tacsons are to these on average: 1 the same, 0 no "
          "more than by chance. Where same is low, the random start decides "
          "more than the data."),
      "A choice to trust has tight tacsons (WSS near best), well apart "
      "(silh. near 1, DB small), that most seeds give (same near 100%)."};
}

}  // namespace rules
