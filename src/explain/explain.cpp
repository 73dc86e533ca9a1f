/*
 * Turns figures of a clustering run into plain English sentences: how the sample came about, the
 * set-up, the start of each taxon, each pass, the stop, the end and the comparison table. The
 * figures come in already worked out; the code here adds only arithmetic that the sentences
 * display, such as exact quotients and squared distances. The type of each part picks a put
 * overload, write chains the parts, and say and sentence place them in a Sentences list, which the
 * public functions return. The line and the plane mostly share one helper, which gets the center
 * as ready text. Nothing is remembered between calls.
 */
#include "explain/explain.h"

#include "core/arithmetic.h"
#include "text/formatting.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace rules {

namespace {

// The parts of a sentence, each written after the text: words, whole
// numbers as the program prints them, a count with its noun, and a float
// or double as the shortest text that reads back as it (0.9, not
// 0.900000).
void put(std::string& text, std::string_view words) { text += words; }

// Twenty characters are exactly enough for the longest value, -9223372036854775808. to_chars
// writes no terminating zero, so the text is appended by its length.
void put(std::string& text, int64_t number) {
  char digits[20];
  const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

// With this overload beside the 64-bit one, an unsigned 32-bit number or a bare float matches both
// equally well and does not compile. That is why seeds are cast to int64_t and reals go through
// shortest.
void put(std::string& text, int number) {
  put(text, static_cast<int64_t>(number));
}

// A number with both forms of its words, which may include the verb so that it agrees too: "point
// comes" or "points come". It holds bare pointers, so the words must outlive it, as string
// literals do.
struct Count {
  int count;
  const char* one;
  const char* many;
};

Count count_of(int count, const char* one, const char* many) {
  return {count, one, many};
}

// Just the number 1 takes the singular; 0 takes the plural, as in "0 elements".
void put(std::string& text, const Count& count) {
  put(text, count.count);
  text += ' ';
  text += count.count == 1 ? count.one : count.many;
}

// A wrapper that gives reals a put of their own. It keeps the type it was given, because the
// shortest text depends on it: 0.9 held as a float prints as 0.9, but the same value widened to
// double prints as 0.8999999761581421.
template <class Real>
struct Shortest {
  Real value;
};

template <class Real>
Shortest<Real> shortest(Real value) {
  return {value};
}

template <class Real>
void put(std::string& text, const Shortest<Real>& real) {
  // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308, so
  // 64 leave ample room and the error code of to_chars is not looked at.
  char digits[64];
  const char* end =
      std::to_chars(digits, digits + sizeof digits, real.value).ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

// The parts one after the other, after the text.
template <class... Parts>
void write(std::string& text, const Parts&... parts) {
  (put(text, parts), ...);
}

// The parts as a text of their own, for a figure that several sentences
// show.
template <class... Parts>
std::string text_of(const Parts&... parts) {
  std::string text;
  write(text, parts...);
  return text;
}

// A point as the pass headings show a center: (100,72).
std::string point_text(Point point) {
  return text_of("(", int{point.x}, ",", int{point.y}, ")");
}

// One sentence more, of the parts.
template <class... Parts>
void say(Sentences& lines, const Parts&... parts) {
  write(lines.next(), parts...);
}

// The parts as one sentence.
template <class... Parts>
Sentences sentence(const Parts&... parts) {
  Sentences lines;
  say(lines, parts...);
  return lines;
}

// Why an entry holds its default; empty when it was read.
Sentences defaulted(const EntryRecord& entry, std::string_view what,
                    std::string_view default_value) {
  // Added after the two failures that can come first, not after failed_before, whose own sentence
  // already says that an earlier entry failed.
  constexpr std::string_view for_the_run =
      "A failed entry is for the whole run: every later entry fails too.";
  Sentences lines;
  switch (entry.kind) {
    case EntryRecord::not_a_number:
      say(lines, "No number could be read from \"", entry.typed, "\": ", what,
          " stays ", default_value, ".");
      lines.add(for_the_run);
      break;
    case EntryRecord::no_input:
      say(lines, "Nothing was typed for ", what,
          " (the input ended): it stays ", default_value, ".");
      lines.add(for_the_run);
      break;
    case EntryRecord::failed_before:
      say(lines, "An earlier entry failed, so ", what,
          " was not read: it stays ", default_value, ".");
      break;
    case EntryRecord::read:
    case EntryRecord::stopped:
      // In both cases a number was obtained, so no default needs explaining and lines stays empty.
      // explain_sample relies on that emptiness to go on from the count to the Range.
      break;
  }
  return lines;
}

}  // namespace

// A sample from a file returns at once, and the two entries are not looked at. For a drawn one the
// sentences follow the order of events: a failed entry, numbers that wrapped, a count that was
// cut, and last what was drawn.
Sentences explain_sample(bool given, int count, int range,
                         const EntryRecord& count_entry,
                         const EntryRecord& range_entry, bool plane) {
  if (given && plane)
    return sentence("The ", count_of(count, "point comes", "points come"),
                    " from the file; the Range is their largest coordinate, ",
                    range, ".");
  if (given)
    return sentence("The ", count_of(count, "number comes", "numbers come"),
                    " from the file; the Range is the largest of them, ", range,
                    ".");
  Sentences lines = defaulted(count_entry, "the count", "100");
  // Once the count fails, the Range's failure says nothing new.
  if (lines.empty()) lines = defaulted(range_entry, "the Range", "0");
  // number is the figure before the cut to 16 bits and value the one after it: 70000 becomes 70000
  // - 65536 = 4464. Both entries are checked, so there can be two such sentences.
  for (const EntryRecord* entry : {&count_entry, &range_entry})
    if (entry->wrapped)
      say(lines, entry->number,
          " does not fit in 16 bits, -32768 to 32767: its low 16 bits are "
          "kept, which make ",
          static_cast<int64_t>(entry->value), ".");
  // An entry that stopped at a later character still gave a number. After a failed entry the count
  // is a default, and must not be described as typed and then cut.
  const bool count_read = count_entry.kind == EntryRecord::read ||
                          count_entry.kind == EntryRecord::stopped;
  // count is the size in force and the entry's value the size asked for: with 150 typed and a
  // count of 100, the sentence says that 150 is cut to 100.
  if (count_read && count_entry.value > count)
    say(lines, "The list holds ", count, " numbers, so the count ",
        static_cast<int64_t>(count_entry.value), " is cut to ", count, ".");
  // Just one of these sentences is said, and their order matters. With no numbers there is nothing
  // to say of their values, and with a Range below 1 the wording "from 1 to" the Range would
  // describe an empty interval.
  if (count <= 0)
    say(lines, "A count of ", count, " draws no number: the list is empty.");
  else if (range < 1)
    say(lines, "With a Range below 1, every one of the ",
        count_of(count, "number", "numbers"), " drawn is 1 or less.");
  else if (plane)
    say(lines, count_of(count, "point was", "points were"),
        " drawn at random, x and then y each from 1 to ", range,
        ", the Range.");
  else
    say(lines, count_of(count, "number was", "numbers were"),
        " drawn at random, each from 1 to ", range, ", the Range.");
  return lines;
}

// An empty sample gives an empty example, and set_up then leaves out the sentence about listed
// entries.
ListedEntry listed_entry(std::span<const int16_t> values) {
  if (values.empty()) return {};
  // The seventh value, or the last of a shorter list: three values give min(3, 7) - 1 = 2, which
  // is position 3. With no values the unsigned subtraction would wrap, hence the return before it.
  const std::size_t at = std::min<std::size_t>(values.size(), 7) - 1;
  ListedEntry example;
  example.position = static_cast<int>(at) + 1;
  example.value = text_of(int{values[at]});
  // The entry pads both numbers to two digits, while the value in the sentence stays unpadded:
  // position 7 holding 5 gives the entry 07=05 and the value 5.
  append_formatted<int, int>(example.entry, "%.2d=%.2d", example.position,
                             values[at]);
  return example;
}

ListedEntry listed_entry(std::span<const Point> points) {
  // The same choice of position as for the line's values, with the same need to turn away an empty
  // list first.
  if (points.empty()) return {};
  const std::size_t at = std::min<std::size_t>(points.size(), 7) - 1;
  ListedEntry example;
  example.position = static_cast<int>(at) + 1;
  example.value = point_text(points[at]);
  example.what = "point";
  // Each coordinate is padded by itself: position 3 with the point (5,120) gives 03=(05,120).
  append_formatted<int, int, int>(example.entry, "%.2d=(%.2d,%.2d)",
                                  example.position, points[at].x, points[at].y);
  return example;
}

namespace {

// What the set-up says of the first view: the line's interval, or the
// plane's circle, its center and its radius.
struct FirstView {
  // The noun goes into several sentences, so that set_up needs no test for line or plane; the
  // center and the radius sentence likewise arrive finished.
  const char* shape;  // "interval", "circle"
  std::string center;
  Sentences radius;
};

Sentences set_up(const EntryRecord& entry, float kof, int range,
                 const FirstView& view, const ListedEntry& example) {
  Sentences lines;
  // kof is the coefficient in force, typed or not, so this one text serves both as the value read
  // and as the default that a failed entry leaves.
  const std::string value = text_of(shortest(kof));
  if (entry.kind == EntryRecord::stopped) {
    say(lines, "\"", entry.typed, "\" is read as the coefficient ", value,
        ": reading stops at \"", entry.stop, "\".");
  } else if (entry.kind == EntryRecord::read) {
    say(lines, "The coefficient is ", value,
        kof == 1 ? ": every tacson keeps the same radius."
                 : ": each new radius is the last one times it.");
  } else {
    lines.add(defaulted(entry, "the coefficient", value));
  }
  if (kof <= 0)
    lines.add(
        "A coefficient of 0 or less makes every radius 0 or "
        "less: no taxon can form.");
  // For a Range of 0, 1 to Range + 1 is a single value, and below that it runs backwards, so the
  // other sentence speaks of no middle.
  if (range >= 1)
    say(lines, "M[data], the middle of 1 to ", range + 1, ", puts the first ",
        view.shape, "'s center at ", view.center, ".");
  else
    say(lines, "The first ", view.shape, "'s center is M[data] truncated, ",
        view.center, ".");
  lines.add(view.radius);
  lines.add(
      "The whole-range view that follows only shows the elements within "
      "Rmin of the range's middle: it forms no tacson.");
  if (!example.empty())
    say(lines, "A listed entry such as ", example.entry, " is position ",
        example.position, " in the data list, and its ", example.what, ", ",
        example.value,
        "; in the report, the number before = counts a tacson's members.");
  return lines;
}

}  // namespace

// The radius and the center are taken as passed; the sentence only spells out the formula with its
// numbers. A Range of 100 gives 101 / 2 = 50.5, which truncates to 50.
Sentences explain_set_up(const EntryRecord& entry, float kof, int range,
                         int r_min, int center, const ListedEntry& example) {
  return set_up(entry, kof, range,
                {"interval", text_of(center),
                 sentence("Its radius is Rmin = (Range + 1) / 2 = (", range,
                          " + 1) / 2 = ", r_min, ", truncated.")},
                example);
}

Sentences explain_set_up(const EntryRecord& entry, float kof, int range,
                         int r_min, Point center, const ListedEntry& example) {
  // Only x goes into the formula, so the sentence fits a center whose two coordinates are equal.
  // Holding it in 64 bits makes 2 * m * m below a 64-bit product too.
  const int64_t c = center.x;
  // The distance from the center to the farther side of the field. For a Range of 99 and a center
  // at 50, m is 49, 2m^2 is 4802, its isqrt is 69 and the radius 70, while a corner lies about
  // 69.3 away. The two differences add up to range - 1, so both can be negative only for a Range
  // below 1, and then the 0 takes over.
  const int64_t m = std::max<int64_t>({c - 1, range - c, 0});
  return set_up(
      entry, kof, range,
      {"circle", point_text(center),
       sentence("Its radius is Rmin = isqrt(2m^2) + 1, where m = max(", c,
                " - 1, ", range, " - ", c, ") = ", m, ": isqrt(", 2 * m * m,
                ") + 1 = ", r_min,
                ", the least radius whose circle holds the field's corners.")},
      example);
}

namespace {

// Shared by the line and the plane, with the center as text. product is the unrounded result from
// the caller, and radius the whole number made of it.
Sentences taxon_start(int taxon, int old_radius, float kof, double product,
                      int radius, const std::string& center) {
  Sentences lines;
  // With a coefficient of 1 there is no product worth showing, so one sentence replaces the two
  // about the multiplication.
  if (kof == 1) {
    say(lines, "Tacson ", taxon, ": with the coefficient 1, its radius stays ",
        old_radius, ".");
  } else {
    say(lines, "Tacson ", taxon, ": its radius is the last, ", old_radius,
        ", times the coefficient ", shortest(kof), ".");
    // The limit is 32768 and not 32767, because a product of 32767.5 still truncates to 32767 and
    // was not held back. Below the limit, a product of 40.5 reads "truncated to 40".
    say(lines, old_radius, " x ", shortest(kof), " = ", shortest(product),
        product >= 32768 ? ", beyond 32767, so the radius is held at "
                         : ", truncated to ",
        radius, ".");
  }
  say(lines, "Its start center, ", center,
      ", is a remaining element picked at random.");
  return lines;
}

// Takes the place of taxon_start where the radius did not come from a multiplication, so neither
// an old radius nor a coefficient is mentioned.
Sentences given_radius(int taxon, int radius, const std::string& center) {
  Sentences lines;
  say(lines, "Tacson ", taxon, ": its radius, ", radius,
      ", was given on the command line.");
  say(lines, "Its start center, ", center,
      ", is a remaining element picked at random.");
  return lines;
}

}  // namespace

// This and the three functions after it only choose how the center is written, 50 or (50,72), and
// leave the sentences to the shared helpers.
Sentences explain_taxon_start(int taxon, int old_radius, float kof,
                              double product, int radius, int center) {
  return taxon_start(taxon, old_radius, kof, product, radius, text_of(center));
}
Sentences explain_taxon_start(int taxon, int old_radius, float kof,
                              double product, int radius, Point center) {
  return taxon_start(taxon, old_radius, kof, product, radius,
                     point_text(center));
}
Sentences explain_given_radius(int taxon, int radius, int center) {
  return given_radius(taxon, radius, text_of(center));
}
Sentences explain_given_radius(int taxon, int radius, Point center) {
  return given_radius(taxon, radius, point_text(center));
}

Sentences explain_coefficient_question() {
  return sentence(
      "Type the coefficient, a number such as 0.9 written with a point, "
      "then Enter.");
}

namespace {

// sum / count as exact arithmetic gives it: the whole digits, and up to
// six decimals, with "..." where more would follow; after the text.
void put_exact_quotient(std::string& text, int64_t sum, int64_t count) {
  // The sign matters only when the whole part is 0, since 0 carries none: -1 / 3 has the whole
  // part 0 and needs the "-" written. For -7 / 2 the whole part is -3 and brings its own. count
  // must not be 0; explain_pass sees to that by handling an empty pass apart.
  const bool negative = (sum < 0) != (count < 0) && sum % count != 0;
  const int64_t whole = sum / count;
  int64_t rest = std::abs(sum % count);
  write(text, negative && whole == 0 ? "-" : "", whole);
  if (rest == 0) return;
  text += '.';
  // Long division, one decimal a turn, cut off and not rounded: 7 / 4 gives 1.75 and stops with no
  // remainder, while 2 / 3 gives 0.666666 and still has one, so "..." follows.
  for (int digit = 0; digit < 6 && rest != 0; digit++) {
    rest *= 10;
    text += static_cast<char>('0' + rest / std::abs(count));
    rest %= std::abs(count);
  }
  if (rest != 0) text += "...";
}

// sum / count exactly, rounded to six decimals as %f writes a value.
std::string exact_fixed(int64_t sum, int64_t count) {
  // Moves the sign to the sum, so that the divisor below is positive and adding count always
  // rounds the magnitude up by half a unit.
  if (count < 0) {
    sum = -sum;
    count = -count;
  }
  // Rounding works on the magnitude because integer division truncates toward zero: -2 / 3 becomes
  // (2 * 2000000 + 3) / 6 = 666667 millionths, and the sign is put back at the end. The product
  // fits 64 bits for magnitudes up to about 4.6 million million.
  const bool negative = sum < 0;
  const int64_t magnitude = negative ? -sum : sum;
  // In millionths, rounded half away from zero.
  const int64_t millionths = (magnitude * 2000000 + count) / (2 * count);
  // The six decimals with their zeros in front: the digits of a million
  // more, less the first.
  const std::string decimals = text_of(millionths % 1000000 + 1000000);
  // For 41 / 20 there are 2050000 millionths: 50000 of them are decimals, 1050000 with the million
  // added, and without its first digit "050000", so the text is 2.050000. A result that rounds to
  // zero gets no minus sign.
  return text_of(negative && millionths != 0 ? "-" : "", millionths / 1000000,
                 ".", std::string_view(decimals).substr(1));
}

}  // namespace

namespace {

// The sum and count behind a center of weight, the line's or one axis's,
// and why the float differs where it does. of: "" or "x", "y".
void say_mean(Sentences& lines, std::string_view of, int64_t sum, int members,
              float center_of_weight, int next) {
  // This sentence is finished before the next call of lines.next(), so no reference to one
  // sentence is used after another has been begun.
  std::string& sums = lines.next();
  if (of.empty())
    write(sums, "Sum ", sum, ", count ", members, ": ", sum, " / ", members,
          " = ");
  else
    write(sums, "Sum of ", of, " ", sum, ", count ", members, ": ", sum, " / ",
          members, " = ");
  put_exact_quotient(sums, sum, members);
  sums += '.';
  // Where the float sum is not the exact quotient as far as it shows,
  // on the screen or in its truncation, say why.
  std::string shown;
  // The float and the exact quotient are compared as text with six decimals, so a difference too
  // small to appear on the screen is not reported as one that does.
  append_fixed(shown, center_of_weight);
  const std::string exact = exact_fixed(sum, members);
  // The common ending of the two sentences below. The weight is widened to double to show what the
  // float really holds: one nearest to 0.1 would print as 0.1 and seem exact, but as a double it
  // reads 0.10000000149011612.
  const auto why = [&](std::string& text) {
    write(text, ": each value is multiplied by 1/", members,
          " held as a 32-bit float, ",
          shortest(static_cast<double>(weight(members))),
          ", and the products are added as floats.");
  };
  if (shown != exact) {
    std::string& text = lines.next();
    write(text, "The screen shows ", shown, ", not ", exact);
    why(text);
  } else if (sum / members != next) {
    // The six decimals agree, yet truncation gives another whole number. A float sum of 2.9999998
    // shows as 3.000000 but truncates to 2, where the exact quotient gives 3; without this
    // sentence the next center would look wrong.
    std::string& text = lines.next();
    write(text, "The float sum is ", shortest(center_of_weight),
          ", just below ");
    put_exact_quotient(text, sum, members);
    write(text, ", which the screen rounds to ", shown);
    why(text);
  }
}

// Where the pass leaves the interval, or circle: settled, or moving on.
struct Outcome {
  // Decides first: once it is true, moves is not looked at, and members and taxon are read only
  // then.
  bool settled;
  int members, taxon;
  const char* shape;  // "interval", "circle"
  std::string next;   // the next center, as shown
  bool moves;
};

void say_outcome(Sentences& lines, const Outcome& o) {
  if (o.settled) {
    say(lines, "The same center of weight came twice, truncating to ", o.next,
        ": the ", o.shape, " has settled.");
    // A taxon may settle with no members. The usual sentence would then announce elements to take
    // out where there are none.
    if (o.members == 0) {
      say(lines, "Tacson ", o.taxon,
          " has no element, and nothing is taken out of the data.");
      return;
    }
    say(lines, "Its ",
        count_of(o.members, "element becomes", "elements become"), " tacson ",
        o.taxon, "; the next key takes ", o.members == 1 ? "it" : "them",
        " out of the data.");
    return;
  }
  if (o.moves) {
    say(lines, "The center of weight truncates to ", o.next, ": the ", o.shape,
        " moves there.");
    say(lines, "The next key shows the pass around ", o.next, ".");
  } else {
    // Standing on the truncated center is not yet settling, which compares the untruncated centers
    // of weight: with the center at 50 and a first center of weight of 50.4, another pass has to
    // give 50.4 again.
    say(lines, "The center of weight truncates to ", o.next, ", where the ",
        o.shape, " is already.");
    lines.add(
        "The next key shows one more pass: the center of weight "
        "must come twice.");
  }
}

// Coordinates of 16 bits can differ by 65535, and two such squares add up to 8589672450, more than
// 32 bits hold.
int64_t squared_distance(Point a, Point b) {
  const int64_t dx = int64_t{a.x} - b.x, dy = int64_t{a.y} - b.y;
  return dx * dx + dy * dy;
}

// "(2-28)^2 + (35-25)^2 = 776 < 32^2 = 1024: inside"
void say_membership(Sentences& lines, std::string_view which, Point point,
                    const PlanePass& pass) {
  const int64_t d = squared_distance(point, pass.center);
  const int64_t r = pass.radius;
  // Strictly less, so a point on the circle is outside: an offset of (3,4) with radius 5 gives 25,
  // which is not below 25. The radius must be positive here, since squaring would hide a minus
  // sign; explain_pass calls this only for such radii.
  const bool in = d < r * r;
  say(lines, which, ": (", int{point.x}, "-", int{pass.center.x}, ")^2 + (",
      int{point.y}, "-", int{pass.center.y}, ")^2 = ", d,
      in ? " < " : " >= ", r, "^2 = ", r * r, in ? ": inside." : ": outside.");
}

}  // namespace

// The center of weight itself stands on the line above.
Sentences explain_pass(const Pass& pass) {
  Sentences lines;
  const int members = static_cast<int>(pass.members.size());
  // Both bounds are exclusive: a center of 50 with radius 10 takes in 41 to 59, and leaves out 40
  // and 60.
  say(lines, "Values above ", pass.center - pass.radius, " and below ",
      pass.center + pass.radius, " are inside.");
  const int next = pass.next_center;
  if (members == 0) {
    // Handled apart because the quotient in say_mean would divide by a count of 0.
    lines.add(
        "No element lies inside the interval, so the center of "
        "weight is 0.");
  } else {
    int64_t sum = 0;
    for (const int16_t value : pass.members) sum += value;
    say_mean(lines, "", sum, members, pass.center_of_weight, next);
  }
  // Whether the interval moves is judged by the truncated centers, while settled comes from the
  // pass itself.
  say_outcome(lines, {pass.settled, members, pass.taxon, "interval",
                      text_of(next), next != pass.center});
  return lines;
}

Sentences explain_pass(const PlanePass& pass) {
  Sentences lines;
  const int members = static_cast<int>(pass.members.size());
  // No distances are shown for such a radius: the square of a negative one is positive, and the
  // test below would count points as inside.
  if (pass.radius <= 0) {
    lines.add("A circle of radius 0 or less holds no point.");
  } else {
    say(lines, "Points closer to ", point_text(pass.center), " than ",
        pass.radius, " are inside: the squared distance must be below ",
        pass.radius, "^2, and a point on the circle is outside.");
    // The farthest member, and the nearest point outside, the first of
    // each in list order.
    const Point* farthest = nullptr;
    // Either pointer can stay null, the farthest when no live point is inside and the nearest when
    // all of them are; its sentence is then left out.
    const Point* nearest = nullptr;
    // Walks the live points, not just the members, since the nearest point outside is wanted too.
    // The loop variable has to stay a reference: the two pointers keep its address after the loop,
    // and a copy would be gone.
    for (const Point& point : pass.live) {
      const int64_t d = squared_distance(point, pass.center);
      const bool in = d < int64_t{pass.radius} * pass.radius;
      if (in && (!farthest || d > squared_distance(*farthest, pass.center)))
        farthest = &point;
      if (!in && (!nearest || d < squared_distance(*nearest, pass.center)))
        nearest = &point;
    }
    if (farthest) say_membership(lines, "The farthest member", *farthest, pass);
    if (nearest)
      say_membership(lines, "The nearest point outside", *nearest, pass);
  }
  if (members == 0) {
    lines.add(
        "No element lies inside the circle, so the center of weight is "
        "(0,0).");
  } else {
    // Axis by axis, as the line's.
    int64_t x = 0, y = 0;
    for (const Point point : pass.members) {
      x += point.x;
      y += point.y;
    }
    // Each axis is a mean of its own, so the float sum may need explaining on one and not on the
    // other.
    say_mean(lines, "x", x, members, pass.center_of_weight.x,
             pass.next_center.x);
    say_mean(lines, "y", y, members, pass.center_of_weight.y,
             pass.next_center.y);
  }
  say_outcome(lines,
              {pass.settled, members, pass.taxon, "circle",
               point_text(pass.next_center), pass.next_center != pass.center});
  return lines;
}

Sentences explain_left(int left) {
  if (left <= 0) return sentence("Every element now belongs to a tacson.");
  return sentence(count_of(left, "element is", "elements are"),
                  " left without a tacson.");
}

Sentences explain_stop(int left, int taxa, int radius, bool table_full,
                       int empty, const Fall& fall) {
  Sentences lines;
  // Continues a sentence that ended in a colon, hence the small first letter. It goes in as a
  // separate entry of lines.
  const auto rest = [&] {
    say(lines, "the ", count_of(left, "element", "elements"), " left ",
        left == 1 ? "stays" : "stay", " without a tacson, listed above.");
  };
  // Completion is tested first, so a run that placed every element is called complete even if its
  // table is also full. With elements left and room in the table, the radius remains as the
  // reason.
  if (left <= 0) {
    lines.add(
        "Every element belongs to a tacson, so the clustering is complete.");
  } else if (table_full) {
    say(lines, "The table holds ", taxa, " tacsons, and it is full:");
    rest();
  } else {
    say(lines, "The radius has come to ", radius,
        ", and an interval that small holds no element:");
    rest();
  }
  // Everything below concerns taxa without elements, the fall included, so with none of them the
  // explanation ends here.
  if (empty <= 0) return lines;
  if (empty == taxa)
    say(lines, count_of(empty, "tacson has", "tacsons have"), " no element.");
  else
    say(lines, empty, " of the ", count_of(taxa, "tacson", "tacsons"),
        empty == 1 ? " has" : " have", " no element.");
  // A radius of 1 takes in a single whole number. If equal values of 3 add up to 2.9999998 as
  // floats, the center truncates to 2, and the interval around 2 no longer holds the 3.
  if (fall.count > 0) {
    say(lines,
        "At radius 1 only the center's value is inside; the float sum of ",
        count_of(fall.count, "value", "values"), " of ", fall.value, " gave ",
        shortest(fall.center_of_weight), ", so the center fell to ",
        fall.next_center, ", off every element.");
  }
  return lines;
}

Sentences explain_end(int taxa, int elements, bool straight_through) {
  Sentences lines;
  say(lines, count_of(taxa, "tacson was", "tacsons were"), " formed from ",
      count_of(elements, "element", "elements"), ".");
  lines.add(straight_through
                ? "The report is the end: a run straight through waits for "
                  "no key."
                : last_key);
  return lines;
}

Sentences explain_comparison_runs(bool radii, bool given, uint32_t seed,
                                  std::optional<uint32_t> start_seed, int seeds,
                                  bool plane) {
  // Kept apart from the full set of options, because the last sentence pairs the sample's seed
  // with a different start seed. The cast picks the 64-bit put, which also prints seeds above
  // 2147483647 as positive numbers.
  const std::string sample_seed =
      text_of("--seed ", static_cast<int64_t>(seed));
  std::string seeded = sample_seed;
  if (start_seed)
    seeded += text_of(" --start-seed ", static_cast<int64_t>(*start_seed));
  const char* choice = radii ? "first radius" : "coefficient";
  Sentences lines;
  say(lines, "Each row is one run straight through with its ", choice,
      ", on the same sample, from ", seeded, ": the run that forel ",
      plane ? "--plane --batch" : "--batch", " makes with ", seeded,
      " and that ", choice, ".");
  if (plane)
    lines.add(
        "In the picture, each field is a row's run, with each point marked "
        "by the tacson that took it and each tacson's last circle. A point "
        "stands in the same place in every field, so where two fields "
        "differ, their tacsons differ.");
  else
    lines.add(
        "In the picture, the top line is the sample on the number line, and "
        "each line under it a row's run, with each value marked by the "
        "tacson that took it. A value stands in the same column on every "
        "line, so where two lines differ, their tacsons differ.");
  // A sample from a file does not depend on the seed, so --seed s alone names the run. A drawn one
  // would change with --seed, so the sample's own seed has to stay and s goes to --start-seed.
  if (given)
    say(lines,
        "For same and ARI, each choice is run again with start seeds 1 to ",
        seeds, ": the run of start seed s is the run of --seed s.");
  else
    say(lines,
        "For same and ARI, each choice is run again with start seeds 1 to ",
        seeds,
        ", on the same sample: only the random starts of the tacsons "
        "come from seed s, as in the run of ",
        sample_seed, " --start-seed s.");
  return lines;
}

Sentences explain_comparison_table(int seeds) {
  Sentences lines;
  lines.add(
      "Read the table a row at a time. tacsons counts the tacsons that took "
      "elements, and sizes says how many each took, in the order they were "
      "formed; +N empty counts tacsons that took none, and +N left the "
      "elements no tacson took, each of which counts as a group of one, "
      "its own center, in every measure.");
  lines.add(
      "sum|x-c| adds up how far each member lies from its tacson's center "
      "of weight, the point FOREL settles on; WSS adds up the squares of the "
      "distances to each tacson's exact mean.");
  lines.add(
      "best is the least WSS of any split of all the elements into as "
      "many groups, the tacsons and the elements left; where WSS equals "
      "best, no partition into as many groups is tighter.");
  lines.add(
      "silh., the mean silhouette, sets each element's mean distance to its "
      "own group against that to the nearest other one: near 1 it sits well "
      "inside its own, near 0 between two, below 0 nearer another.");
  lines.add(
      "DB, the Davies-Bouldin index, sets each group's spread against its "
      "distance to the nearest other group: the smaller, the tighter and "
      "the farther apart the groups.");
  say(lines, "same is the share of the ", seeds,
      " start seeds whose runs group every element alike, and ARI how "
      "alike their groups are to these on average: 1 the same, 0 no "
      "more than by chance. Where same is low, the random start decides "
      "more than the data.");
  return lines;
}

namespace {

// Why a row is not a choice to trust against starred groups: the first
// rule it fails, or empty when it fails none.
std::string fault_of(const ComparedRow& row, int starred) {
  // Each element left over counts as a group of its own, as the table's measures count it: 3 taxa
  // and 2 elements left make 5 groups.
  const int groups = row.taxa + row.left;
  if (groups != starred && row.left > 0)
    return text_of("its ", count_of(row.taxa, "tacson", "tacsons"), " and ",
                   count_of(row.left, "element", "elements"), " left make ",
                   groups, " groups, not ", starred);
  if (groups != starred)
    return text_of("it makes ", count_of(groups, "group", "groups"), ", not ",
                   starred);
  // Here the number of groups already matches, but only by counting leftovers: 2 taxa and 1
  // element left equal 3 starred groups, and the row is still turned down.
  if (row.left > 0)
    return text_of("it leaves ", count_of(row.left, "element", "elements"),
                   " without a tacson");
  if (row.taxa < 2) return "one tacson shows no groups";
  if (!row.best)
    return text_of("its WSS is above best: a partition into ", groups,
                   " groups is tighter");
  // Doubling avoids a fraction: of 201 seeds, 100 give 200 < 201 and fail, while 101 give 202 and
  // pass. With no seeds there is nothing to support the row, so it fails as well.
  if (row.seeds <= 0 || 2 * row.same < row.seeds)
    return text_of("only ", row.same, " of the ", row.seeds,
                   " start seeds give it");
  return "";
}

}  // namespace

Sentences explain_band(std::optional<int> starred,
                       std::span<const ComparedRow> rows) {
  Sentences lines;
  lines.add(
      "The band under the table gives, for each number of groups, the "
      "least WSS of any partition of all the elements into that many, and "
      "the silhouette of that best partition.");
  lines.add(
      "WSS always falls as groups are added, so look for where it stops "
      "falling fast; the silhouette says where the groups are clearest.");
  // Without a starred number there is nothing to measure the rows against, so they are not judged
  // one by one.
  if (!starred) {
    lines.add(
        "No best partition here has a silhouette, so no number of groups "
        "is starred, and no row is a choice to trust.");
    return lines;
  }
  say(lines, "The clearest are the best partitions into ", *starred,
      " groups, starred; a row is a choice to trust only with as many "
      "groups, no element left, its WSS equal to best and half the start "
      "seeds or more giving it.");
  for (const ComparedRow& row : rows) {
    // An empty fault means that the groups match and no element is left, so the row's taxa are as
    // many as the starred groups, and the sentence can use that number for them.
    const std::string fault = fault_of(row, *starred);
    if (fault.empty())
      say(lines, row.label, " is a choice to trust: ", row.same, " of the ",
          row.seeds, " start seeds give its ", *starred, " tacsons.");
    else
      say(lines, row.label, " is not a choice to trust: ", fault, ".");
  }
  return lines;
}

// Takes no rows, unlike explain_band: with no known least WSS, the test against best in fault_of
// has nothing to go by.
Sentences explain_plane_best() {
  Sentences lines;
  lines.add(
      "In the plane, best is - and no band of best partitions follows the "
      "table: the least WSS with a number of groups is not known there, for "
      "finding it (exact k-means) is NP-hard, and a heuristic's figure would "
      "only be a guess.");
  lines.add(
      "So no row is called a choice to trust here: the silhouette and DB "
      "say how clear each row's groups are, and same how much its start "
      "decided.");
  return lines;
}

}  // namespace rules
