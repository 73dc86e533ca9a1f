/*
 * Restarts the console's generator from seed_ once the sample is ready.
 */
#include "listeners/start_seed.h"

#include "console/console.h"

namespace listeners {

void StartSeed::heard(const events::SampleReady&) { con::reseed(seed_); }

}  // namespace listeners
