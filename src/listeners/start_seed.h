// --start-seed N: a run's taxon starts come from seed N, once the sample
// has been drawn from --seed, so that a start that a comparison names can
// be watched step by step on the very same sample.
#pragma once

#include <cstdint>

#include "listeners/events.h"

namespace listeners {

class StartSeed final : public events::Listener {
 public:
  explicit StartSeed(uint32_t seed) : seed_(seed) {}

  // The sample is drawn: the starts are all that the generator gives
  // from now on.
  void heard(const events::SampleReady& event) override;

 private:
  uint32_t seed_;
};

}  // namespace listeners
