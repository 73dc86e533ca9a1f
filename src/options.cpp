/*
 * Turns the command line into an Options value by way of getopt_long, and holds the help text.
 * Each option either sets a field and lets the loop go on, or ends the parsing at once through
 * fail, whose result carries the error action and its message and none of the settings read
 * before. Nothing is printed and the program is not ended here: that is left to the caller, which
 * acts on the action it gets back.
 */
#include "options.h"

#include <getopt.h>

#include <charconv>
#include <cstring>

namespace {

// The values start past 255, so that none can equal a character such as ':' or '?' that
// getopt_long returns. They must keep the order of long_options, since the '?' case turns a value
// back into a row of that table.
enum : int { opt_help = 256, opt_version, opt_seed, opt_plot };

const option long_options[] = {
    {"help", no_argument, nullptr, opt_help},
    {"version", no_argument, nullptr, opt_version},
    {"seed", required_argument, nullptr, opt_seed},
    {"plot", no_argument, nullptr, opt_plot},
    {nullptr, 0, nullptr, 0},
};

// A whole number from 0 to 4294967295, digits only.
std::optional<uint32_t> parse_seed(const char* text) {
  uint32_t seed = 0;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, seed);
  // from_chars stops at the first character it cannot use: "12x" gives 12 without an error, and
  // only stop != end rejects it. An empty text, a sign or 4294967296 fails through error.
  if (error != std::errc() || stop != end) return std::nullopt;
  return seed;
}

Options fail(std::string message) {
  Options options;
  options.action = Options::error;
  options.error_message = std::move(message);
  return options;
}

}  // namespace

const char usage_text[] =
    "Usage: forel [--seed N] [--plot]\n"
    "Watch the FOREL clustering (\"taxonomy\") algorithm work, step by step,\n"
    "on a random sample of integers.\n"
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
    "  --seed N   draw from seed N (0 to 4294967295), not from the clock,\n"
    "             so the same N gives the same run on every machine\n"
    "  --plot     draw each view on the number line: the elements\n"
    "             (. one, : two, # three or more) and the interval\n"
    "             ([ first inside, ] last, ^ center, < > past the ends)\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "See forel(1).\n";

Options parse_options(int argc, char* argv[]) {
  Options options;
  opterr = 0;  // the messages are ours, with the program's name as "forel"
  for (;;) {
    // The ':' that opens the option string makes a missing value come back as ':' instead of '?'.
    const int got = getopt_long(argc, argv, ":", long_options, nullptr);
    if (got == -1) break;
    switch (got) {
      case opt_help:
        options.action = Options::help;
        break;
      case opt_version:
        // Help wins in either order: --version leaves it standing, and a later --help replaces
        // version.
        if (options.action != Options::help) options.action = Options::version;
        break;
      case opt_seed:
        options.seed = parse_seed(optarg);
        if (!options.seed)
          return fail(std::string("invalid seed '") + optarg +
                      "': a whole number from 0 to 4294967295 is needed");
        break;
      case opt_plot:
        options.plot = true;
        break;
      case ':':
        return fail(std::string("option '") + argv[optind - 1] +
                    "' needs a value");
      default:  // '?'
        // For a long option given a value it does not take, optopt holds that option's own value:
        // --plot=1 leaves opt_plot, and 259 - 256 = 3 is the row of "plot".
        if (optopt >= opt_help)
          return fail(std::string("option '--") +
                      long_options[optopt - opt_help].name +
                      "' takes no value");
        // An unknown short option leaves its character in optopt, an unknown long one leaves 0, so
        // the latter is named from argv.
        if (optopt != 0)
          return fail(std::string("unknown option '-") +
                      static_cast<char>(optopt) + "'");
        return fail(std::string("unknown option '") + argv[optind - 1] + "'");
    }
  }
  if (optind < argc)
    return fail(std::string("unexpected argument '") + argv[optind] + "'");
  return options;
}
