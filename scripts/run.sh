#!/usr/bin/env bash
# Installs, builds and starts the program; an optional path is passed on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
exec "$root/build/Vimo" "$@"
