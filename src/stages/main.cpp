// The program's entry point: the command line read, a --data file loaded,
// the listeners its options ask for added, and the stages run in order.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/file.h"
#include "console/terminal.h"
#include "input/datafile.h"
#include "listeners/csv_export.h"
#include "listeners/events.h"
#include "listeners/explanations.h"
#include "listeners/html_export.h"
#include "listeners/pictures.h"
#include "listeners/start_seed.h"
#include "stages/compare.h"
#include "stages/forel.h"
#include "stages/options.h"
#include "stages/sample.h"
#include "stages/state.h"
#include "text/printable.h"

namespace {

// --help and --version: text on standard output, which may fail to go out.
int print(const char* text) {
  std::fputs(text, stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    con::fail_io("write", errno);
  return 0;
}

rules::DataFile parse(std::string_view bytes, bool complete, int16_t) {
  return rules::parse_data(bytes, complete);
}
rules::DataFileOf<rules::Point> parse(std::string_view bytes, bool complete,
                                      rules::Point) {
  return rules::parse_points(bytes, complete);
}

// The sample in the file at path, or the one-line error and status 2,
// before the terminal is touched.
template <class P>
GivenSampleOf<P> load_sample(const char* path) {
  const std::string name = rules::printable(path);
  const con::FileStart file = con::read_file_start(path, rules::data_file_cap);
  if (file.error != 0) con::die(2, name + ": " + std::strerror(file.error));
  rules::DataFileOf<P> data = parse(file.bytes, file.complete, P{});
  if (data.faulty) {
    const std::string where = data.fault.line > 0
                                  ? name + ":" + std::to_string(data.fault.line)
                                  : name;
    con::die(2, where + ": " + data.fault.what);
  }
  return {name, std::move(data.values)};
}

// A file to write (--csv, --html) that is the --data file, by any path,
// would overwrite the sample: a usage error, before the first question.
void refuse_overwriting(const std::optional<std::string>& data,
                        const std::optional<std::string>& path,
                        const char* option) {
  if (data && path && con::same_file(data->c_str(), path->c_str()))
    con::die(2, "'--" + std::string(option) +
                    "' names the '--data' file, which it would overwrite\n"
                    "Try 'forel --help'.");
}

// The dialogue, the same for either kind of point.
template <class P>
void run_on(StateOf<P>& state) {
  Dat_Create(state);
  Dat_Out(state.run);
  Forel(state);
}

}  // namespace

int main(int argc, char* argv[]) {
  con::hold_standard_streams();
  const Options options = parse_options(argc, argv);
  switch (options.action) {
    case Options::help:
      return print(
          usage_text(con::data_directory(FOREL_DATA_DIR, FOREL_BUILD_DIR,
                                         FOREL_SOURCE_DATA_DIR))
              .c_str());
    case Options::version:
      return print("forel " FOREL_VERSION "\n");
    case Options::error:
      con::die(2, options.error_message + "\nTry 'forel --help'.");
    case Options::run:
      break;
  }
  refuse_overwriting(options.data_path, options.csv_path, "csv");
  refuse_overwriting(options.data_path, options.html_path, "html");
  if (options.csv_path && options.html_path &&
      con::same_destination(*options.csv_path, *options.html_path))
    con::die(2,
             "'--html' and '--csv' name the same file, which each would "
             "replace\nTry 'forel --help'.");
  // The sample from a file is read before the terminal is touched.
  State state;
  std::optional<PlaneState> plane;
  if (options.plane) {
    plane.emplace();
    if (options.data_path)
      plane->given = load_sample<rules::Point>(options.data_path->c_str());
  } else if (options.data_path) {
    state.given = load_sample<int16_t>(options.data_path->c_str());
  }
  Answers answers;
  if (options.count)
    answers.count = {*options.count, whole_value(*options.count)};
  if (options.range)
    answers.range = {*options.range, whole_value(*options.range)};
  if (options.coefficient)
    answers.coefficient = {*options.coefficient,
                           coefficient_value(*options.coefficient)};
  if (options.radius) answers.radius = whole_value(*options.radius);
  // A comparison's heading names its seed, so that any row can be made
  // again: the clock's, when none is given.
  const bool comparing = !options.choices.empty();
  const std::optional<uint32_t> seed =
      comparing && !options.seed ? con::seed_from_clock() : options.seed;
  con::start(seed);
  if (options.batch) con::run_straight_through();
  if (options.review) con::review_pauses();
  if (options.delay) con::continue_after(delay_milliseconds(*options.delay));

  // The features the options ask for, each listening to the stages.
  const bool colour =
      options.colour == Options::colour_always ||
      (options.colour == Options::colour_auto && con::colour_by_default());
  std::optional<listeners::Pictures> pictures;
  std::optional<listeners::Explanations> explanations;
  std::optional<listeners::CsvExport> csv;
  std::optional<listeners::StartSeed> start_seed;
  if (options.start_seed)
    events::add_listener(start_seed.emplace(*options.start_seed));
  // A comparison has a picture of its own, with --plot or without.
  if (options.plot || comparing)
    events::add_listener(pictures.emplace(colour, con::braille_by_default()));
  if (options.explain)
    events::add_listener(explanations.emplace(options.batch));
  // Before the first question, so that a file that cannot be written
  // fails at once; last, so that it is told the run ended once the others
  // have added to the report.
  if (options.csv_path) {
    const std::string failed = csv.emplace().open(*options.csv_path);
    if (!failed.empty())
      con::die(2, rules::printable(*options.csv_path) + ": " + failed);
    events::add_listener(*csv);
  }
  std::optional<listeners::HtmlExport> html;
  if (options.html_path) {
    const std::string failed =
        html.emplace(options.data_path.value_or(""), answers.radius,
                     answers.coefficient
                         ? std::optional(answers.coefficient->value)
                         : std::nullopt,
                     options.start_seed)
            .open(*options.html_path);
    if (!failed.empty())
      con::die(2, rules::printable(*options.html_path) + ": " + failed);
    if (explanations) explanations->watch(&*html);
    events::add_listener(*html);
  }

  if (comparing) {
    const Comparison comparison{
        options.compare ? rules::Varied::coefficient : rules::Varied::radius,
        options.choices, *seed, options.start_seed};
    if (plane) {
      plane->answers = answers;
      Compare(*plane, comparison);
    } else {
      state.answers = answers;
      Compare(state, comparison);
    }
    return 0;
  }
  if (plane) {
    plane->answers = answers;
    run_on(*plane);
  } else {
    state.answers = answers;
    run_on(state);
  }
  return 0;
}
