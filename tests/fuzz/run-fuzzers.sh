#!/usr/bin/env bash
# Builds the core's libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) in a build of their own and runs each for MAX_TIME seconds (30 by
# default). Exits non-zero when any target finds something; the input that did
# it is left under <build-dir>/findings/.
#   tests/fuzz/run-fuzzers.sh [build-dir]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build_dir=${1:-${TMPDIR:-/tmp}/morvane-fuzz}
max_time=${MAX_TIME:-30}
targets=(fuzz_text_to_number fuzz_number_to_text fuzz_text_after_last)

cmake -S "$source_dir" -B "$build_dir" \
  -DCMAKE_CXX_COMPILER="${CXX:-clang++}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVANE_CORE_ONLY=ON -DMORVANE_FUZZ=ON \
  -DMORVANE_SANITIZE=address,undefined \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
cmake --build "$build_dir" --target "${targets[@]}" -j"$(nproc)"

mkdir -p "$build_dir/findings"
status=0
for target in "${targets[@]}"; do
  corpus="$build_dir/corpus/$target"
  mkdir -p "$corpus"
  options=(-max_total_time="$max_time" -artifact_prefix="$build_dir/findings/$target-" -print_final_stats=1)
  dictionary="$here/${target#fuzz_}.dict"
  [ -f "$dictionary" ] && options+=(-dict="$dictionary")
  echo "== $target (${max_time}s)"
  if ! "$build_dir/tests/fuzz/$target" "${options[@]}" "$corpus"; then
    echo "!! $target found a problem; see $build_dir/findings/" >&2
    status=1
  fi
done
exit "$status"
