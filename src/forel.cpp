#include "forel.h"

#include <algorithm>
#include <span>

#include "arithmetic.h"
#include "console.h"
#include "sample.h"
#include "state.h"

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

}  // namespace

int16_t show_tacson(int16_t r, int16_t ct, int16_t nt,
                    std::span<const int16_t> path) {
  con::picture(std::span(d, std::max<int>(n, 0)), rz, ct, r, path);
  for (int i = 0; i < n; i++) tac[nt][i] = 0;
  con::printf("\nTacson: \n");
  int16_t k = 0;
  for (int i = 0; i < n; i++) {
    if (!inside(d[i], ct, r)) continue;
    tacson_entry(k + 1, i + 1, d[i]);
    tac[nt][k] = d[i];
    k++;
  }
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
  con::printf("\nTakson koeficient = ");
  con::cin >> kof;
  // Each term and the running sum are formed in double and rounded to float
  // once per step; the rounding decides the center of the view below.
  for (int32_t i = 1; i <= top; i++) M = static_cast<float>(i * double(p) + M);
  con::printf("\nM[data]=%f", M);
  r_min = static_cast<int16_t>(top / 2);
  con::explain_set_up(kof, rz, r_min, trunc16(M));
  con::getch();
  con::printf("\nTacson with minimal radius Rmin=%d.", r_min);
  show_tacson(r_min, trunc16(M), 0);

  // Taxon loop. It stops early when the table is full or the radius has
  // come to 0 or less, since no taxon could then take an element.
  r = r_min;
  while (n > 0) {
    if (nt == nn - 1) break;
    const int16_t last_r = r;
    const double product = r * double(kof);
    if (r > 0) r = trunc16(product);
    if (r <= 0) break;
    ct = d[con::random(n)];
    nt++;
    con::explain_taxon_start(nt, last_r, kof, product, r, ct);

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
    con::PassPath path;  // for the pictures
    for (int pass = 1;; pass++) {
      Mo = M;
      con::printf("\nTacson with radius R=%d, center=%d", r, ct);
      path.add(ct);
      k = show_tacson(r, ct, nt, path.centers());
      // The row holds the members in list order, as the sum takes them.
      M = rules::center_of_weight(std::span(tac[nt], k));
      con::printf("\nCenter of weight: %f", M);
      const bool settled = pass > 1 && M == Mo;
      con::explain_pass(k, ct, trunc16(M), settled, nt);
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

    con::clrscr();
    con::printf("\nData that left without tacsons: ");
    Dat_Out();
  }

  // Report.
  con::clrscr();
  con::printf("\nTacsons creating complite.");
  con::explain_stop(n, nt, r, nt == nn - 1);
  con::printf("\nList of All Tacsons: ");
  con::report_picture(std::span(tac + 1, nt), std::span(d, std::max<int>(n, 0)),
                      rz);
  // A row ends at its first 0: members are live values, which are at least
  // 1 whenever a taxon can form (Range 1 or more), and the rest is zeros.
  for (int t = 1; t <= nt; t++) {
    con::printf("\nTacson %d: \n", t);
    for (int j = 0; j < nn && tac[t][j] != 0; j++) {
      tacson_entry(j + 1, j + 1, tac[t][j]);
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
  con::explain_end(nt);
  con::getch();
}
