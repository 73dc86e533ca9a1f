#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
# Any finding fails the run. A machine without clang's fuzzer skips it,
# except under CI=true, where that fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! command -v clang++ >/dev/null ||
   ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "fuzz: clang++ with libFuzzer is not installed (apt-get install clang libclang-rt-14-dev)"
  # In CI a green run must mean fuzzed; elsewhere this is only a skip.
  [ "${CI:-}" = true ] && exit 1
  echo "fuzz: skipped"
  exit 0
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
for target in number run data; do
  found="$probe/$target"
  mkdir -p "$found"
  echo "fuzz: fuzz_$target for ${seconds}s"
  # New inputs go to a scratch folder; the seeds in the repository stay.
  ./build/fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build/fuzz/ \
    "$found" "fuzz/corpus/$target"
done
