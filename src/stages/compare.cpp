#include "stages/compare.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "console/console.h"
#include "core/clustering.h"
#include "judging/band.h"
#include "judging/measures.h"
#include "judging/stability.h"
#include "listeners/events.h"
#include "stages/sample.h"
#include "text/words.h"

namespace {

using rules::Clustering;

// The sample every run starts from, and the generator where a run of the
// comparison's seed takes its taxon starts: as Dat_Create leaves it for
// Forel, or as --start-seed seeds it.
struct Sample {
  Clustering loaded;
  con::IsoRandom starts;
};

Sample sample_of(const State& state, const Comparison& comparison) {
  Sample sample{{}, con::IsoRandom(comparison.seed)};
  if (state.given) {
    load_given(sample.loaded, *state.given);
  } else {
    // parse_options lets no comparison without both answers through.
    rules::draw_sample(
        sample.loaded, state.answers.count->value, state.answers.range->value,
        [&](int num) { return con::random_from(sample.starts, num); });
  }
  if (comparison.start_seed) sample.starts.reseed(*comparison.start_seed);
  return sample;
}

// What a choice sets up: its coefficient and its first radius, the other
// of the two as answered, or as a run without it has it.
struct Setting {
  float kof;
  std::optional<int16_t> radius;
};

Setting setting_of(const State& state, rules::Varied varied,
                   const rules::ListedValue& choice) {
  if (varied == rules::Varied::coefficient)
    return {static_cast<float>(choice.value), state.answers.radius};
  // A fixed radius, as --radius alone keeps it, unless it shrinks.
  const float kof =
      state.answers.coefficient ? state.answers.coefficient->value : 1.0f;
  return {kof, static_cast<int16_t>(choice.value)};
}

// A whole run from the sample, its taxon starts drawn from starts.
void run_from(Clustering& run, const Sample& sample, const Setting& setting,
              float mean, con::IsoRandom& starts) {
  run = sample.loaded;
  rules::set_up(run, setting.kof, mean, setting.radius);
  rules::run_to_end(run, [&](int n) { return con::random_from(starts, n); });
}

// A run's partition, over arrays of its own.
struct PartitionOf {
  std::array<int, rules::nn> taxon;
  std::array<float, rules::nn> centers;
  rules::Partition partition;  // over the arrays above

  PartitionOf(const PartitionOf&) = delete;
  PartitionOf(const Clustering& run, std::span<const int16_t> values) {
    std::fill_n(taxon.begin(), values.size(), rules::no_taxon);
    for (int t = 1; t <= run.nt; t++) {
      for (const int16_t element : rules::elements(run, t))
        taxon[static_cast<std::size_t>(element)] = t - 1;
      centers[static_cast<std::size_t>(t - 1)] = run.tac[t].center_of_weight;
    }
    partition = {values, std::span<const int>(taxon.data(), values.size()),
                 std::span<const float>(centers.data(),
                                        static_cast<std::size_t>(run.nt))};
  }
};

// The sample's values in its own order, which every run's elements keep.
std::span<const int16_t> values_of(const Sample& sample) {
  return rules::live(sample.loaded);
}

// A choice's run, its measures, and how the runs from every start seed
// group the elements against it.
rules::ComparedChoice compared(const Sample& sample, const Setting& setting,
                               float mean, const std::string& figure,
                               Clustering& row) {
  rules::ComparedChoice choice;
  choice.value = figure;
  con::IsoRandom starts = sample.starts;
  run_from(row, sample, setting, mean, starts);
  const PartitionOf own(row, values_of(sample));
  choice.measures = rules::measure(own.partition);
  const rules::Grouping grouping = rules::grouping_of(own.partition);

  std::array<rules::Grouping, start_seeds> results;
  Clustering run;
  double ari = 0;
  for (int s = 1; s <= start_seeds; s++) {
    con::IsoRandom seeded(static_cast<uint32_t>(s));
    run_from(run, sample, setting, mean, seeded);
    rules::Grouping& result = results[static_cast<std::size_t>(s - 1)];
    result = rules::grouping_of(PartitionOf(run, values_of(sample)).partition);
    ari += rules::adjusted_rand(result, grouping);
  }
  choice.same = rules::count_alike(results, grouping);
  choice.seeds = start_seeds;
  choice.mean_ari = ari / start_seeds;
  const rules::Commonest commonest = rules::commonest(results);
  if (commonest.count > choice.same) {
    const uint32_t first = static_cast<uint32_t>(commonest.first) + 1;
    con::IsoRandom seeded(first);
    run_from(run, sample, setting, mean, seeded);
    choice.commoner = rules::CommonerResult{
        rules::taxon_sizes(PartitionOf(run, values_of(sample)).partition),
        commonest.count, first};
  }
  return choice;
}

std::string label_of(rules::Varied varied, const rules::ListedValue& choice) {
  return rules::choice_label(varied,
                             rules::choice_figure(varied, choice.value));
}

// Where the sample came from, N and Range, and what makes every row's run
// again: the seeds, and the coefficient or radius all runs share.
std::string heading_of(const State& state, const Comparison& comparison,
                       const Clustering& sample) {
  std::string text = state.given ? "Data from " + state.given->name + ":"
                                 : std::string("Drawn sample:");
  text += " N=" + std::to_string(sample.n) + "; Range=1--" +
          std::to_string(sample.rz) + "; --seed " +
          std::to_string(comparison.seed);
  if (comparison.start_seed)
    text += " --start-seed " + std::to_string(*comparison.start_seed);
  const Answers& answers = state.answers;
  if (comparison.varied == rules::Varied::coefficient && answers.radius)
    text += " --radius " + std::to_string(*answers.radius);
  if (comparison.varied == rules::Varied::radius && answers.coefficient)
    text += " --coefficient " + answers.coefficient->text;
  return text;
}

// A blank line, then lines; the last is left open, as the program's
// output leaves its lines.
void print_block(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  con::cout << "\n";
  for (const std::string& line : lines) con::cout << "\n" << line;
}

// The most groups a row's partition has, its elements left among them.
std::size_t most_groups(const std::vector<rules::ComparedChoice>& choices) {
  std::size_t most = 0;
  for (const rules::ComparedChoice& c : choices)
    most = std::max(most, rules::groups_of(c.measures.sizes));
  return most;
}

}  // namespace

