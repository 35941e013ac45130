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
# A build folder made with another compiler starts afresh: CMake would otherwise drop the options
# below when it notices the change.
compiler=$(command -v "${CXX:-clang++}")
cache=$root/build/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$compiler" "$cache"; then
  rm -rf "$cache" "$root/build/CMakeFiles"
fi
# Every option is given each time: the cache keeps what the last run chose. clang builds the
# whole project in less than half the time g++ takes (g++ still builds it: CXX=g++).
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$compiler" \
  -DVIMO_BUILD_TESTS=$tests -DVIMO_BUILD_BENCHMARKS=$benchmarks >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
if [ -n "$package" ]; then
  (cd "$root/build" && cpack -G DEB >/dev/null)
  ls "$root"/build/vimo_*.deb
fi
