#include "stages/options.h"

#include <getopt.h>

#include <charconv>
#include <cstring>

#include "rules/printable.h"

namespace {

enum : int {
  opt_help = 256,
  opt_version,
  opt_seed,
  opt_plot,
  opt_color,
  opt_explain,
  opt_data
};

const option long_options[] = {
    {"help", no_argument, nullptr, opt_help},
    {"version", no_argument, nullptr, opt_version},
    {"seed", required_argument, nullptr, opt_seed},
    {"plot", no_argument, nullptr, opt_plot},
    {"color", optional_argument, nullptr, opt_color},
    {"explain", no_argument, nullptr, opt_explain},
    {"data", required_argument, nullptr, opt_data},
    {nullptr, 0, nullptr, 0},
};

// The long option whose value getopt_long returned, or null.
const option* option_for(int value) {
  for (const option& o : long_options)
    if (o.name && o.val == value) return &o;
  return nullptr;
}

// A whole number from 0 to 4294967295, digits only.
std::optional<uint32_t> parse_seed(const char* text) {
  uint32_t seed = 0;
  const char* end = text + std::strlen(text);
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

const char data_needs_a_name[] = "option '--data' needs a file name";

Options fail(std::string message) {
  Options options;
  options.action = Options::error;
  options.error_message = std::move(message);
  return options;
}

}  // namespace

const char usage_text[] =
    "Usage: forel [--seed N] [--data FILE] [--plot] [--color[=WHEN]]"
    " [--explain]\n"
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
    "  Ctrl-C   ends the program\n"
    "  Ctrl-Z   suspends it; fg resumes it\n"
    "\n"
    "Options:\n"
    "  --seed N       draw from seed N (0 to 4294967295), not from the clock,\n"
    "                 so the same N gives the same run on every machine\n"
    "  --data FILE    cluster the whole numbers in FILE (1 to 100 values,\n"
    "                 each 1 to 32767) instead of drawing a sample\n"
    "  --plot         draw each view on the number line:\n"
    "                   elements   . one, : two, # three or more\n"
    "                   interval   [ first inside, ] last inside, = between,\n"
    "                              ^ center, < > past an end (in the frame)\n"
    "                   earlier passes of a taxon above the current one\n"
    "                   report     1-9 a-z A-Z + the taxa, * shared,\n"
    "                              - left without a taxon\n"
    "  --color[=WHEN] colour the pictures: auto (on a terminal, the default),\n"
    "                 always (--color alone) or never; NO_COLOR turns auto "
    "off\n"
    "  --explain      say in words what each step does and why\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "See forel(1).\n";

Options parse_options(int argc, char* argv[]) {
  Options options;
  // A WHEN word given after --color as an argument of its own, which
  // getopt takes for an operand: the message shows the form that works.
  const char* colour_word = nullptr;
  opterr = 0;  // the messages are ours, with the program's name as "forel"
  for (;;) {
    const int got = getopt_long(argc, argv, ":", long_options, nullptr);
    if (got == -1) break;
    switch (got) {
      case opt_help:
        options.action = Options::help;
        break;
      case opt_version:
        if (options.action != Options::help) options.action = Options::version;
        break;
      case opt_seed:
        options.seed = parse_seed(optarg);
        if (!options.seed)
          return fail("invalid seed '" + shown(optarg) +
                      "': a whole number from 0 to 4294967295 is needed");
        break;
      case opt_plot:
        options.plot = true;
        break;
      case opt_color: {
        const std::optional<Options::Colour> colour = parse_colour(optarg);
        if (!colour)
          return fail("invalid argument '" + shown(optarg) +
                      "' for '--color': auto, always or never is needed");
        options.colour = *colour;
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
      case ':':
        if (optopt == opt_data) return fail(data_needs_a_name);
        return fail("option '" + shown(argv[optind - 1]) + "' needs a value");
      default:  // '?'
        if (const option* known = option_for(optopt))
          return fail(std::string("option '--") + known->name +
                      "' takes no value");
        if (optopt != 0)
          return fail("unknown option '-" +
                      shown(std::string(1, static_cast<char>(optopt)).c_str()) +
                      "'");
        return fail("unknown option '" + shown(argv[optind - 1]) + "'");
    }
  }
  if (optind < argc && argv[optind] == colour_word)
    return fail("unexpected argument '" + shown(colour_word) +
                "': write '--color=" + shown(colour_word) + "'");
  if (optind < argc)
    return fail("unexpected argument '" + shown(argv[optind]) + "'");
  return options;
}
