#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tree `cmake --install` makes, checked file by file and then run: the installed command
# keeps its settings in the user's configuration folder, while a folder installation keeps them
# beside the program unless the folder is read-only to its user.
#   install-layout.sh BUILD_DIR VERSION APP_ID ICON_SIZES (a CMake list: "16;22;...")
build=${1:?usage: install-layout.sh BUILD_DIR VERSION APP_ID ICON_SIZES}
version=${2:?}
id=${3:?}
IFS=';' read -r -a icon_sizes <<< "${4:?}"
source "$(dirname "$0")/../support/session.sh"

# An icon size an earlier build drew and the source no longer does: the next build drops it.
icons="$build/packaging/icons"
stale="$icons/12x12"
mkdir -p "$stale/apps"
cp "$icons/${icon_sizes[0]}x${icon_sizes[0]}/apps/$id.png" "$stale/apps/$id.png"
cmake --build "$build" --target quantora_icons > "$scratch/icons.log" 2>&1
check "the build drops an icon size the source no longer draws" test ! -e "$stale"
rm -rf "$stale"

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" > "$scratch/install.log" || { cat "$scratch/install.log"; exit 1; }

expected=(bin/quantora share/quantora/CALC.ELP "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml" "share/dbus-1/services/$id.service"
    share/man/man1/quantora.1.gz share/doc/quantora/copyright)
icons_expected=()
for size in "${icon_sizes[@]}"; do
    icons_expected+=("share/icons/hicolor/${size}x$size/apps/$id.png")
done
for file in "${expected[@]}" "${icons_expected[@]}"; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
check "the icon sizes installed are the sizes drawn" test "$(cd "$prefix" && find share/icons -type f | sort)" \
    = "$(printf '%s\n' "${icons_expected[@]}" | sort)"
for size in 16 48 256; do
    check "the ${size}-pixel icon is $size x $size" \
        grep -qs "PNG image data, $size x $size" <(file "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png")
done
[ -e "$prefix/bin/SETUP" ] && fail "SETUP is installed system-wide"
[ -e "$prefix/bin/QUANTORA" ] && fail "the program is installed under its build name"

entry="$prefix/share/applications/$id.desktop"
check "desktop-file-validate accepts the entry" test -z "$(desktop-file-validate "$entry" 2>&1)"
for line in "Exec=$prefix/bin/quantora" "Icon=$id" "StartupWMClass=$id" "DBusActivatable=true" \
    "Categories=Utility;Calculator;"; do
    check "the entry has $line" grep -qxF "$line" "$entry"
done
check "the D-Bus service starts the installed program" \
    grep -qxF "Exec=$prefix/bin/quantora" "$prefix/share/dbus-1/services/$id.service"
# The tree, not the lone file: what the metainfo names (its launchable entry) must be there.
appstreamcli validate-tree --no-net "$prefix" > "$scratch/as.log" 2>&1
check "appstreamcli accepts the installed tree" test $? -eq 0
grep -E '^ +[EW]:' "$scratch/as.log"
check "the manual page renders without warnings" \
    test -z "$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/quantora.1.gz" 2>&1 > /dev/null)"
check "the installed command prints its version" \
    test "$(env -u DISPLAY "$prefix/bin/quantora" --version)" = "Quantora $version"

# run_and_end PROGRAM: starts it on the offscreen platform (as as_user when set), waits for it
# to own the application id, then ends it with SIGTERM as a session does.
run_and_end() {
    local program=$1
    env QT_QPA_PLATFORM=offscreen "${as_user[@]}" "$program" > "$scratch/run.log" 2>&1 &
    local pid=$!
    if ! wait_until owns_name "$id" "$pid"; then
        fail "$program did not start: $(tail -3 "$scratch/run.log")"
        kill "$pid" 2> /dev/null
        return 1
    fi
    kill -TERM "$pid"
    # A calculator that cannot save shows its error box on a screen nobody sees, and waits.
    if ! wait_ended "$pid" 30; then
        fail "$program did not end within 30 s of SIGTERM (waiting on an error box?): $(tail -3 "$scratch/run.log")"
        kill -KILL "$pid" 2> /dev/null
        wait "$pid" 2> /dev/null
        return 1
    fi
    [ "$ended_code" -eq 0 ] || fail "$program ended with $ended_code after SIGTERM"
}

start_bus
ini="$XDG_CONFIG_HOME/quantora/CUSTOM.INI"
run_and_end "$prefix/bin/quantora"
check "the system installation keeps the settings in ~/.config/quantora" grep -qs "Memory Loc. 9=0" "$ini"
check "... in a folder for the user alone" test "$(stat -c %a "$XDG_CONFIG_HOME/quantora")" = 700
check "... and none beside the program" test ! -e "$prefix/bin/CUSTOM.INI"

# What a desktop does for a DBusActivatable entry when the calculator is not running: it calls
# Activate on the name, and the bus starts the program from the installed service file.
cat > "$scratch/activation.conf" << CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$XDG_RUNTIME_DIR</listen>
  <servicedir>$prefix/share/dbus-1/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
{ read -r address && read -r activation_bus; } < <(env QT_QPA_PLATFORM=offscreen \
    dbus-daemon --config-file="$scratch/activation.conf" --fork --print-address=1 --print-pid=1)
session_pids+=("$activation_bus")
path="/${id//.//}"
DBUS_SESSION_BUS_ADDRESS=$address gdbus call --session --dest "$id" --object-path "$path" \
    --method org.freedesktop.Application.Activate "{'activation-token': <'from-the-launcher'>}" \
    > "$scratch/activate.log" 2>&1
check "Activate on the name starts the installed calculator through the bus" test $? -eq 0
activated=$(DBUS_SESSION_BUS_ADDRESS=$address name_owner_pid "$id")
check "... which then owns the name" test -n "$activated"
if [ -n "$activated" ]; then
    check "... and is the installed program" test "$(readlink "/proc/$activated/exe")" = "$prefix/bin/quantora"
    kill -TERM "$activated"
    wait_limit=30 check "... and ends on SIGTERM" wait_until gone "$activated" \
        || kill -KILL "$activated"
fi

# A folder installation as SETUP makes it.
folder="$scratch/folder"
mkdir "$folder"
cp "$prefix/bin/quantora" "$folder/QUANTORA"
cp "$prefix/share/quantora/CALC.ELP" "$folder/"
rm -rf "$XDG_CONFIG_HOME/quantora"
run_and_end "$folder/QUANTORA"
check "a writable folder installation keeps the settings beside the program" test -f "$folder/CUSTOM.INI"
check "... and none in ~/.config" test ! -e "$ini"

# The same folder read-only to a user without root rights (root writes anyway).
rm "$folder/CUSTOM.INI"
chmod 555 "$folder"
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$HOME" "$XDG_RUNTIME_DIR"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
start_bus
run_and_end "$folder/QUANTORA"
check "a read-only folder installation keeps the settings in ~/.config/quantora" test -f "$ini"
check "... and none beside the program" test ! -e "$folder/CUSTOM.INI"
chmod 755 "$folder"
finish
