// forel: the FOREL taxonomy algorithm, step by step, on a random sample.
#include "console.h"
#include "forel.h"
#include "sample.h"

int main() {
  con::start();
  Dat_Create();
  Dat_Out();
  Forel();
  return 0;
}
