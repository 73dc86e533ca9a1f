// forel: the FOREL taxonomy algorithm, step by step, on a random sample.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "console.h"
#include "datafile.h"
#include "forel.h"
#include "options.h"
#include "printable.h"
#include "sample.h"
#include "terminal.h"

namespace {

// --help and --version: text on standard output, which may fail to go out.
int print(const char* text) {
  std::fputs(text, stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    con::fail_io("write", errno);
  return 0;
}

// The sample in the file at path, or the one-line error and status 2,
// before the terminal is touched.
con::GivenSample load_sample(const char* path) {
  const std::string name = rules::printable(path);
  const con::FileStart file = con::read_file_start(path, rules::data_file_cap);
  if (file.error != 0) {
    std::fprintf(stderr, "forel: %s: %s\n", name.c_str(),
                 std::strerror(file.error));
    std::exit(2);
  }
  rules::DataFile data = rules::parse_data(file.bytes, file.complete);
  if (data.faulty) {
    const std::string where = data.fault.line > 0
                                  ? name + ":" + std::to_string(data.fault.line)
                                  : name;
    std::fprintf(stderr, "forel: %s: %s\n", where.c_str(),
                 data.fault.what.c_str());
    std::exit(2);
  }
  return {name, std::move(data.values)};
}

}  // namespace

int main(int argc, char* argv[]) {
  const Options options = parse_options(argc, argv);
  switch (options.action) {
    case Options::help:
      return print(usage_text);
    case Options::version:
      return print("forel " FOREL_VERSION "\n");
    case Options::error:
      std::fprintf(stderr, "forel: %s\nTry 'forel --help'.\n",
                   options.error_message.c_str());
      return 2;
    case Options::run:
      break;
  }
  std::optional<con::GivenSample> sample;
  if (options.data_path) sample = load_sample(options.data_path->c_str());
  con::start(options.seed);
  const bool colour =
      options.colour == Options::colour_always ||
      (options.colour == Options::colour_auto && con::colour_by_default());
  con::enable(
      {.pictures = options.plot, .colour = colour, .explain = options.explain});
  if (sample) con::give_sample(std::move(*sample));
  Dat_Create();
  Dat_Out();
  Forel();
  return 0;
}