void Compare(const State& state, const Comparison& comparison) {
  const Sample sample = sample_of(state, comparison);
  const float mean = rules::range_mean(sample.loaded.rz);
  const std::size_t width =
      static_cast<std::size_t>(std::max(con::columns(), 1));
  const std::vector<std::string> heading =
      rules::wrap_lines(heading_of(state, comparison, sample.loaded), width);
  for (std::size_t i = 0; i < heading.size(); i++)
    con::cout << (i > 0 ? "\n" : "") << heading[i];

  // Each choice's run, side by side, for the picture.
  const std::size_t count = comparison.choices.size();
  std::vector<Clustering> rows(count);
  std::vector<rules::ComparedChoice> choices;
  for (std::size_t c = 0; c < count; c++) {
    const rules::ListedValue& choice = comparison.choices[c];
    choices.push_back(compared(
        sample, setting_of(state, comparison.varied, choice), mean,
        rules::choice_figure(comparison.varied, choice.value), rows[c]));
  }
  std::vector<std::vector<std::span<const int16_t>>> taxa(count);
  std::vector<rules::LabelledPartition> runs;
  for (std::size_t c = 0; c < count; c++) {
    for (int t = 1; t <= rows[c].nt; t++)
      taxa[c].push_back(rules::members(rows[c], t));
    runs.push_back({label_of(comparison.varied, comparison.choices[c]), taxa[c],
                    rules::live(rows[c])});
  }
  const std::size_t before = con::listener_bytes();
  const events::ChoicesRun run{.varied = comparison.varied,
                               .given = state.given.has_value(),
                               .seed = comparison.seed,
                               .start_seed = comparison.start_seed,
                               .seeds = start_seeds,
                               .values = values_of(sample),
                               .range = sample.loaded.rz,
                               .runs = runs};
  events::tell(run);
  // The heading again right above the table, where the picture has pushed
  // the first one up and out of a small window.
  const bool pictured = con::listener_bytes() != before;
  events::tell(events::ChoicesPictured{.runs = run});
  std::vector<std::string> table =
      rules::comparison_lines(choices, comparison.varied, width);
  if (pictured) table.insert(table.begin(), heading.begin(), heading.end());
  print_block(table);
  events::tell(events::ChoicesTabled{.seeds = start_seeds});
  const rules::Band band =
      rules::best_band(values_of(sample), most_groups(choices));
  print_block(rules::band_lines(band, width));
  events::tell(events::ChoicesBanded{.band = band, .choices = choices});
  print_block(rules::commoner_lines(choices, comparison.varied, width));
  events::tell(events::ChoicesKeyNext{});
  print_block(rules::measures_key(start_seeds, width));
  con::cout << "\n";
  events::tell(events::ChoicesCompared{.varied = comparison.varied,
                                       .seed = comparison.seed,
                                       .choices = choices,
                                       .band = band});
}
