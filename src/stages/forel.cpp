#include "stages/forel.h"

#include <algorithm>
#include <array>
#include <span>

#include "console/console.h"
#include "listeners/events.h"
#include "rules/arithmetic.h"
#include "stages/sample.h"
#include "stages/state.h"

namespace {

using rules::inside;
using rules::trunc16;
using rules::weight;

// An entry of a taxon listing: a line break after every fifth, a pause
// after every fiftieth.
void tacson_entry(int ordinal, int shown, int16_t value) {
  con::printf("  %.2d=%.2d", shown, value);
  if (ordinal % 5 == 0) con::printf("\n");
  if (ordinal % 50 == 0) con::listing_pause();
}

// The live elements.
std::span<const int16_t> live() { return std::span(d, std::max<int>(n, 0)); }

}  // namespace

int16_t show_tacson(int16_t r, int16_t ct, int16_t nt) {
  for (int i = 0; i < n; i++) tac[nt][i] = 0;
  con::printf("\nTacson: \n");
  int16_t k = 0;
  for (int i = 0; i < n; i++) {
    if (!inside(d[i], ct, r)) continue;
    tacson_entry(k + 1, i + 1, d[i]);
    tac[nt][k] = d[i];
    k++;
  }
  events::tell(events::ViewShown{
      .taxon = nt, .values = live(), .range = rz, .center = ct, .radius = r});
  con::printf("\n%d Elements in tacson. ", k);
  con::printf("\nComplite (press any key for continue).\n");
  if (con::getch() == con::key_escape) con::exit(0);
  return k;
}

void Forel() {
  float kof;
  float p = 0;
  float Mo;
  int16_t r;
  int16_t ct;
  int16_t nt;
  int16_t k;

  // Set-up: the coefficient, the range mean and the whole-range view.
  con::clrscr();
  con::printf("\nForel tacsonomy produsing...");
  kof = 0.9f;
  nt = 0;
  M = 0;
  const int32_t top = rz + 1;  // Range 32767 makes this 32768
  if (top > 0) p = weight(top);
  events::tell(
      events::CoefficientAsked{.answered = answers.coefficient.has_value()});
  con::printf("\nTakson koeficient = ");
  if (answers.coefficient) {
    kof = answers.coefficient->value;
    con::answered(answers.coefficient->text, kof);
  } else {
    con::cin >> kof;
  }
  // Each term and the running sum are formed in double and rounded to float
  // once per step; the rounding decides the center of the view below.
  for (int32_t i = 1; i <= top; i++) M = static_cast<float>(i * double(p) + M);
  con::printf("\nM[data]=%f", M);
  r_min = static_cast<int16_t>(top / 2);
  events::tell(events::SetUpDone{
      .kof = kof, .range = rz, .r_min = r_min, .center = trunc16(M)});
  con::getch();
  con::printf("\nTacson with minimal radius Rmin=%d.", r_min);
  show_tacson(r_min, trunc16(M), 0);

  // Taxon loop. It stops early when the table is full or the radius has
  // come to 0 or less, since no taxon could then take an element.
  r = r_min;
  while (n > 0) {
    if (nt == nn - 1) break;
    // The first radius may be given; every other is the last one times
    // the coefficient.
    const int16_t last_r = r;
    const bool radius_given = nt == 0 && answers.radius;
    const double product = radius_given ? *answers.radius : r * double(kof);
    if (radius_given || r > 0) r = trunc16(product);
    if (r <= 0) break;
    ct = d[con::random(n)];
    nt++;
    events::tell(events::TaxonStarted{.taxon = nt,
                                      .radius_given = radius_given,
                                      .last_radius = last_r,
                                      .kof = kof,
                                      .product = product,
                                      .radius = r,
                                      .center = ct});

    // Move the center to the center of weight until two passes in a row
    // agree. The first pass never ends the loop, however the M it brought
    // along compares: only a repeat makes the row and the elements taken
    // out below the same set.
    //
    // Why it ends: moving the interval right drops its smallest members and
    // adds larger ones, so its center of weight cannot fall, and moving it
    // left cannot make it rise. In exact arithmetic the centers therefore
    // move one way only, within the values, and come to rest. Rounding
    // matters only where it puts M just below a whole number: the center
    // then lands one lower, or at radius 1 off every element and on to 0,
    // where the passes repeat.
    for (int pass = 1;; pass++) {
      Mo = M;
      con::printf("\nTacson with radius R=%d, center=%d", r, ct);
      k = show_tacson(r, ct, nt);
      // The row holds the members in list order, as the sum takes them.
      M = rules::center_of_weight(std::span(tac[nt], k));
      con::printf("\nCenter of weight: %f", M);
      const bool settled = pass > 1 && M == Mo;
      events::tell(events::PassDone{.taxon = nt,
                                    .center = ct,
                                    .radius = r,
                                    .inside = std::span(tac[nt], k),
                                    .center_of_weight = M,
                                    .next_center = trunc16(M),
                                    .settled = settled});
      ct = trunc16(M);
      con::getch();
      if (settled) break;
    }

    // The last pass was centered on trunc(M), so these are its members.
    // The rest keep their order.
    int16_t kept = 0;
    for (int i = 0; i < n; i++) {
      if (!inside(d[i], ct, r)) d[kept++] = d[i];
    }
    n = kept;
    const rules::WholeValues taken = rules::whole_values_inside(ct, r);
    events::tell(events::TaxonTaken{.taxon = nt,
                                    .radius = r,
                                    .center_of_weight = M,
                                    .low = static_cast<int>(taken.first),
                                    .high = static_cast<int>(taken.last)});

    con::clrscr();
    con::printf("\nData that left without tacsons: ");
    Dat_Out();
  }

  // Report.
  con::clrscr();
  con::printf("\nTacsons creating complite.");
  con::printf("\nList of All Tacsons: ");
  std::array<std::span<const int16_t>, nn - 1> taxa;
  for (int t = 1; t <= nt; t++) taxa[t - 1] = rules::row_members(tac[t]);
  const std::span<const std::span<const int16_t>> formed(taxa.data(), nt);
  for (int t = 1; t <= nt; t++) {
    con::printf("\nTacson %d: \n", t);
    const std::span<const int16_t> members = formed[t - 1];
    for (std::size_t j = 0; j < members.size(); j++) {
      const int ordinal = static_cast<int>(j) + 1;
      tacson_entry(ordinal, ordinal, members[j]);
    }
  }
  if (n > 0) {
    if (nt == nn - 1) {
      con::printf("\nStopped after 99 tacsons. Left without tacsons: \n");
    } else {
      con::printf("\nStopped at radius %d. Left without tacsons: \n", r);
    }
    for (int i = 0; i < n; i++) tacson_entry(i + 1, i + 1, d[i]);
  }
  // What sums the run up stands last, on the screen at the final wait.
  events::tell(events::Reported{.taxa = formed, .left = live(), .range = rz});
  events::tell(events::Stopped{
      .left = n, .taxa = nt, .radius = r, .table_full = nt == nn - 1});
  events::tell(events::Ended{.taxa = nt});
  con::getch();
}
