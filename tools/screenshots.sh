#!/usr/bin/env bash
# Takes PNG screenshots of the open picker and of the about box under Xvfb:
# build/screenshots/picker.png (the colour-schemes tab), products.png, trends.png and
# textures.png (the picker with the demo's second, third and fourth tabs chosen by their
# key chords) and build/screenshots/about.png.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
if ! command -v import >/dev/null; then
    # ImageMagick's import takes the screenshots; only this script needs it.
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd=sudo
    $sudo_cmd apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends imagemagick
fi
tools/build.sh
mkdir -p build/screenshots
export XDG_DATA_DIRS="$PWD/build/data"
# A settings folder of its own: every run starts from the demo's first card and tab, and
# the user's own settings stay untouched.
XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_CONFIG_HOME
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
module_dir="$PWD/build/Zuvosku.bundle/Contents/Linux"
out="$PWD/build/screenshots"
timeout -k 5 120 tests/e2e/xvfb-session.sh bash -c "
    ( w=\$(xdotool search --sync --onlyvisible --name 'Zuvosku Colour Picker' | head -n 1); sleep 2;
      import -window \"\$w\" '$out/picker.png'
      xdotool windowfocus --sync \"\$w\" key ctrl+t ctrl+2; sleep 1; import -window \"\$w\" '$out/products.png'
      xdotool windowfocus --sync \"\$w\" key ctrl+t ctrl+3; sleep 1; import -window \"\$w\" '$out/trends.png'
      xdotool windowfocus --sync \"\$w\" key ctrl+t ctrl+4; sleep 1; import -window \"\$w\" '$out/textures.png'
      xdotool windowfocus --sync \"\$w\" key Escape ) &
    ruby -I '$module_dir' -e 'require \"Zuvosku\"; Zuvosku.PickColor(-1)'
    ( w=\$(xdotool search --sync --onlyvisible --name 'About Zuvosku' | head -n 1); sleep 2;
      import -window \"\$w\" '$out/about.png'; xdotool windowfocus --sync \"\$w\" key Escape ) &
    ruby -I '$module_dir' -e 'require \"Zuvosku\"; Zuvosku.ShowAbout'
"
echo "Screenshots in $out"
