#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan+UBSan) in build-fuzz/ and runs one
# target or all of them for SECONDS each (default 60).
#   bash scripts/fuzz.sh [TARGET|all] [SECONDS]
#   bash scripts/fuzz.sh minimise [TARGET|all]   folds the run's finds into fuzz/corpus/
# A fault stops with the input under build-fuzz/artifacts/<target>/; mend it and
# keep the input in fuzz/regressions/<target>/, which the test run replays.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
jobs="${FUZZ_JOBS:-4}"

mode=run
if [[ "${1:-}" == minimise ]]; then
  mode=minimise
  shift
fi
target="${1:-all}"
seconds="${2:-60}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDISTANCE_FUZZ=ON -DDISTANCE_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target distance_fuzzers

targets=$(sed -n 's/^  "\([a-z0-9_]*\)|.*/\1/p' "$root/fuzz/CMakeLists.txt")
if [[ "$target" != all ]]; then
  grep -qx "$target" <<<"$targets" || { echo "no fuzz target '$target'; targets: $(echo $targets)" >&2; exit 2; }
  targets="$target"
fi

"$build/bin/distance_fuzz_seeds" "$build/seeds"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

for name in $targets; do
  work="$build/corpus/$name"
  kept="$root/fuzz/corpus/$name"
  mkdir -p "$work" "$kept" "$build/seeds/$name" "$build/artifacts/$name"
  if [[ "$mode" == minimise ]]; then
    fresh="$build/minimised/$name"
    rm -rf "$fresh" && mkdir -p "$fresh"
    # Edges alone, without hit counts, keep the tree's corpus to a few inputs per edge.
    "$build/bin/fuzz_$name" -merge=1 -use_counters=0 -timeout=5 -rss_limit_mb=2048 "$fresh" "$kept" "$work" "$build/seeds/$name" \
      >"$build/artifacts/$name/minimise.log" 2>&1
    rm -f "$kept"/* && cp "$fresh"/* "$kept"/
    echo "$name: $(ls "$kept" | wc -l) inputs, $(du -sk "$kept" | cut -f1) KiB kept"
    continue
  fi
  echo "== fuzz_$name for ${seconds}s"
  "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name/" "$work" "$kept" "$build/seeds/$name" \
    >"$build/artifacts/$name/run.log" 2>&1 || {
    tail -n 60 "$build/artifacts/$name/run.log" >&2
    echo "fuzz_$name found a fault; the input is in $build/artifacts/$name/" >&2
    exit 1
  }
  grep -E "^#[0-9]+.*DONE|stat::number_of_executed_units" "$build/artifacts/$name/run.log" | tail -n 2 || true
done
