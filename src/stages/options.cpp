/*
 * Turns the command line into an Options value, or into one whose action is error and whose
 * message says what is wrong. parse_options takes the options one by one, checking each value as
 * it is met, and looks at combinations only after the loop, since options may come in any order.
 * Answers are kept as the text given, so that messages can show them as typed; whole_value,
 * coefficient_value and delay_milliseconds turn that text into numbers later and count on its
 * having been checked here. The small functions that look for a fault return a message, with an
 * empty string for none. The help text is also kept here and repeats several of the limits in
 * words.
 */
#include "stages/options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <string_view>

#include "core/clustering.h"
#include "core/point.h"
#include "input/scan.h"
#include "text/printable.h"

namespace {

// Starts at 256, above any single character, so that no code can be taken for the ':' (58) or '?'
// (63) that getopt_long returns for faults, or for the letter of an unknown short option in
// optopt.
enum : int {
  opt_help = 256,
  opt_version,
  opt_seed,
  opt_start_seed,
  opt_plot,
  opt_color,
  opt_explain,
  opt_data,
  opt_count,
  opt_range,
  opt_coefficient,
  opt_radius,
  opt_batch,
  opt_csv,
  opt_review,
  opt_delay,
  opt_compare,
  opt_compare_radius,
  opt_html,
  opt_plane
};

// The null third field makes getopt_long return the fourth, the code. The row of zeros ends the
// table for getopt_long, and a loop over the whole array meets it too, so it must pass over the
// null name.
const option long_options[] = {
    {"help", no_argument, nullptr, opt_help},
    {"version", no_argument, nullptr, opt_version},
    {"seed", required_argument, nullptr, opt_seed},
    {"start-seed", required_argument, nullptr, opt_start_seed},
    {"plot", no_argument, nullptr, opt_plot},
    {"color", optional_argument, nullptr, opt_color},
    {"explain", no_argument, nullptr, opt_explain},
    {"data", required_argument, nullptr, opt_data},
    {"count", required_argument, nullptr, opt_count},
    {"range", required_argument, nullptr, opt_range},
    {"coefficient", required_argument, nullptr, opt_coefficient},
    {"radius", required_argument, nullptr, opt_radius},
    {"batch", no_argument, nullptr, opt_batch},
    {"csv", required_argument, nullptr, opt_csv},
    {"review", no_argument, nullptr, opt_review},
    {"delay", required_argument, nullptr, opt_delay},
    {"compare", required_argument, nullptr, opt_compare},
    {"compare-radius", required_argument, nullptr, opt_compare_radius},
    {"html", required_argument, nullptr, opt_html},
    {"plane", no_argument, nullptr, opt_plane},
    {nullptr, 0, nullptr, 0},
};

// The long option whose value getopt_long returned, or null.
const option* option_for(int value) {
  // The name test keeps out the closing row, whose value 0 would otherwise match an optopt of 0.
  for (const option& o : long_options)
    if (o.name && o.val == value) return &o;
  return nullptr;
}

// The long options that an abbreviation, such as --comp, could be, when it
// could be more than one: "--compare, --compare-radius"; empty otherwise.
std::string ambiguity(std::string_view argument) {
  if (!argument.starts_with("--")) return "";
  std::string_view name = argument.substr(2);
  // Without a '=' find gives npos, and substr then keeps the whole name.
  name = name.substr(0, name.find('='));
  if (name.empty()) return "";
  std::string candidates;
  int count = 0;
  for (const option& o : long_options) {
    if (!o.name) continue;
    // A full name is never ambiguous, even when it begins a longer one, as compare begins
    // compare-radius.
    if (o.name == name) return "";
    if (!std::string_view(o.name).starts_with(name)) continue;
    if (count++ > 0) candidates += ", ";
    candidates += "--";
    candidates += o.name;
  }
  // One candidate is no ambiguity: --se fits only --seed and gives an empty string, while --see
  // and --co differ in the same way, the latter fitting five names from --color to
  // --compare-radius.
  return count > 1 ? candidates : "";
}

// A whole number from 0 to 4294967295, digits only.
std::optional<uint32_t> parse_seed(const char* text) {
  uint32_t seed = 0;
  const char* end = text + std::strlen(text);
  // from_chars takes no white space and, for an unsigned type, no sign. 4294967296 gives a range
  // error, 12a stops before the a, and an empty text gives an error, so each is refused below.
  const auto [stop, error] = std::from_chars(text, end, seed);
  if (error != std::errc() || stop != end) return std::nullopt;
  return seed;
}

// --color alone means always, as in the usual tools.
std::optional<Options::Colour> parse_colour(const char* text) {
  if (!text || std::strcmp(text, "always") == 0) return Options::colour_always;
  if (std::strcmp(text, "auto") == 0) return Options::colour_auto;
  if (std::strcmp(text, "never") == 0) return Options::colour_never;
  return std::nullopt;
}

// An argument as it may be shown: never raw.
std::string shown(const char* argument) { return rules::printable(argument); }

// Whether the whole of text is one number by the rule a typed answer is
// read by (010 is octal, 0x10 hex), with no white space around it: a
// value that rule would read only part of (08, 1e2, 12abc) is refused
// rather than taken for another.
bool read_whole(const char* text, int16_t& value) {
  const std::string_view whole(text);
  // Leading space is refused here, before the scan; trailing space is caught below, because the
  // scan then uses fewer characters than the text has.
  if (whole.empty() || rules::is_space(whole.front())) return false;
  const rules::ScanResult got = rules::scan_int(whole, value);
  // All three must hold: a number was found, no character is left after it, and the scan did not
  // report a wrap. For 12abc the second fails.
  return got.status == rules::Scan::number && got.used == whole.size() &&
         !got.wrapped;
}

// A whole number from 1 to most.
bool whole_in(const char* text, int most) {
  int16_t value = 0;
  // The range is tested only on a value that read_whole accepted. With most at 100, 010 passes as
  // 8 and 0x10 as 16, while 0 and 101 are refused.
  return read_whole(text, value) && value >= 1 && value <= most;
}

std::string whole_needed(int most) {
  return "a whole number from 1 to " + std::to_string(most) + " is needed";
}

// Digits with at most one decimal point, and a digit somewhere.
bool plain_decimal(const char* text) {
  // Passes 5, 5. and .5; refuses a lone point and an empty text, which have no digit, 1.2.3 at its
  // second point, and signs and exponents such as -1 and 1e2.
  bool digit = false, point = false;
  for (const char* c = text; *c; c++) {
    if (*c >= '0' && *c <= '9') {
      digit = true;
    } else if (*c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// A decimal written with a comma instead of its point, such as 0,5: what
// to write instead; empty for anything else.
std::string decimal_comma_fault(const char* text) {
  // A text with both a comma and a point is left to the caller's general message, since it is
  // unclear which one was meant as the decimal point.
  if (!std::strchr(text, ',') || std::strchr(text, '.')) return "";
  std::string pointed = text;
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  // Every comma has become a point by now, so 0,5 passes as 0.5, while 1,2,3 turns into 1.2.3 and
  // fails.
  if (!plain_decimal(pointed.c_str())) return "";
  return "the decimal point is a point: write '" + shown(pointed.c_str()) + "'";
}

// Why a --coefficient is refused; empty when it is good.
std::string coefficient_fault(const char* text) {
  // Asked first, because plain_decimal would refuse 0,5 as well and the user would get only the
  // general message.
  if (const std::string comma = decimal_comma_fault(text); !comma.empty())
    return comma;
  // plain_decimal stands first so that coefficient_value is given nothing but digits and a point.
  // 1 itself is accepted.
  if (!plain_decimal(text) || coefficient_value(text) <= 0 ||
      coefficient_value(text) > 1)
    return "a number above 0 and at most 1, such as 0.9, is needed";
  return "";
}

// ---- --review and --delay ----

// The seconds of a plain decimal, which may start with its point.
double seconds_of(const std::string& text) {
  // Writes .5 as 0.5. from_chars reads a point whatever the locale, so the result does not depend
  // on the user's settings.
  const std::string digits = text[0] == '.' ? "0" + text : text;
  double seconds = 0;
  // The error is not looked at: the text has passed plain_decimal, and a number too large for a
  // double leaves seconds at 0, which delay_fault refuses as too short.
  std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
  return seconds;
}

// Both ends are allowed. The message in delay_fault and the help text state them in words, so all
// three must change together.
constexpr double least_delay = 0.1, most_delay = 60;

// Why a --delay is refused; empty when it is good.
std::string delay_fault(const char* text) {
  if (const std::string comma = decimal_comma_fault(text); !comma.empty())
    return comma;
  if (!plain_decimal(text) || seconds_of(text) < least_delay ||
      seconds_of(text) > most_delay)
    return "a number of seconds from 0.1 to 60, such as 2.5, is needed";
  return "";
}

bool same_delay(const std::string& a, const char* b) {
  // Compared after rounding to milliseconds, so 2.5 and 2.50 are the same delay, and so are 2.5
  // and 2.5001.
  return delay_milliseconds(a) == delay_milliseconds(b);
}

// What a run straight through cannot do, since it has no pause.
std::string fault_with_batch(const Options& options) {
  // Asked only when there is no comparison; comparison_fault refuses --review and --delay for
  // itself, with or without --batch.
  if (!options.batch) return "";
  if (options.review)
    return "'--review' and '--batch' do not go together: a run straight "
           "through has no pause to look back at";
  if (options.delay)
    return "'--delay' and '--batch' do not go together: a run straight "
           "through has no pause to wait at";
  return "";
}

// Serves two cases: --data with an empty value, and --data as the last word with no value after
// it.
const char data_needs_a_name[] = "option '--data' needs a file name";

Options fail(std::string message) {
  // Starts from fresh Options, so nothing read before the fault goes out with the message.
  Options options;
  options.action = Options::error;
  options.error_message = std::move(message);
  return options;
}

// The value is the user's own text and goes through shown here; user text inside why must already
// have been through it, as in decimal_comma_fault.
std::string invalid(const char* value, const char* option,
                    const std::string& why) {
  return "invalid argument '" + shown(value) + "' for '--" + option +
         "': " + why;
}

// Sets an answer, which may be given twice only with the same value.
template <class Same>
std::string take(std::optional<std::string>& answer, const char* value,
                 const char* option, Same same) {
  // The comparison is by what the texts mean, not how they are spelt: --count 10 and --count 012
  // agree, since 012 is octal for 10. Callers check the value first where it has to be a number,
  // because same reads both texts without reporting a fault.
  if (answer && !same(*answer, value))
    return "'--" + std::string(option) + "' given twice, as '" +
           shown(answer->c_str()) + "' and '" + shown(value) + "'";
  if (!answer) answer = value;  // shown as first given
  return "";
}

bool same_whole(const std::string& a, const char* b) {
  return whole_value(a) == whole_value(b);
}
bool same_coefficient(const std::string& a, const char* b) {
  return coefficient_value(a) == coefficient_value(b);
}
// File names are compared letter by letter, so a.csv and ./a.csv count as two different values.
bool same_text(const std::string& a, const char* b) { return a == b; }

// What each answering option takes.
struct WholeOption {
  int code;
  const char* name;
  // The largest value accepted; the least is 1 for each of them, set in whole_in.
  int most;
  // Which field of Options holds the answer. A pointer to member lets one case in parse_options
  // serve all three options.
  std::optional<std::string> Options::*answer;
};
// 32767 is the largest int16_t, the type read_whole reads into, so a higher limit here would need
// a wider type there. The list size rules::nn bounds the count.
constexpr WholeOption whole_options[] = {
    {opt_count, "count", rules::nn, &Options::count},
    {opt_range, "range", 32767, &Options::range},
    {opt_radius, "radius", 32767, &Options::radius},
};

const WholeOption& whole_option(int code) {
  // The result of the search is used without a test for the end, so code must be one of those in
  // whole_options.
  return *std::find_if(std::begin(whole_options), std::end(whole_options),
                       [&](const WholeOption& w) { return w.code == code; });
}

// --csv FILE and --html FILE: a name, the same one each time it is given.
std::string take_file(std::optional<std::string>& path, const char* value,
                      const char* option) {
  if (*value == '\0')
    return "option '--" + std::string(option) + "' needs a file name";
  return take(path, value, option, same_text);
}

}  // namespace

// Whether read_whole accepted the text is not passed on, so it must have been through whole_in
// first.
int16_t whole_value(const std::string& text) {
  int16_t value = 0;
  read_whole(text.c_str(), value);
  return value;
}

int delay_milliseconds(const std::string& text) {
  // The cast cuts the fraction off, so the added half makes it round: 2.5 gives 2500.5 and then
  // 2500. It also keeps a product that falls just short of a whole number from losing one. At the
  // 60 second limit the result is 60000.
  return static_cast<int>(seconds_of(text) * 1000 + 0.5);  // rounded
}

// As the typed answer is read; plain_decimal has ruled out the forms it
// would read only part of.
float coefficient_value(const std::string& text) {
  float value = 0;
  rules::scan_float(text, value);
  return value;
}

namespace {

// --compare and --compare-radius read each of their values by the rule of
// --coefficient and of --radius.
rules::ValueReading coefficient_reading(const std::string& text) {
  std::string fault = coefficient_fault(text.c_str());
  // The 0 only fills the place of the value; a fault that is not empty marks the reading as
  // refused.
  if (!fault.empty()) return {0, std::move(fault)};
  return {coefficient_value(text), ""};
}
rules::ValueReading radius_reading(const std::string& text) {
  // The limit comes from the row of --radius, so changing it there changes it for the list too.
  const int most = whole_option(opt_radius).most;
  if (!whole_in(text.c_str(), most)) return {0, whole_needed(most)};
  // Both readings give a double, since the list type is shared between coefficients and radii.
  return {static_cast<double>(whole_value(text)), ""};
}

// The same values in the same order, however spelt, are one list.
template <rules::ValueReading (*Read)(const std::string&)>
bool same_list(const std::string& a, const char* b) {
  // Both texts are read into numbers before they are compared, so radii 8,16 and 010,0x10 are one
  // list, while 16,8 is another. The name is left empty and the faults are not looked at, as
  // take_choices has already checked each list.
  const auto values = [](std::string_view text) {
    std::vector<double> read;
    // The list is a temporary: binding the loop to its values member keeps the whole of it alive
    // until the loop ends.
    for (const rules::ListedValue& v :
         rules::read_value_list(text, "", Read).values)
      read.push_back(v.value);
    return read;
  };
  return values(a) == values(b);
}

// The choices of a comparison, or why they are refused; empty when good.
std::string take_choices(Options& options, int code, const char* value) {
  const bool radii = code == opt_compare_radius;
  const char* name = radii ? "compare-radius" : "compare";
  rules::ValueList list = rules::read_value_list(
      value, name, radii ? radius_reading : coefficient_reading);
  // The list reader was given the option's name, and its fault goes out as it stands, without
  // passing through invalid.
  if (!list.fault.empty()) return list.fault;
  std::optional<std::string>& given =
      radii ? options.compare_radius : options.compare;
  // Must be noted before take, which fills given in and would make every list look like a repeat.
  const bool first = !given;  // a list given again is shown as first given
  const std::string twice =
      radii ? take(given, value, name, same_list<radius_reading>)
            : take(given, value, name, same_list<coefficient_reading>);
  if (!twice.empty()) return twice;
  // A repeated list leaves the choices alone. If both kinds of list are given, the later one
  // replaces the choices here, but comparison_fault then refuses the pair.
  if (first) options.choices = std::move(list.values);
  return "";
}

// Why the options cannot make a comparison; empty when they can.
std::string comparison_fault(const Options& options) {
  // Expects at least one of the two lists to be given. When both are, the first test returns
  // before this name is used.
  const char* option = options.compare ? "--compare" : "--compare-radius";
  if (options.compare && options.compare_radius)
    return "'--compare' and '--compare-radius' do not go together: compare "
           "coefficients or radii, one at a time";
  // Relies on running before parse_options fills in the coefficient 1 for a lone --radius;
  // otherwise --compare with --radius would be refused for a --coefficient that nobody gave.
  if (options.compare && options.coefficient)
    return "'--compare' and '--coefficient' do not go together: each of "
           "its runs has a coefficient of the list";
  if (options.compare_radius && options.radius)
    return "'--compare-radius' and '--radius' do not go together: each of "
           "its runs has a radius of the list";
  // A comparison asks no questions, so a count without a range, or the reverse, is not enough.
  if (!options.data_path && !(options.count && options.range))
    return "'" + std::string(option) +
           "' needs a sample: '--data FILE', or '--count N' with '--range R'";
  if (options.review)
    return "'--review' and '" + std::string(option) +
           "' do not go together: a comparison has no pause to look back at";
  if (options.delay)
    return "'--delay' and '" + std::string(option) +
           "' do not go together: a comparison has no pause to wait at";
  return "";
}

// Stops the build when the list size changes, until the text below is changed with it. The other
// limits written there, such as 32767 and 0.1 to 60, have no such check and are kept in step by
// hand.
static_assert(rules::nn == 100, "the help says the list holds 100");
// The first part of the help, up to the place where the data directory is named. It ends in a
// space with no line break, so that usage_text can put the directory on the same line.
const char usage_before_data_dir[] =
    "Usage: forel [--seed N] [--start-seed N] [--data FILE] [--count N]\n"
    "             [--range R] [--coefficient K] [--radius R] [--batch]\n"
    "             [--csv FILE] [--plot] [--color[=WHEN]] [--explain]\n"
    "             [--review] [--delay S] [--html FILE] [--plane]\n"
    "       forel (--compare K,K,... | --compare-radius R,R,...)\n"
    "             (--data FILE | --count N --range R) [--seed N]\n"
    "             [--start-seed N] [--radius R | --coefficient K]\n"
    "             [--csv FILE] [--color[=WHEN]] [--explain] [--plane]\n"
    "Watch the FOREL clustering (\"taxonomy\") algorithm work, step by step,\n"
    "on a random sample of integers or on numbers of your own.\n"
    "\n"
    "forel asks three questions:\n"
    "  Number of elements  how many integers to draw (at most 100)\n"
    "  Range 1...          the largest value one may take\n"
    "  Takson koeficient   how the radius shrinks from taxon to taxon (0.9)\n"
    "\n"
    "Keys:\n"
    "  any key  continues at every pause\n"
    "  Escape   at a taxon view, ends the program\n"
    "  Left     with --review, shows the pause before (PageUp and b too;\n"
    "           Home: the first); then Right, PageDown, f and Space go\n"
    "           forward, and End or any other key back to the live pause\n"
    "  Ctrl-C   ends the program\n"
    "  Ctrl-Z   suspends it; fg resumes it\n"
    "\n"
    "Options:\n"
    "  --seed N       draw from seed N (0 to 4294967295), not from the clock,\n"
    "                 so the same N gives the same run on every machine\n"
    "  --start-seed N take the taxon starts from seed N (0 to 4294967295)\n"
    "                 once the sample is drawn from --seed; with --data, the\n"
    "                 same as --seed N\n"
    "  --data FILE    cluster the whole numbers in FILE (1 to 100 values,\n"
    "                 each 1 to 32767) instead of drawing a sample; the\n"
    "                 sample sets are in ";
// Begins with the line break that closes the data directory's line.
const char usage_after_data_dir[] =
    "\n"
    "  --count N      answer \"Number of elements\" with N (1 to 100)\n"
    "  --range R      answer \"Range 1...\" with R (1 to 32767)\n"
    "  --coefficient K  answer \"Takson koeficient\" with K (above 0, at\n"
    "                 most 1, with a point: 0.9)\n"
    "  --radius R     the first taxon's radius is R (1 to 32767); without\n"
    "                 --coefficient it stays R for every taxon\n"
    "  --batch        run straight through: no pause waits for a key\n"
    "  --csv FILE     write the partition to FILE as CSV, for a spreadsheet\n"
    "  --html FILE    write the run to FILE as one page: slides in a browser,\n"
    "                 a pause a page when printed\n"
    "  --plot         draw each view on the number line:\n"
    "                   elements   . one, : two, # three or more\n"
    "                   interval   [ ] its ends, the radius either side of\n"
    "                              ^ the center, = between, < > past an end\n"
    "                   earlier passes of a taxon above the current one,\n"
    "                   which names its center and radius: ^24 R=8\n"
    "                   report     1-9 a-z A-Z + the taxa, * shared,\n"
    "                              - left without a taxon\n"
    "  --color[=WHEN] colour the pictures: auto (on a terminal, the default),\n"
    "                 always (--color alone) or never; NO_COLOR turns auto "
    "off\n"
    "  --explain      say in words what each step does and why\n"
    "  --plane        cluster points (x, y) of the square [1, Range]^2, with\n"
    "                 circles (Range at most 9999); with --data, two numbers\n"
    "                 a line, x then y\n"
    "  --review       let every pause look back at the pauses already shown,\n"
    "                 and forward again (keys above), on a terminal\n"
    "  --delay S      every pause goes on by itself after S seconds (0.1 to\n"
    "                 60, with a point), unless a key comes first; on a\n"
    "                 terminal\n"
    "  --compare K,K,...  instead of one run with pauses, one straight run\n"
    "                 per coefficient (1 to 8, each read as --coefficient\n"
    "                 reads it) on one sample, compared in one report: a\n"
    "                 picture of the partitions, then a table of measures\n"
    "                 of how good each is and how many start seeds from 1\n"
    "                 to 200 give the same taxa, and the best partitions\n"
    "                 into 1 to 6 or more groups; --csv FILE writes the\n"
    "                 table. With --plane, distances are straight lines,\n"
    "                 and best is - with no band of best partitions: the\n"
    "                 least WSS is not known in the plane (exact k-means\n"
    "                 is NP-hard there)\n"
    "  --compare-radius R,R,...  the same for first radii (each read as\n"
    "                 --radius reads it)\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "--count and --range do not go with --data. Given twice, --seed,\n"
    "--start-seed, --data and --color take the last value; --count, --range,\n"
    "--coefficient, --radius, --csv, --html, --delay, --compare and\n"
    "--compare-radius must have the same value both times.\n"
    "\n"
    "See forel(1).\n";
}  // namespace

std::string usage_text(std::string_view data_dir) {
  return std::string(usage_before_data_dir) + std::string(data_dir) +
         usage_after_data_dir;
}

Options parse_options(int argc, char* argv[]) {
  Options options;
  // A WHEN word given after --color as an argument of its own, which
  // getopt takes for an operand: the message shows the form that works.
  const char* colour_word = nullptr;
  opterr = 0;  // the messages are ours, with the program's name as "forel"
  for (;;) {
    // There are no short options. The leading colon makes getopt_long return ':' for a missing
    // value instead of '?', which lets the two faults have different messages.
    const int got = getopt_long(argc, argv, ":", long_options, nullptr);
    // From here optind is the index of the first word that is not an option, which the tests after
    // the loop depend on.
    if (got == -1) break;
    switch (got) {
      case opt_help:
        options.action = Options::help;
        break;
      case opt_version:
        // Help wins over version in either order: --help overwrites the action without a test, and
        // --version leaves it alone once it is help.
        if (options.action != Options::help) options.action = Options::version;
        break;
      case opt_seed:
      case opt_start_seed: {
        std::optional<uint32_t>& seed =
            got == opt_seed ? options.seed : options.start_seed;
        // Written over each time, so the last seed counts; a bad one is refused at once, even if a
        // good one follows.
        seed = parse_seed(optarg);
        if (!seed)
          return fail(std::string(got == opt_seed ? "invalid seed '"
                                                  : "invalid start seed '") +
                      shown(optarg) +
                      "': a whole number from 0 to 4294967295 is needed");
        break;
      }
      case opt_plot:
        options.plot = true;
        break;
      case opt_color: {
        const std::optional<Options::Colour> colour = parse_colour(optarg);
        if (!colour)
          return fail("invalid argument '" + shown(optarg) +
                      "' for '--color': auto, always or never is needed");
        options.colour = *colour;
        // An optional value is taken only when joined by '=', so in --color never the second word
        // stays an operand. It is remembered here, while optind still points at the word after
        // --color, and reported after the loop.
        if (!optarg && optind < argc && parse_colour(argv[optind]))
          colour_word = argv[optind];
        break;
      }
      case opt_explain:
        options.explain = true;
        break;
      case opt_data:
        if (*optarg == '\0') return fail(data_needs_a_name);
        options.data_path = optarg;
        break;
      case opt_count:
      case opt_range:
      case opt_radius: {
        const WholeOption& o = whole_option(got);
        // Checked before take, whose comparison reads the text without reporting faults.
        if (!whole_in(optarg, o.most))
          return fail(invalid(optarg, o.name, whole_needed(o.most)));
        const std::string twice =
            take(options.*o.answer, optarg, o.name, same_whole);
        if (!twice.empty()) return fail(twice);
        break;
      }
      case opt_coefficient: {
        const std::string fault = coefficient_fault(optarg);
        if (!fault.empty()) return fail(invalid(optarg, "coefficient", fault));
        const std::string twice =
            take(options.coefficient, optarg, "coefficient", same_coefficient);
        if (!twice.empty()) return fail(twice);
        break;
      }
      case opt_batch:
        options.batch = true;
        break;
      case opt_plane:
        options.plane = true;
        break;
      case opt_compare:
      case opt_compare_radius: {
        // The message is already complete and names the option, so it does not go through invalid.
        const std::string fault = take_choices(options, got, optarg);
        if (!fault.empty()) return fail(fault);
        break;
      }
      case opt_csv: {
        const std::string fault = take_file(options.csv_path, optarg, "csv");
        if (!fault.empty()) return fail(fault);
        break;
      }
      case opt_review:
        options.review = true;
        break;
      case opt_html: {
        const std::string fault = take_file(options.html_path, optarg, "html");
        if (!fault.empty()) return fail(fault);
        break;
      }
      case opt_delay: {
        const std::string fault = delay_fault(optarg);
        if (!fault.empty()) return fail(invalid(optarg, "delay", fault));
        const std::string twice =
            take(options.delay, optarg, "delay", same_delay);
        if (!twice.empty()) return fail(twice);
        break;
      }
      case ':':
        // optopt holds the code of the option that lacks its value.
        if (optopt == opt_data) return fail(data_needs_a_name);
        if (optopt == opt_csv) return fail("option '--csv' needs a file name");
        if (optopt == opt_html)
          return fail("option '--html' needs a file name");
        // A value can be missing only when the option is the last word, so the word before optind
        // is the option itself, shown as it was typed, abbreviated or not.
        return fail("option '" + shown(argv[optind - 1]) + "' needs a value");
      default:  // '?'
        // For a known option optopt is its code, and the fault is a value it does not take, as in
        // --plot=yes.
        if (const option* known = option_for(optopt))
          return fail(std::string("option '--") + known->name +
                      "' takes no value");
        // What is left above 0 is the letter of a short option, such as the x of -x.
        if (optopt != 0)
          return fail("unknown option '-" +
                      shown(std::string(1, static_cast<char>(optopt)).c_str()) +
                      "'");
        // With optopt at 0 the word is a long option that is unknown or fits several names, and
        // ambiguity tells these apart.
        if (const std::string could_be = ambiguity(argv[optind - 1]);
            !could_be.empty()) {
          const std::string_view given(argv[optind - 1]);
          // Only the part before '=' is shown, since the fault is in the name: --co=1 is reported
          // as --co.
          return fail(
              "option '" +
              shown(std::string(given.substr(0, given.find('='))).c_str()) +
              "' is ambiguous: " + could_be);
        }
        return fail("unknown option '" + shown(argv[optind - 1]) + "'");
    }
  }
  // Compares pointers, not text: getopt_long may reorder the words of argv, but each keeps its
  // address, so this finds the very word that followed --color. When none was noted, the null
  // matches no word.
  if (optind < argc && argv[optind] == colour_word)
    return fail("unexpected argument '" + shown(colour_word) +
                "': write '--color=" + shown(colour_word) + "'");
  // Applies whatever the action is, so --help followed by a stray word is an error too.
  if (optind < argc)
    return fail("unexpected argument '" + shown(argv[optind]) + "'");
  // Combinations are judged only for a real run; with --help or --version they do not matter.
  if (options.action == Options::run && options.data_path) {
    if (options.count)
      return fail(
          "'--count' and '--data' do not go together: the file gives "
          "the count");
    if (options.range)
      return fail(
          "'--range' and '--data' do not go together: the file gives "
          "the Range");
  }
  // Waits until after the loop because --plane may follow --range, and the plane's limit is lower
  // than the one already checked.
  if (options.action == Options::run && options.plane && options.range &&
      whole_value(*options.range) >
          rules::PointTraits<rules::Point>::most_range)
    return fail(
        invalid(options.range->c_str(), "range",
                whole_needed(rules::PointTraits<rules::Point>::most_range) +
                    " in the plane"));
  if (options.action == Options::run) {
    // A comparison has its own rules on pauses, so just one of the two checks applies.
    const std::string fault = options.compare || options.compare_radius
                                  ? comparison_fault(options)
                                  : fault_with_batch(options);
    if (!fault.empty()) return fail(fault);
  }
  // A fixed radius: the coefficient 1 keeps it for every taxon.
  if (options.radius && !options.coefficient) options.coefficient = "1";
  return options;
}
