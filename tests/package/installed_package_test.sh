#!/usr/bin/env bash
# The Debian package as a user gets it: made with cpack, checked with lintian
# (when installed), unpacked into a scratch root and run from there with a
# scratch home and no installation file but its own.
#   installed_package_test.sh BUILD_FOLDER THIS_FOLDER SEED_PROGRAM INSTALL_PREFIX
# Exit 77 (skipped) when cpack or dpkg-deb is missing.
set -euo pipefail
build=$1 here=$2 seed=$3 prefix=$4
command -v cpack >/dev/null && command -v dpkg-deb >/dev/null || exit 77

work=$(mktemp -d)
orva_pid=""
cleanup() {
    [ -n "$orva_pid" ] && kill -9 "$orva_pid" 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
    local seconds=$1
    shift
    for ((i = 0; i < seconds * 10; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

echo "-- package"
(cd "$build" && cpack --config CPackConfig.cmake -G DEB -B "$work/pkg") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/*.deb | head -n 1)
control=$(dpkg-deb -f "$deb")
grep -E "^(Package|Version|Depends):" <<<"$control"
grep -q "^Depends: .*libqt6widgets6" <<<"$control" || fail "no Depends on the Qt libraries"

# Debian's rules hold for packages installed under /usr; a build for another
# prefix still makes a package that must run, but lintian would reject it.
if [ "$prefix" = /usr ] && command -v lintian >/dev/null; then
    echo "-- lintian"
    # Errors fail; warnings are shown.
    lintian --fail-on error --no-tag-display-limit "$deb" || fail "lintian reports errors"
fi

echo "-- unpacked"
dpkg-deb -x "$deb" "$work/root"
bin=$(dirname "$(find "$work/root" -path '*/bin/orva' -type f | head -n 1)")
usr=$(dirname "$bin")
data="$usr/share/orva"
sample="$data/samples/sample01.frd"
[ -f "$sample" ] || fail "no installed sample"
if file --brief "$bin/orva" | grep -q "not stripped"; then fail "orva is not stripped"; fi

export HOME="$work/home"
mkdir -p "$HOME"
unset ORVA_INSTALLATION XDG_CONFIG_HOME XDG_DATA_HOME XDG_DOCUMENTS_DIR
# No system-wide installation file may stand in for the package's own.
export XDG_CONFIG_DIRS="$work/no-config"

"$bin/orva" --version | grep -q "^ORVA 4.0" || fail "orva --version"
"$bin/orva-cli" --version | grep -q "^ORVA 4.0" || fail "orva-cli --version"
"$bin/orva-module" --version | grep -q "^ORVA 4.0" || fail "orva-module --version"

# The component checker finds every component of the installed tree.
"$data/CheckComponents" --list >"$work/components" || fail "CheckComponents reports missing components"
[ "$(grep -c "^found" "$work/components")" -eq 6 ] || fail "CheckComponents: $(cat "$work/components")"

# The sample reads with the installed component libraries loaded: a library
# that could not be loaded would be named on stderr.
"$bin/orva-cli" info "$sample" >"$work/info" 2>"$work/info.err" || fail "orva-cli info"
[ -s "$work/info.err" ] && fail "orva-cli info: $(cat "$work/info.err")"
grep -q "^room	Amphitheatre" "$work/info" || fail "orva-cli info: $(head -3 "$work/info")"

"$bin/orva-cli" demo "$work/demo" >/dev/null || fail "orva-cli demo"
grep -q "=\"$(readlink -f "$bin")/orva-module\" --class Room_Class" "$work/demo/registry.ini" ||
    fail "the demo does not register the installed orva-module"

echo "-- first start"
appdata="$HOME/.local/share/orva"
export QT_QPA_PLATFORM=offscreen
"$bin/orva" "$sample" >"$work/orva1.log" 2>&1 &
orva_pid=$!
# The share channels are opened just before the main window is shown; the
# first-run welcome then waits for a name that nobody types here.
channels_open() { compgen -G "$appdata/\$ssg*" >/dev/null; }
wait_for 60 channels_open || { cat "$work/orva1.log"; fail "the main window did not come up"; }
kill -0 "$orva_pid" 2>/dev/null || fail "orva ended: $(cat "$work/orva1.log")"
[ -d "$HOME/Documents/ORVA" ] || fail "no user data folder"
kill -9 "$orva_pid"
wait "$orva_pid" 2>/dev/null || true
orva_pid=""

echo "-- second start, with the sample"
"$seed" "$appdata/" "Package Test" || fail "settings"
"$bin/orva" "$sample" >"$work/orva2.log" 2>&1 &
orva_pid=$!
sample_open() { compgen -G "$appdata/Dir\$*.or\$/sample01.f[rR][dD]" >/dev/null; }
wait_for 60 sample_open || { cat "$work/orva2.log"; fail "the sample was not opened"; }
sleep 1
# SIGTERM closes the unchanged project and ends the program normally; its
# working folder goes with it.
kill -TERM "$orva_pid"
status=0
wait_for 30 eval '! kill -0 '"$orva_pid"' 2>/dev/null' || fail "orva did not end on SIGTERM"
wait "$orva_pid" || status=$?
orva_pid=""
[ "$status" -eq 0 ] || fail "orva ended with $status: $(cat "$work/orva2.log")"
compgen -G "$appdata/Dir\$*.or\$" >/dev/null && fail "the working folder was left behind"

echo "-- a module built against the installed SDK"
request='{"jsonrpc":"2.0","id":1,"method":"call","params":{"name":"Echo","args":["hello"]}}'
cmake -S "$here/sdk_module" -B "$work/sdk" -DCMAKE_PREFIX_PATH="$usr" >"$work/sdk.log" 2>&1 &&
    cmake --build "$work/sdk" >>"$work/sdk.log" 2>&1 || { cat "$work/sdk.log"; fail "SDK: CMake"; }
echo "$request" | "$work/sdk/echo-module" | grep -q '"hello"' || fail "SDK: the CMake-built module"
pc=$(dirname "$(find "$usr" -name orva-module.pc | head -n 1)")
flags=$(PKG_CONFIG_PATH="$pc" pkg-config --cflags --libs orva-module) || fail "SDK: pkg-config"
# shellcheck disable=SC2086
c++ -std=c++20 "$here/sdk_module/echo_module.cpp" $flags -pthread -o "$work/echo-pc" ||
    fail "SDK: pkg-config build"
echo "$request" | "$work/echo-pc" | grep -q '"hello"' || fail "SDK: the pkg-config-built module"
echo "the installed package works"
