#!/usr/bin/env bash
# Builds the Debian package and checks it with lintian: any error or warning fails, unless the
# package's own overrides file names it, each override with its reason in a comment above it.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v lintian >/dev/null || { echo "lintian is not installed (scripts/deps.sh)"; exit 1; }
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; exit 1; }
debs=("$work"/vimo_*.deb)
[ -f "${debs[0]}" ] || { echo "no vimo_*.deb"; ls "$work"; exit 1; }
deb=${debs[0]}

# Every override (data/debian/lintian-overrides) carries its reason: a comment right above each.
dpkg-deb -x "$deb" "$work/root"
overrides=$work/root/usr/share/lintian/overrides/vimo
if [ -f "$overrides" ]; then
  awk '/^#/ { reason = 1; next }
       /^[[:space:]]*$/ { reason = 0; next }
       !reason { print "override without a reason: " $0; bad = 1 }
       { reason = 0 }
       END { exit bad }' "$overrides"
fi

# Overridden tags are shown (O:) but do not fail; an override that no longer matches does.
status=0
lintian --fail-on error,warning --display-info --show-overrides --tag-display-limit 0 "$deb" \
  >"$work/lintian.log" 2>&1 || status=$?
cat "$work/lintian.log"
if grep -Eq '(unused|mismatched)-override' "$work/lintian.log"; then
  echo "an override no longer applies: remove it"
  exit 1
fi
[ $status -eq 0 ] || { echo "lintian found errors or warnings (exit $status)"; exit 1; }
echo "lintian on $(basename "$deb"): ok"
