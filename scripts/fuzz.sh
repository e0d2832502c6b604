#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang into build-fuzz/ (the whole tree
# instrumented with address and undefined-behaviour checks) and runs each for
# a few seconds from its seed corpus in fuzz/corpus/<harness>/.  New inputs go
# to a scratch folder, never into the repository; any crash fails the run and
# leaves its input in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-5}
CC=clang CXX=clang++ cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBAKEWHIRL_FUZZ=ON -DBAKEWHIRL_TESTS=OFF -DBAKEWHIRL_BENCH=OFF >/dev/null
harnesses=()
for src in fuzz/*.cpp; do harnesses+=("$(basename "$src" .cpp)"); done
cmake --build "$FUZZ_DIR" -j"${FUZZ_JOBS:-3}" --target "${harnesses[@]}"
mkdir -p "$FUZZ_DIR/artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for name in "${harnesses[@]}"; do
  mkdir -p "$scratch/$name"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "fuzzing $name for ${FUZZ_SECONDS}s"
  if ! "$FUZZ_DIR/$name" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$FUZZ_DIR/artifacts/$name-" -print_final_stats=0 \
      "$scratch/$name" "${seeds[@]}" >"$scratch/$name.log" 2>&1; then
    tail -n 40 "$scratch/$name.log"
    echo "FAILED: $name"
    status=1
  fi
done
exit $status
