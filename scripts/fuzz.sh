#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan, lowered decoder limits) in build-fuzz/ and
# runs each for SECONDS (default 60) on its seed corpus, with a memory limit.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# Findings are written to build-fuzz/findings/<target>/ and make the script fail.
# Environment: FUZZ_RUNS=N stops each target after N runs instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(ini registry probe decode gif exif heif jpegxl raw webp turn)

bash "$root/scripts/deps.sh"
# The fuzzer and sanitizer runtimes of clang: only this script needs them.
fuzz_packages=(clang libclang-rt-dev)
missing=()
for p in "${fuzz_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

build="$root/build-fuzz"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVIMO_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build" --target fuzz_all --parallel "$(nproc)"

rm -rf "$build/seeds"
QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/fuzz_seeds" "$build/seeds"
# HEIF, AVIF and JPEG XL seeds from their encoders (scripts/deps.sh installs them).
mkdir -p "$build/seeds/heif" "$build/seeds/jpegxl"
convert -size 24x16 gradient:red-blue "$build/seeds/source.png"
convert "$build/seeds/source.png" -quality 60 "$build/seeds/source.jpg"
heif-enc -q 30 "$build/seeds/source.png" -o "$build/seeds/heif/plain.heic" >/dev/null
heif-enc -q 30 -t 8 "$build/seeds/source.png" -o "$build/seeds/heif/thumbnail.heic" >/dev/null
avifenc -s 10 "$build/seeds/source.png" "$build/seeds/heif/plain.avif" >/dev/null
avifenc -s 10 --irot 1 --cicp 12/13/6 "$build/seeds/source.png" "$build/seeds/heif/turned.avif" >/dev/null
cjxl "$build/seeds/source.png" "$build/seeds/jpegxl/lossless.jxl" -d 0 2>/dev/null
cjxl "$build/seeds/source.png" "$build/seeds/jpegxl/lossy.jxl" -d 2 2>/dev/null
cjxl "$build/seeds/source.jpg" "$build/seeds/jpegxl/from-jpeg.jxl" 2>/dev/null

# Short allocation stacks and a small quarantine: with the default 30 frames and 256 MB a long run
# slows down as ASan's stack depot grows and freed memory is kept out of reuse (the registry
# target fell from 330 to 65 runs/s and grew past 1 GB of RSS within 110,000 runs; with these it
# holds about 230 runs/s at 120 MB). No fill of new blocks and no return of free memory to the
# system: both cost page faults on every parse. Reproduce a finding with full stacks:
# ASAN_OPTIONS=malloc_context_size=30 build-fuzz/tests/fuzz/fuzz_T FILE
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:abort_on_error=1:malloc_context_size=2:quarantine_size_mb=16:max_malloc_fill_size=0:allocator_release_to_os_interval_ms=-1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks of the decoding libraries themselves (each named with its cause in the file).
export LSAN_OPTIONS=suppressions=$root/tests/fuzz/lsan.supp
failed=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  case $t in
    ini | registry) max_len=4096 ;;
    *) max_len=16384 ;;
  esac
  limit=(-max_total_time="$seconds")
  [ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
  echo "== $t"
  if ! "$build/tests/fuzz/fuzz_$t" "$corpus" "$build/seeds/$t" "${limit[@]}" \
      -max_len=$max_len -timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
      -artifact_prefix="$findings/" -print_final_stats=1 2>"$build/fuzz_$t.log"; then
    failed+=("$t")
    tail -n 40 "$build/fuzz_$t.log"
  fi
  grep -E '^stat::number_of_executed_units|Done [0-9]+ runs' "$build/fuzz_$t.log" | tail -n 1 || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "findings in: ${failed[*]} (see $build/findings)"
  exit 1
fi
echo "fuzzing clean: ${targets[*]}"
