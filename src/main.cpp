// forel: the FOREL taxonomy algorithm, step by step, on a random sample.
#include <optional>

#include "forel.h"
#include "sample.h"
#include "terminal.h"

int main() {
  con::start(std::nullopt);
  Dat_Create();
  Dat_Out();
  Forel();
  return 0;
}
