// FOREL taxonomy: extracting a taxon, and the whole clustering with its report.
#pragma once

#include <cstdint>

// Lists the live elements strictly inside (ct - r, ct + r), records them in
// row nt of tac and returns how many there are. Escape at its closing wait
// ends the program.
int16_t show_tacson(int16_t r, int16_t ct, int16_t nt);

void Forel();
