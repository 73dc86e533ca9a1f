// forel: the FOREL taxonomy algorithm, step by step, on a random sample.
#include <cerrno>
#include <cstdio>

#include "console.h"
#include "forel.h"
#include "options.h"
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
  con::start(options.seed);
  con::enable({.pictures = options.plot});
  Dat_Create();
  Dat_Out();
  Forel();
  return 0;
}
