// The text of a comparison of several choices of coefficient or radius on
// one sample: a table of the measures of each choice's run and of how its
// start matters, the results more start seeds give, and a short key to
// the measures. Pure: figures in, lines of at most a width out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "judging/measures.h"

namespace rules {

// What the choices are: coefficients (K) or first radii (R).
enum class Varied { coefficient, radius };

// A result that more start seeds give than a choice's own.
struct CommonerResult {
  TaxonSizes sizes;
  int count = 0;            // start seeds that give it
  uint32_t first_seed = 0;  // the first of them
};

// One choice and what its runs gave.
struct ComparedChoice {
  std::string value;    // as it ran (choice_figure): "0.5", "10"
  Measures measures;    // of its own run
  int same = 0;         // start seeds whose runs group every element alike
  int seeds = 0;        // start seeds run; 0 shows same and ARI as undefined
  double mean_ari = 0;  // of those runs against its own
  std::optional<CommonerResult> commoner;
};

// A choice written as the value its runs used, however it was spelt: a
// radius as a decimal whole number (010 ran as 8), a coefficient in the
// shortest form that reads back as the same float (0.50 as 0.5).
std::string choice_figure(Varied varied, double value);
// What the choices are named by: "K" for coefficients, "R" for radii.
const char* varied_name(Varied varied);
// A choice's label wherever it is shown: "K=0.5", "R=8"; figure is its
// choice_figure.
std::string choice_label(Varied varied, std::string_view figure);

// value at a fixed number of decimals, never "-0.0".
std::string fixed_figure(double value, int decimals);

// count of seeds as a whole percentage: rounded, but 0% only for none and
// 100% only for all.
std::string percentage(int count, int seeds);

// "6 6 6 +1 empty +2 left": each taxon's members, then what no taxon has.
std::string sizes_text(const TaxonSizes& sizes);

// The table, a row per choice, when each row fits in width columns.
std::optional<std::vector<std::string>> comparison_table(
    const std::vector<ComparedChoice>& choices, Varied varied,
    std::size_t width);

// Each choice as a block: "K=0.5: 3 tacsons, 6 6 6", then its figures as
// name=value pairs, as many on each line as fit, none split unless wider
// than a whole line.
std::vector<std::string> comparison_blocks(
    const std::vector<ComparedChoice>& choices, Varied varied,
    std::size_t width);

// The table where it fits, else the blocks.
std::vector<std::string> comparison_lines(
    const std::vector<ComparedChoice>& choices, Varied varied,
    std::size_t width);

// A line for each choice with a commoner result: how many of the seeds
// give it, and the first that does, as the option that makes its run
// ("--start-seed 14").
std::vector<std::string> commoner_lines(
    const std::vector<ComparedChoice>& choices, Varied varied,
    std::size_t width);

// Which way each measure is better, and what "-" means; in the plane,
// why best is "-".
std::vector<std::string> measures_key(int seeds, std::size_t width,
                                      bool plane = false);

}  // namespace rules
