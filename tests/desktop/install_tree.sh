#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed programs from there, in a
# folder away from the source tree: they must find their content beside themselves.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/lotbreak bin/lotbreak-sim bin/lotbreak-levels share/applications/lotbreak.desktop \
         share/icons/hicolor/256x256/apps/lotbreak.png share/lotbreak/content/scenes/Game.json \
         share/doc/Lotbreak/LICENSE; do
  [ -e "$prefix/$f" ] || { echo "install_tree: $f was not installed" >&2; exit 1; }
done
cd /
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
log=$("$prefix/bin/lotbreak" -v --frames 30 --screenshot "$prefix/shot.png" 2>&1)
[ -s "$prefix/shot.png" ] || { echo "install_tree: no screenshot: $log" >&2; exit 1; }
grep -q "Content from $prefix/share/lotbreak/content" <<<"$log" ||
  { echo "install_tree: the installed game did not use its installed content: $log" >&2; exit 1; }
printf 'scene Game\nexpect scene == "Game"\n' | "$prefix/bin/lotbreak-sim" -
"$prefix/bin/lotbreak-levels" --version
echo "install_tree: installed and ran from $prefix"
