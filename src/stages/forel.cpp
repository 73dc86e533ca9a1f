#include "stages/forel.h"

#include <array>
#include <span>

#include "console/console.h"
#include "core/arithmetic.h"
#include "listeners/events.h"
#include "stages/sample.h"

namespace {

using rules::trunc16;

// An entry of a taxon listing: a line break after every fifth, a pause
// after every fiftieth.
void tacson_entry(int ordinal, int shown, int16_t value) {
  con::printf("  %.2d=%.2d", shown, value);
  if (ordinal % 5 == 0) con::printf("\n");
  if (ordinal % 50 == 0) con::listing_pause();
}

// The coefficient, answered on the command line or read; 0.9 when it
// cannot be read.
float read_coefficient(const Answers& answers) {
  float kof = 0.9f;
  events::tell(
      events::CoefficientAsked{.answered = answers.coefficient.has_value()});
  con::printf("\nTakson koeficient = ");
  if (answers.coefficient) {
    kof = answers.coefficient->value;
    con::answered(answers.coefficient->text, kof);
  } else {
    con::cin >> kof;
  }
  return kof;
}

// One taxon, pass by pass, until its interval settles; then its elements
// are taken out and what is left is listed.
void form_taxon(rules::Clustering& run, const rules::Radius& radius) {
  rules::start_taxon(run, con::random(run.n));
  events::tell(events::TaxonStarted{.taxon = run.nt,
                                    .radius_given = radius.given,
                                    .last_radius = radius.last,
                                    .kof = run.kof,
                                    .product = radius.product,
                                    .radius = run.r,
                                    .center = run.ct});
  for (bool settled = false; !settled;) {
    const rules::PassResult pass = rules::pass(run);
    con::printf("\nTacson with radius R=%d, center=%d", run.r, run.view.center);
    show_tacson(run, run.view, run.nt);
    con::printf("\nCenter of weight: %f", pass.center_of_weight);
    events::tell(events::PassDone{.taxon = run.nt,
                                  .center = run.view.center,
                                  .radius = run.r,
                                  .inside = run.view.values(),
                                  .center_of_weight = pass.center_of_weight,
                                  .next_center = pass.next_center,
                                  .settled = pass.settled});
    con::getch();
    settled = pass.settled;
  }
  rules::take_taxon(run);
  events::tell(
      events::TaxonTaken{.taxon = run.nt,
                         .radius = run.r,
                         .center_of_weight = run.tac[run.nt].center_of_weight,
                         .elements = rules::elements(run, run.nt)});

  con::clrscr();
  con::printf("\nData that left without tacsons: ");
  Dat_Out(run);
}

// Every taxon with its members, then, when the clustering stopped short,
// why, and the elements left.
void report(const rules::Clustering& run, rules::Stop stop) {
  con::clrscr();
  con::printf("\nTacsons creating complite.");
  con::printf("\nList of All Tacsons: ");
  std::array<std::span<const int16_t>, rules::most_taxa> taxa;
  for (int t = 1; t <= run.nt; t++) taxa[t - 1] = rules::members(run, t);
  const std::span<const std::span<const int16_t>> formed(taxa.data(), run.nt);
  for (int t = 1; t <= run.nt; t++) {
    con::printf("\nTacson %d: \n", t);
    const std::span<const int16_t> members = formed[t - 1];
    for (std::size_t j = 0; j < members.size(); j++) {
      const int ordinal = static_cast<int>(j) + 1;
      tacson_entry(ordinal, ordinal, members[j]);
    }
  }
  if (stop == rules::Stop::table_full)
    con::printf("\nStopped after 99 tacsons. Left without tacsons: \n");
  if (stop == rules::Stop::radius)
    con::printf("\nStopped at radius %d. Left without tacsons: \n", run.r);
  for (int i = 0; i < run.n; i++) tacson_entry(i + 1, i + 1, run.d[i]);
  // What sums the run up stands last, on the screen at the final wait.
  events::tell(events::Reported{
      .taxa = formed, .left = rules::live(run), .range = run.rz});
  events::tell(events::Stopped{.left = run.n,
                               .taxa = run.nt,
                               .radius = run.r,
                               .table_full = stop == rules::Stop::table_full});
  events::tell(events::Ended{.taxa = run.nt});
  con::getch();
}

}  // namespace

int16_t show_tacson(const rules::Clustering& run, const rules::View& view,
                    int16_t nt) {
  con::printf("\nTacson: \n");
  for (int16_t j = 0; j < view.k; j++)
    tacson_entry(j + 1, view.at[j] + 1, view.value[j]);
  events::tell(events::ViewShown{.taxon = nt,
                                 .values = rules::live(run),
                                 .range = run.rz,
                                 .center = view.center,
                                 .radius = view.radius});
  con::printf("\n%d Elements in tacson. ", view.k);
  con::printf("\nComplite (press any key for continue).\n");
  if (con::getch() == con::key_escape) con::exit(0);
  return view.k;
}

void Forel(State& state) {
  rules::Clustering& run = state.run;

  // Set-up: the coefficient, the range mean and the whole-range view.
  con::clrscr();
  con::printf("\nForel tacsonomy produsing...");
  const float kof = read_coefficient(state.answers);
  rules::set_up(run, kof, rules::range_mean(run.rz), state.answers.radius);
  con::printf("\nM[data]=%f", run.M);
  events::tell(events::SetUpDone{.kof = run.kof,
                                 .range = run.rz,
                                 .r_min = run.r_min,
                                 .center = trunc16(run.M)});
  con::getch();
  con::printf("\nTacson with minimal radius Rmin=%d.", run.r_min);
  show_tacson(run, rules::view_of(run, trunc16(run.M), run.r_min), 0);

  // Taxon loop: while elements are left, the table has room and the
  // radius can still take an element.
  for (;;) {
    const rules::Radius radius = rules::next_radius(run);
    if (radius.stop != rules::Stop::going) {
      report(run, radius.stop);
      return;
    }
    form_taxon(run, radius);
  }
}
