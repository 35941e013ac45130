#!/usr/bin/env bash
# Installs, builds and runs every test (offscreen: no display needed); the benchmark programs
# are built too, so that CI keeps them compiling. --quick builds the tests alone and runs the
# unit and assembly tests (ctest labels unit, assembly), not the e2e and install checks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=
for arg in "$@"; do
  case $arg in
    --quick) quick=1 ;;
    *) echo "usage: test.sh [--quick]" >&2; exit 2 ;;
  esac
done
if [ -n "$quick" ]; then
  bash "$root/scripts/build.sh"
  labels=(-L '^(unit|assembly)$')
else
  bash "$root/scripts/build.sh" --benchmarks
  labels=()
fi
cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 300 \
  "${labels[@]}"
