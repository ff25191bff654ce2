#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test: a normal build with
# warnings as errors, the fuzz targets for a bounded time each (on CI from a
# fresh seed too), a TSan build of the threaded tests and an ASan + UBSan build.
#
# --quick: the normal build and its tests only, for the inner loop.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
case "${1:-}" in
    --quick) quick=true ;;
    "") ;;
    *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

./scripts/setup.sh
./scripts/check-layering.sh

jobs=2
export QT_QPA_PLATFORM=offscreen

run() {  # run BUILD_DIR CTEST_ARGS... -- CMAKE_ARGS...
    local dir=$1; shift
    local ctest_args=()
    while [ "$1" != "--" ]; do ctest_args+=("$1"); shift; done
    shift
    cmake -S . -B "$dir" -G Ninja -DMELOVIA_WERROR=ON "$@" > /dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${ctest_args[@]}"
}

run build/release -- -DCMAKE_BUILD_TYPE=RelWithDebInfo
if $quick; then exit 0; fi
./scripts/fuzz.sh "${MELOVIA_FUZZ_SECONDS:-20}"
# CI runs them once more from a seed of libFuzzer's choosing, to try what the
# fixed seed never does; a failure names its seed.
if [ -n "${MELOVIA_FUZZ_FRESH_SEED:-}" ]; then
    MELOVIA_FUZZ_SEED=0 ./scripts/fuzz.sh "${MELOVIA_FUZZ_SECONDS:-20}"
fi
run build/tsan -L threads -- -DCMAKE_BUILD_TYPE=Debug -DMELOVIA_SANITIZE=thread -DMELOVIA_BUILD_BENCHMARKS=OFF
run build/asan -- -DCMAKE_BUILD_TYPE=Debug -DMELOVIA_SANITIZE=address -DMELOVIA_BUILD_BENCHMARKS=OFF
