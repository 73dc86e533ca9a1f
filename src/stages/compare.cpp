#include "stages/compare.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "console/console.h"
#include "core/arithmetic.h"
#include "core/clustering.h"
#include "core/set_runs.h"
#include "core/taxon_memo.h"
#include "judging/band.h"
#include "judging/measures.h"
#include "judging/stability.h"
#include "listeners/events.h"
#include "stages/sample.h"
#include "text/words.h"

namespace {

using rules::ClusteringOf;

// The sample every run starts from, and the generator where a run of the
// comparison's seed takes its taxon starts: as Dat_Create leaves it for
// Forel, or as --start-seed seeds it.
template <class P>
struct Sample {
  ClusteringOf<P> loaded;
  con::IsoRandom starts;
};

template <class P>
Sample<P> sample_of(const StateOf<P>& state, const Comparison& comparison) {
  Sample<P> sample{{}, con::IsoRandom(comparison.seed)};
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

Setting setting_of(const Answers& answers, rules::Varied varied,
                   const rules::ListedValue& choice) {
  if (varied == rules::Varied::coefficient)
    return {static_cast<float>(choice.value), answers.radius};
  // A fixed radius, as --radius alone keeps it, unless it shrinks.
  const float kof = answers.coefficient ? answers.coefficient->value : 1.0f;
  return {kof, static_cast<int16_t>(choice.value)};
}

template <class P>
using CenterOf = typename rules::PointTraits<P>::Center;

// A whole run from the sample, its taxon starts drawn from starts.
template <class P>
void load_set_up(ClusteringOf<P>& run, const Sample<P>& sample,
                 const Setting& setting, CenterOf<P> mean) {
  run = sample.loaded;
  rules::set_up(run, setting.kof, mean, setting.radius);
}
template <class P>
void run_from(ClusteringOf<P>& run, const Sample<P>& sample,
              const Setting& setting, CenterOf<P> mean,
              con::IsoRandom& starts) {
  load_set_up(run, sample, setting, mean);
  rules::run_to_end(run, [&](int n) { return con::random_from(starts, n); });
}

// A run's partition, over arrays of its own.
template <class P>
struct Partitioned {
  std::array<int, rules::nn> taxon;
  std::array<CenterOf<P>, rules::nn> centers;
  rules::PartitionOf<P> partition;  // over the arrays above

  Partitioned(const Partitioned&) = delete;
  Partitioned(const ClusteringOf<P>& run, std::span<const P> values) {
    std::fill_n(taxon.begin(), values.size(), rules::no_taxon);
    for (int t = 1; t <= run.nt; t++) {
      for (const int16_t element : rules::elements(run, t))
        taxon[static_cast<std::size_t>(element)] = t - 1;
      centers[static_cast<std::size_t>(t - 1)] = run.tac[t].center_of_weight;
    }
    over(values, run.nt);
  }
  // A straight run from set_up, its taxon starts drawn from starts, which
  // takes again each taxon memo has seen.
  Partitioned(rules::SetRunsOf<P>& runs, const ClusteringOf<P>& set_up,
              std::span<const P> values, con::IsoRandom& starts,
              rules::TaxonMemoOf<P>& memo) {
    std::fill_n(taxon.begin(), values.size(), rules::no_taxon);
    const rules::RunEnd end = runs.run(
        set_up, memo, [&](int n) { return con::random_from(starts, n); },
        std::span<int>(taxon.data(), values.size()), std::span(centers));
    over(values, end.taxa);
  }

 private:
  void over(std::span<const P> values, int taxa) {
    partition = {values, std::span<const int>(taxon.data(), values.size()),
                 std::span<const CenterOf<P>>(centers.data(),
                                              static_cast<std::size_t>(taxa))};
  }
};

// The sample's values in its own order, which every run's elements keep.
template <class P>
std::span<const P> values_of(const Sample<P>& sample) {
  return rules::live(sample.loaded);
}

// A choice's run, its measures, and how the runs from every start seed
// group the elements against it.
template <class P>
rules::ComparedChoice compared(const Sample<P>& sample, const Setting& setting,
                               CenterOf<P> mean, const std::string& figure,
                               ClusteringOf<P>& row,
                               rules::SetRunsOf<P>& seed_runs,
                               rules::TaxonMemoOf<P>& memo,
                               rules::SampleMemo<P>& sample_memo) {
  rules::ComparedChoice choice;
  choice.value = figure;
  con::IsoRandom starts = sample.starts;
  run_from(row, sample, setting, mean, starts);
  const Partitioned<P> own(row, values_of(sample));
  choice.measures = rules::measure(own.partition, sample_memo);
  rules::Stability stability(rules::grouping_of(own.partition));

  ClusteringOf<P> run;
  load_set_up(run, sample, setting, mean);
  for (int s = 1; s <= start_seeds; s++) {
    con::IsoRandom seeded(static_cast<uint32_t>(s));
    stability.add(
        Partitioned<P>(seed_runs, run, values_of(sample), seeded, memo)
            .partition);
  }
  choice.same = stability.same();
  choice.seeds = start_seeds;
  choice.mean_ari = stability.ari_sum() / start_seeds;
  const rules::Commonest commonest = stability.commonest();
  if (commonest.count > choice.same) {
    const uint32_t first = static_cast<uint32_t>(commonest.first) + 1;
    con::IsoRandom seeded(first);
    run_from(run, sample, setting, mean, seeded);
    choice.commoner = rules::CommonerResult{
        rules::taxon_sizes(Partitioned<P>(run, values_of(sample)).partition),
        commonest.count, first};
  }
  return choice;
}

std::string label_of(rules::Varied varied, const rules::ListedValue& choice) {
  return rules::choice_label(varied,
                             rules::choice_figure(varied, choice.value));
}

constexpr bool in_plane(int16_t) { return false; }
constexpr bool in_plane(rules::Point) { return true; }

// Where the sample came from, N and Range, and what makes every row's run
// again: the seeds, the plane, and the coefficient or radius all runs
// share.
template <class P>
std::string heading_of(const StateOf<P>& state, const Comparison& comparison,
                       const ClusteringOf<P>& sample) {
  std::string text = state.given ? "Data from " + state.given->name + ":"
                                 : std::string("Drawn sample:");
  text += " N=" + std::to_string(sample.n) + "; Range=1--" +
          std::to_string(sample.rz) + "; --seed " +
          std::to_string(comparison.seed);
  if (comparison.start_seed)
    text += " --start-seed " + std::to_string(*comparison.start_seed);
  if (in_plane(P{})) text += " --plane";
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

// The band of best partitions by number of groups: on the line; in the
// plane the least WSS is not known, and there is none.
rules::Band band_of(rules::SampleMemo<int16_t>& sample_memo,
                    const std::vector<rules::ComparedChoice>& choices) {
  return rules::best_band(sample_memo, most_groups(choices));
}
rules::Band band_of(rules::SampleMemo<rules::Point>&,
                    const std::vector<rules::ComparedChoice>&) {
  return {};
}

// What the picture takes of every row's run, kept while it is told.
template <class P>
struct Runs {
  std::vector<std::vector<std::span<const P>>> taxa;
  std::vector<std::vector<rules::PlaneCircle>> circles;  // the plane's
  std::vector<std::string> labels;
};

template <class P>
Runs<P> runs_of(const std::vector<ClusteringOf<P>>& rows,
                const Comparison& comparison) {
  Runs<P> runs;
  for (std::size_t c = 0; c < rows.size(); c++) {
    const ClusteringOf<P>& row = rows[c];
    std::vector<rules::PlaneCircle>& circles = runs.circles.emplace_back();
    std::vector<std::span<const P>>& taxa = runs.taxa.emplace_back();
    for (int t = 1; t <= row.nt; t++) {
      taxa.push_back(rules::members(row, t));
      // A taxon is taken around its last center of weight, truncated.
      if constexpr (std::is_same_v<P, rules::Point>) {
        const rules::Point center =
            rules::truncate(row.tac[t].center_of_weight);
        circles.push_back({center.x, center.y, row.tac[t].radius});
      }
    }
    runs.labels.push_back(label_of(comparison.varied, comparison.choices[c]));
  }
  return runs;
}

// The picture's event and the one after it, told while its runs live;
// whether a picture went out.
template <class Run, class P>
bool tell_pictured(const Comparison& comparison, const StateOf<P>& state,
                   const Sample<P>& sample, std::span<const Run> runs) {
  const events::ChoicesRunOf<P, Run> run{.varied = comparison.varied,
                                         .given = state.given.has_value(),
                                         .seed = comparison.seed,
                                         .start_seed = comparison.start_seed,
                                         .seeds = start_seeds,
                                         .values = values_of(sample),
                                         .range = sample.loaded.rz,
                                         .runs = runs};
  const std::size_t before = con::listener_bytes();
  events::tell(run);
  const bool pictured = con::listener_bytes() != before;
  events::tell(
      events::ChoicesPicturedOf<events::ChoicesRunOf<P, Run>>{.runs = run});
  return pictured;
}

bool tell_picture(const Comparison& comparison, const State& state,
                  const Sample<int16_t>& sample,
                  const std::vector<ClusteringOf<int16_t>>& rows) {
  const Runs<int16_t> kept = runs_of(rows, comparison);
  std::vector<rules::LabelledPartition> runs;
  for (std::size_t c = 0; c < rows.size(); c++)
    runs.push_back({kept.labels[c], kept.taxa[c], rules::live(rows[c])});
  return tell_pictured<rules::LabelledPartition>(comparison, state, sample,
                                                 runs);
}

bool tell_picture(const Comparison& comparison, const PlaneState& state,
                  const Sample<rules::Point>& sample,
                  const std::vector<ClusteringOf<rules::Point>>& rows) {
  const Runs<rules::Point> kept = runs_of(rows, comparison);
  std::vector<events::PlaneRun> runs;
  for (std::size_t c = 0; c < rows.size(); c++)
    runs.push_back(
        {kept.labels[c], kept.taxa[c], rules::live(rows[c]), kept.circles[c]});
  return tell_pictured<events::PlaneRun>(comparison, state, sample, runs);
}

template <class P>
void compare(const StateOf<P>& state, const Comparison& comparison) {
  const Sample<P> sample = sample_of(state, comparison);
  const CenterOf<P> mean = rules::PointTraits<P>::range_mean(sample.loaded.rz);
  const std::size_t width =
      static_cast<std::size_t>(std::max(con::columns(), 1));
  const std::vector<std::string> heading =
      rules::wrap_lines(heading_of(state, comparison, sample.loaded), width);
  for (std::size_t i = 0; i < heading.size(); i++)
    con::cout << (i > 0 ? "\n" : "") << heading[i];

  // Each choice's run, side by side, for the picture.
  const std::size_t count = comparison.choices.size();
  std::vector<ClusteringOf<P>> rows(count);
  std::vector<rules::ComparedChoice> choices;
  // One memo for every choice: a taxon depends on its radius, not on the
  // coefficient that made it. Made once, and large for the stack.
  const auto memo = std::make_unique<rules::TaxonMemoOf<P>>();
  // The runs from the start seeds, over sets of the sample's elements.
  const auto seed_runs =
      std::make_unique<rules::SetRunsOf<P>>(values_of(sample));
  // What every row's measures and the band share.
  rules::SampleMemo<P> sample_memo(values_of(sample));
  for (std::size_t c = 0; c < count; c++) {
    const rules::ListedValue& choice = comparison.choices[c];
    choices.push_back(
        compared(sample, setting_of(state.answers, comparison.varied, choice),
                 mean, rules::choice_figure(comparison.varied, choice.value),
                 rows[c], *seed_runs, *memo, sample_memo));
  }
  // The heading again right above the table, where the picture has pushed
  // the first one up and out of a small window.
  const bool pictured = tell_picture(comparison, state, sample, rows);
  std::vector<std::string> table =
      rules::comparison_lines(choices, comparison.varied, width);
  if (pictured) table.insert(table.begin(), heading.begin(), heading.end());
  print_block(table);
  events::tell(events::ChoicesTabled{.seeds = start_seeds});
  const rules::Band band = band_of(sample_memo, choices);
  print_block(rules::band_lines(band, width));
  events::tell(events::ChoicesBanded{
      .band = band, .choices = choices, .plane = in_plane(P{})});
  print_block(rules::commoner_lines(choices, comparison.varied, width));
  events::tell(events::ChoicesKeyNext{});
  print_block(rules::measures_key(start_seeds, width, in_plane(P{})));
  con::cout << "\n";
  events::tell(events::ChoicesCompared{.varied = comparison.varied,
                                       .seed = comparison.seed,
                                       .choices = choices,
                                       .band = band});
}

}  // namespace

void Compare(const State& state, const Comparison& comparison) {
  compare(state, comparison);
}

void Compare(const PlaneState& state, const Comparison& comparison) {
  compare(state, comparison);
}
