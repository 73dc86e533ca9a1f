#include "stages/sample.h"

#include <algorithm>
#include <span>

#include "console/console.h"
#include "listeners/events.h"
#include "stages/state.h"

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
void Dat_Create() {
  n = 100;  // stays if the entry cannot be read
  con::clrscr();
  if (given) {
    n = static_cast<int16_t>(std::min<std::size_t>(given->values.size(), nn));
    std::copy_n(given->values.begin(), n, d);
    rz = n > 0 ? *std::max_element(d, d + n) : 0;
    con::cout << "\nData from " << given->name;
    con::printf(": N=%d; Range=1--%d ...", n, rz);
    con::randomize();
  } else {
    con::printf("\nNumber of elements: ");
    read_or_answer(n, answers.count);
    con::cout << "\nRange 1... ";
    read_or_answer(rz, answers.range);
    if (n > nn) n = nn;  // the list holds no more

    con::printf("\nRandomizing Data creating: N=%d; Range=1--%d ...", n, rz);
    con::randomize();
    for (int i = 0; i < n; i++)
      d[i] = static_cast<int16_t>(con::random(rz) + 1);
  }
  events::tell(
      events::SampleReady{.given = given.has_value(),
                          .count = n,
                          .range = rz,
                          .values = std::span(d, std::max<int>(n, 0))});
  con::printf("\nComplite (press any key for continue).\n");
  con::getch();
}

// The line break comes before every fifth entry here, while the taxon
// listings break after it: the program has always listed the data so, and
// transcripts people keep depend on it. The first line holds four entries.
void Dat_Out() {
  con::printf("Data printing... \n");
  for (int i = 0; i < n; i++) {
    const int q = i + 1;
    if (q % 5 == 0) con::printf("\n");
    con::printf("  %.2d=%.2d", q, d[i]);
    if (q % 50 == 0) con::listing_pause();
  }
  events::tell(events::DataListed{.count = n});
  con::printf("\nComplite (press any key for continue).");
  con::getch();
}
