#!/usr/bin/env bash
# Builds the libFuzzer targets with the machine's clang (Debian bookworm: clang 14),
# AddressSanitizer and UndefinedBehaviorSanitizer:
#   fuzz/build.sh [BUILD_DIR]            (default: build-fuzz beside fuzz/; FUZZ_JOBS=N jobs)
# scripts/test runs each target for a fixed 20000 inputs as a smoke. A longer search, for example
# an hour each:
#   BUILD_DIR/cloud_record_fuzzer -max_total_time=3600 NEW_CORPUS_DIR fuzz/corpus/cloud
#   BUILD_DIR/catalogue_fuzzer -max_total_time=3600 NEW_CORPUS_DIR fuzz/corpus/catalogue
# Keep new finds small and copy the interesting ones into fuzz/corpus/, whose files the test
# FuzzCorpusReplay runs in every normal build.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-fuzz}"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"

cmake -S "$root/fuzz" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DSKIRMISH_WERROR=OFF
ninja -C "$out" -j${FUZZ_JOBS:-4} cloud_record_fuzzer catalogue_fuzzer
echo "Built $out/cloud_record_fuzzer and $out/catalogue_fuzzer"
