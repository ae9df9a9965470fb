#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: built by cpack from the build tree, passed by lintian, extracted into a
# scratch root, and the calculator from there asked its version and started on an X server.
#   deb-package.sh BUILD_DIR VERSION APP_ID
build=${1:?usage: deb-package.sh BUILD_DIR VERSION APP_ID}
version=${2:?}
id=${3:?}
source "$(dirname "$0")/../support/session.sh"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/package" > "$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/package/quantora_"$version"_*.deb 2> /dev/null | head -1)
[ -n "$deb" ] || { echo "no package made"; cat "$scratch/cpack.log"; exit 1; }
ok "cpack made $(basename "$deb")"

lintian --fail-on error "$deb" > "$scratch/lintian.log" 2>&1
check "lintian reports no error" test $? -eq 0
grep -E '^[EW]:' "$scratch/lintian.log" | sed 's/^/  /'

dpkg-deb -c "$deb" | awk '{print $6}' > "$scratch/contents"
for file in ./usr/bin/quantora ./usr/share/quantora/CALC.ELP "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" "./usr/share/dbus-1/services/$id.service" \
    "./usr/share/icons/hicolor/256x256/apps/$id.png" ./usr/share/man/man1/quantora.1.gz; do
    check "the package holds $file" grep -qxF "$file" "$scratch/contents"
done
check "the package's entry starts /usr/bin/quantora" \
    grep -qxF "Exec=/usr/bin/quantora" <(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/applications/$id.desktop")

# contains TEXT PART: whether the text holds the part, which must not be empty.
contains() { [ -n "$2" ] && [[ "$1" == *"$2"* ]]; }

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
quantora="$root/usr/bin/quantora"
check "the extracted quantora prints its version" test "$("$quantora" --version)" = "Quantora $version"

start_xvfb
start_bus
"$quantora" > "$scratch/run.log" 2>&1 &
pid=$!
if wait_until owns_name "$id" "$pid"; then
    ok "the extracted quantora runs and owns $id"
    window=$(wait_until xdotool search --onlyvisible --name '^Quantora$' && xdotool search --onlyvisible --name '^Quantora$' | head -1)
    check "its window is shown" test -n "$window"
    [ -n "$window" ] && check "the window's class names the application id" \
        grep -qF "\"$id\", \"Quantora\"" <(xprop -id "$window" WM_CLASS)
    # The help file comes from the package's share folder: Help once for help mode, Help again
    # for its own page, whose first line is read back through the clipboard.
    if [ -n "$window" ]; then
        xdotool windowfocus --sync "$window" 2> /dev/null
        read -r _ _ _ hx hy hw hh < <(QT_QPA_PLATFORM=offscreen "$quantora" --layout 2> /dev/null \
            | grep '^place calculator1 SpeedButton2 ')
        for _ in 1 2; do
            xdotool mousemove --window "$window" $((hx + hw / 2)) $((hy + hh / 2)) click 1
            sleep 0.5
        done
        help=$(wait_until xdotool search --onlyvisible --name '^Help$' && xdotool search --onlyvisible --name '^Help$' | head -1)
        if [ -n "$help" ]; then
            xdotool windowfocus --sync "$help" 2> /dev/null
            eval "$(xdotool getwindowgeometry --shell "$help")"
            xdotool mousemove --window "$help" $((WIDTH / 2)) $((HEIGHT / 3)) click 1 key ctrl+a ctrl+c
            expected=$(grep -a -m1 '^1=' "$root/usr/share/quantora/CALC.ELP" | sed 's/^1=//; s/\r$//')
            shown_help() { contains "$(timeout 5 xclip -o -selection clipboard 2> /dev/null)" "$expected"; }
            wait_limit=20 check "the help window shows the packaged CALC.ELP" wait_until shown_help
            xdotool key Escape
        else
            fail "no help window from the extracted quantora"
        fi
    fi
    kill -TERM "$pid"
    wait_ended "$pid" 30 || { kill -KILL "$pid"; ended_code="none within 30 s"; }
    check "it ends with 0 on SIGTERM" test "$ended_code" = 0
    check "its memories went to ~/.config/quantora/CUSTOM.INI" \
        grep -qs "Memory Loc. 0=0" "$XDG_CONFIG_HOME/quantora/CUSTOM.INI"
else
    fail "the extracted quantora did not start: $(tail -5 "$scratch/run.log")"
    kill "$pid" 2> /dev/null
fi
finish
