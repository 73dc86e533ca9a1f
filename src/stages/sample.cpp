#include "stages/sample.h"

#include <algorithm>

#include "console/console.h"
#include "listeners/events.h"
#include "stages/points.h"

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

int16_t largest_coordinate(int16_t value) { return value; }
int16_t largest_coordinate(rules::Point point) {
  return std::max(point.x, point.y);
}

}  // namespace

// A sample from a file answers the two questions: N is its count, Range
// its largest value. The seed then chooses only the taxon starts.
template <class P>
void Dat_Create(StateOf<P>& state) {
  rules::ClusteringOf<P>& run = state.run;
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
    // The plane's coordinates stop at 9999, as the count stops at 100.
    rz = static_cast<int16_t>(
        std::min<int>(rz, rules::PointTraits<P>::most_range));

    con::printf("\nRandomizing Data creating: N=%d; Range=1--%d ...", n, rz);
    con::randomize();
    rules::draw_sample(run, n, rz, [](int num) { return con::random(num); });
  }
  events::tell(events::SampleReadyOf<P>{.given = state.given.has_value(),
                                        .count = n,
                                        .range = rz,
                                        .values = rules::live(run)});
  con::printf("\nComplite (press any key for continue).\n");
  con::getch();
}

template <class P>
void load_given(rules::ClusteringOf<P>& run, const GivenSampleOf<P>& given) {
  const std::vector<P>& values = given.values;
  const int16_t n =
      static_cast<int16_t>(std::min<std::size_t>(values.size(), rules::nn));
  int16_t rz = 0;
  for (int16_t i = 0; i < n; i++)
    rz = std::max(rz, largest_coordinate(values[i]));
  rules::load(run, std::span<const P>(values), rz);
}

// The line break comes before every fifth entry here, while the taxon
// listings break after it: the program has always listed the data so, and
// transcripts people keep depend on it. The first line holds four entries.
template <class P>
void Dat_Out(const rules::ClusteringOf<P>& run) {
  con::printf("Data printing... \n");
  for (int i = 0; i < run.n; i++) {
    const int q = i + 1;
    if (q % 5 == 0) con::printf("\n");
    print_entry(q, run.d[i]);
    if (q % 50 == 0) con::listing_pause();
  }
  events::tell(events::DataListed{.count = run.n});
  con::printf("\nComplite (press any key for continue).");
  con::getch();
}

template void Dat_Create(State&);
template void Dat_Create(PlaneState&);
template void load_given(rules::Clustering&, const GivenSample&);
template void load_given(rules::PlaneClustering&,
                         const GivenSampleOf<rules::Point>&);
template void Dat_Out(const rules::Clustering&);
template void Dat_Out(const rules::PlaneClustering&);
