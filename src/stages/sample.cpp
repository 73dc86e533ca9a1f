#include "stages/sample.h"

#include <algorithm>

#include "console/console.h"
#include "listeners/events.h"

namespace {

// The entry, or the answer given on the command line, shown as if typed.
void read_or_answer(int16_t& value,
                    const std::optional<Answer<int16_t>>& answer) {
  if (!answer) {
    con::cin >> value;
    return;
  }
  value = answer->value;
  con::answered(answer->text, value);
}

}  // namespace

// A sample from a file answers the two questions: N is its count, Range
// its largest value. The seed then chooses only the taxon starts.
void Dat_Create(State& state) {
  rules::Clustering& run = state.run;
  // The count as read and announced, even below 0; the list holds none
  // then. 100 stays if the entry cannot be read.
  int16_t n = 100;
  int16_t rz = 0;
  con::clrscr();
  if (state.given) {
    load_given(run, *state.given);
    n = run.n;
    rz = run.rz;
    con::cout << "\nData from " << state.given->name;
    con::printf(": N=%d; Range=1--%d ...", n, rz);
    con::randomize();
  } else {
    con::printf("\nNumber of elements: ");
    read_or_answer(n, state.answers.count);
    con::cout << "\nRange 1... ";
    read_or_answer(rz, state.answers.range);
    if (n > rules::nn) n = rules::nn;  // the list holds no more

    con::printf("\nRandomizing Data creating: N=%d; Range=1--%d ...", n, rz);
    con::randomize();
    rules::draw_sample(run, n, rz, [](int num) { return con::random(num); });
  }
  events::tell(events::SampleReady{.given = state.given.has_value(),
                                   .count = n,
                                   .range = rz,
                                   .values = rules::live(run)});
  con::printf("\nComplite (press any key for continue).\n");
  con::getch();
}

void load_given(rules::Clustering& run, const GivenSample& given) {
  const std::vector<int16_t>& values = given.values;
  const int16_t n =
      static_cast<int16_t>(std::min<std::size_t>(values.size(), rules::nn));
  const int16_t rz =
      n > 0 ? *std::max_element(values.begin(), values.begin() + n) : 0;
  rules::load(run, values, rz);
}

// The line break comes before every fifth entry here, while the taxon
// listings break after it: the program has always listed the data so, and
// transcripts people keep depend on it. The first line holds four entries.
void Dat_Out(const rules::Clustering& run) {
  con::printf("Data printing... \n");
  for (int i = 0; i < run.n; i++) {
    const int q = i + 1;
    if (q % 5 == 0) con::printf("\n");
    con::printf("  %.2d=%.2d", q, run.d[i]);
    if (q % 50 == 0) con::listing_pause();
  }
  events::tell(events::DataListed{.count = run.n});
  con::printf("\nComplite (press any key for continue).");
  con::getch();
}
