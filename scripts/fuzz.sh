#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a
# bounded time, starting from the seeds in tests/fuzz/corpus/<target>/ and
# those the engine targets have made for them (build/fuzz/seeds/<target>/).
#   ./scripts/fuzz.sh [seconds per target, default 30] [target...]
# For a long hunt: ./scripts/fuzz.sh 3600 http_response_parser_fuzz
# What a run finds is kept in build/fuzz/corpus/<target>/; a crash leaves its
# input as build/fuzz/crash-*, to be turned into an ordinary test case.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
# A fixed seed by default, so a run repeats what the last one tried;
# MELOVIA_FUZZ_SEED=0 lets libFuzzer pick a new one.
seed=${MELOVIA_FUZZ_SEED:-1}
shift || true
dir=build/fuzz
# One process on one core: FluidSynth's OpenMP threads would otherwise spin
# beside it.
export OMP_NUM_THREADS=1

CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMELOVIA_FUZZ=ON -DMELOVIA_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build "$dir" -j 2 --target melovia_fuzz_targets
rm -rf "$dir/seeds"
"$dir/tests/fuzz/make_fuzz_seeds" "$dir/seeds"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for seeds in tests/fuzz/corpus/*/ "$dir"/seeds/*/; do targets+=("$(basename "$seeds")"); done
fi
for target in "${targets[@]}"; do
    corpus="$dir/corpus/$target"
    mkdir -p "$corpus"
    seeds=()
    for given in "tests/fuzz/corpus/$target" "$dir/seeds/$target"; do
        if [ -d "$given" ]; then seeds+=("$(realpath "$given")"); fi
    done
    log="$dir/$target.log"
    status=0
    (cd "$dir" && "./tests/fuzz/$target" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "corpus/$target" "${seeds[@]}") > "$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: ${runs:-0} inputs in ${seconds}s"
    if [ "$status" -ne 0 ]; then
        grep -E '^(==[0-9]+==ERROR|SUMMARY|Test unit written|INFO: Seed:)|runtime error' "$log" || tail -20 "$log"
        echo "$target found a failure (see $log)"
        exit 1
    fi
done
