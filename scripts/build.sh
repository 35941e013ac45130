#!/usr/bin/env bash
# Installs what is missing and builds into build/: the program and its tests, or with
# --program the program alone and its Debian package (build/vimo_<version>_<arch>.deb).
# --benchmarks builds the benchmark programs as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tests=ON
benchmarks=OFF
package=
for arg in "$@"; do
  case $arg in
    --program) tests=OFF package=1 ;;
    --benchmarks) benchmarks=ON ;;
    *) echo "usage: build.sh [--program] [--benchmarks]" >&2; exit 2 ;;
  esac
done
bash "$root/scripts/deps.sh"
# Every option is given each time: the cache keeps what the last run chose.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVIMO_BUILD_TESTS=$tests -DVIMO_BUILD_BENCHMARKS=$benchmarks >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
if [ -n "$package" ]; then
  (cd "$root/build" && cpack -G DEB >/dev/null)
  ls "$root"/build/vimo_*.deb
fi
