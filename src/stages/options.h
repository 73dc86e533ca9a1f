// The command line: what the user asked for, or why it cannot be done.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/value_list.h"

struct Options {
  enum Action { run, help, version, error } action = run;
  enum Colour { colour_auto, colour_always, colour_never };
  std::optional<uint32_t> seed;  // --seed N: the sample from N, not the clock
  // --start-seed N: the taxon starts from N, once the sample is drawn.
  std::optional<uint32_t> start_seed;
  bool plot = false;            // --plot: a number line at every view
  Colour colour = colour_auto;  // --color[=WHEN]: colour in the pictures
  bool explain = false;         // --explain: every step said in words
  bool plane = false;           // --plane: points (x, y), not values
  std::optional<std::string> data_path;  // --data FILE: the sample from FILE
  // Answers to the three questions, as given (--count, --range,
  // --coefficient), and the first taxon's radius (--radius).
  std::optional<std::string> count, range, coefficient, radius;
  bool batch = false;                   // --batch: no wait waits
  std::optional<std::string> csv_path;  // --csv FILE: the partition to FILE

  // --html FILE: the whole run as one page, for a browser and a printer.
  std::optional<std::string> html_path;

  bool review = false;  // --review: pauses can look back at earlier ones
  std::optional<std::string> delay;  // --delay S: pauses go on after S s
  std::string error_message;         // for Action::error, without "forel: "

  // --compare K,... or --compare-radius R,...: as given, and the choices
  // read from it. Straight runs, one per choice, compared in one report.
  std::optional<std::string> compare, compare_radius;
  std::vector<rules::ListedValue> choices;
};

Options parse_options(int argc, char* argv[]);

// The value of a --count, --range or --radius already checked by
// parse_options, and of a --coefficient.
int16_t whole_value(const std::string& text);
float coefficient_value(const std::string& text);
// The milliseconds of a --delay checked by parse_options.
int delay_milliseconds(const std::string& text);

// What --help prints, naming where the sample sets are.
std::string usage_text(std::string_view data_dir);
