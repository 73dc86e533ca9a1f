/*
 * Carries the clustering out as a dialogue on the terminal: the rules functions compute each step,
 * con prints it and waits for keys, and the listeners are told of it as an event. Forel asks for
 * the coefficient, sets up the run and shows a first view of the range, then alternates
 * next_radius and form_taxon until next_radius gives a reason to stop, which report prints with
 * the whole partition. All of them share the one clustering in the state, so order matters: the
 * next radius is asked for only once the taxon before it has been taken out.
 */
#include "stages/forel.h"

#include <array>
#include <span>

#include "console/console.h"
#include "core/arithmetic.h"
#include "listeners/events.h"
#include "stages/points.h"
#include "stages/sample.h"

namespace {

// An entry of a taxon listing: a line break after every fifth, a pause
// after every fiftieth.
template <class P>
[[gnu::always_inline]] inline void tacson_entry(int ordinal, int shown,
                                                P value) {
  print_entry(shown, value);
  // Breaks go by ordinal, the place in the listing, not by the number printed: a view whose third
  // entry is element 17 prints 17 but counts as 3.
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
template <class P>
void form_taxon(rules::ClusteringOf<P>& run, const rules::Radius& radius) {
  // The draw is among the run.n elements still left. A further draw anywhere before it would
  // change the run that a given seed produces.
  rules::start_taxon(run, con::random(run.n));
  events::tell(events::TaxonStartedOf<P>{.taxon = run.nt,
                                         .radius_given = radius.given,
                                         .last_radius = radius.last,
                                         .kof = run.kof,
                                         .product = radius.product,
                                         .radius = run.r,
                                         .center = run.ct});
  // The result is tested only after the pass has been shown, so the pass that settles the taxon is
  // seen too.
  for (bool settled = false; !settled;) {
    const rules::PassResultOf<P> pass = rules::pass(run);
    // The center comes from run.view, the interval this pass looked at; the one to move to is
    // pass.next_center.
    print_pass_heading(run.r, run.view.center);
    show_tacson(run, run.view, run.nt);
    print_center_of_weight(pass.center_of_weight);
    events::tell(
        events::PassDoneOf<P>{.taxon = run.nt,
                              .center = run.view.center,
                              .radius = run.r,
                              .inside = run.view.values(),
                              .live = rules::live(run),
                              .center_of_weight = pass.center_of_weight,
                              .next_center = pass.next_center,
                              .settled = pass.settled});
    // The second wait of the pass: show_tacson has already waited under its listing, before the
    // center of weight was printed.
    con::getch();
    settled = pass.settled;
  }
  rules::take_taxon(run);
  // Reads the finished taxon back from its row of the table, so it follows take_taxon.
  events::tell(events::TaxonTakenOf<P>{
      .taxon = run.nt,
      .radius = run.r,
      .center_of_weight = run.tac[run.nt].center_of_weight,
      .elements = rules::elements(run, run.nt)});

  con::clrscr();
  con::printf("\nData that left without tacsons: ");
  Dat_Out(run);
}

// Every taxon with its members, then, when the clustering stopped short,
// why, and the elements left.
template <class P>
void report(const rules::ClusteringOf<P>& run, rules::Stop stop) {
  con::clrscr();
  con::printf("\nTacsons creating complite.");
  con::printf("\nList of All Tacsons: ");
  // Taxa are numbered from 1 and the array from 0, so taxon 3 is taxa[2]. The spans view members
  // held elsewhere, and formed covers just the first run.nt entries.
  std::array<std::span<const P>, rules::most_taxa> taxa;
  for (int t = 1; t <= run.nt; t++) taxa[t - 1] = rules::members(run, t);
  const std::span<const std::span<const P>> formed(taxa.data(), run.nt);
  for (int t = 1; t <= run.nt; t++) {
    con::printf("\nTacson %d: \n", t);
    const std::span<const P> members = formed[t - 1];
    for (std::size_t j = 0; j < members.size(); j++) {
      const int ordinal = static_cast<int>(j) + 1;
      tacson_entry(ordinal, ordinal, members[j]);
    }
  }
  // These two stops can leave elements, so each prints a heading for the list below; when run.n is
  // 0 that loop prints nothing.
  if (stop == rules::Stop::table_full)
    con::printf("\nStopped after 99 tacsons. Left without tacsons: \n");
  if (stop == rules::Stop::radius)
    con::printf("\nStopped at radius %d. Left without tacsons: \n", run.r);
  for (int i = 0; i < run.n; i++) tacson_entry(i + 1, i + 1, run.d[i]);
  // What sums the run up stands last, on the screen at the final wait.
  events::tell(events::ReportedOf<P>{
      .taxa = formed, .left = rules::live(run), .range = run.rz});
  events::tell(events::Stopped{.left = run.n,
                               .taxa = run.nt,
                               .radius = run.r,
                               .table_full = stop == rules::Stop::table_full});
  events::tell(events::Ended{.taxa = run.nt});
  con::getch();
}

}  // namespace

template <class P>
int16_t show_tacson(const rules::ClusteringOf<P>& run,
                    const rules::ViewOf<P>& view, int16_t nt) {
  con::printf("\nTacson: \n");
  // view.at counts from 0 and the listing from 1: index 16 is shown as 17.
  for (int16_t j = 0; j < view.k; j++)
    tacson_entry(j + 1, view.at[j] + 1, view.value[j]);
  events::tell(events::ViewShownOf<P>{.taxon = nt,
                                      .values = rules::live(run),
                                      .range = run.rz,
                                      .center = view.center,
                                      .radius = view.radius});
  con::printf("\n%d Elements in tacson. ", view.k);
  con::printf("\nComplite (press any key for continue).\n");
  // The only wait in this dialogue whose key is looked at; the others go on whatever is pressed.
  if (con::getch() == con::key_escape) con::exit(0);
  return view.k;
}

template <class P>
void Forel(StateOf<P>& state) {
  rules::ClusteringOf<P>& run = state.run;

  // Set-up: the coefficient, the range mean and the whole-range view.
  con::clrscr();
  con::printf("\nForel tacsonomy produsing...");
  const float kof = read_coefficient(state.answers);
  rules::set_up(run, kof, rules::PointTraits<P>::range_mean(run.rz),
                state.answers.radius);
  print_range_mean(run.M);
  events::tell(events::SetUpDoneOf<P>{.kof = run.kof,
                                      .range = run.rz,
                                      .r_min = run.r_min,
                                      .center = rules::truncate(run.M)});
  con::getch();
  con::printf("\nTacson with minimal radius Rmin=%d.", run.r_min);
  show_tacson(run, rules::view_of(run, rules::truncate(run.M), run.r_min), 0);

  // Taxon loop: while elements are left, the table has room and the
  // radius can still take an element.
  for (;;) {
    // Decides both the radius and whether to go on, so it is asked once before each taxon, the
    // first included.
    const rules::Radius radius = rules::next_radius(run);
    if (radius.stop != rules::Stop::going) {
      report(run, radius.stop);
      return;
    }
    form_taxon(run, radius);
  }
}

// The template bodies stand in this source file, so both kinds of point are instantiated here for
// other files to link to. A third kind would need its own lines.
template int16_t show_tacson(const rules::Clustering&, const rules::View&,
                             int16_t);
template int16_t show_tacson(const rules::PlaneClustering&,
                             const rules::PlaneView&, int16_t);
template void Forel(State&);
template void Forel(PlaneState&);
