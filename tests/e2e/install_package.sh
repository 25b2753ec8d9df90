#!/usr/bin/env bash
# The installed program: the install tree's files, the validators of the desktop entry and the
# AppStream data, the Debian package's dependencies and contents, and the package unpacked into a
# root of its own, where both programs keep their files in the per-user folder.
set -euo pipefail
build=$1
fail() { echo "FAIL: $*"; exit 1; }
# Outside the build tree: an executable there counts as run from its build tree.
work=$(mktemp -d)
gui=
trap 'if [ -n "$gui" ]; then kill "$gui" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" > /dev/null
expected="bin/market-sim
bin/vantrel
bin/vantrel-cli
lib/vantrel/vantrel-render.so
share/applications/org.vantrel.Vantrel.desktop
share/bash-completion/completions/vantrel-cli
share/icons/hicolor/128x128/apps/vantrel.png
share/icons/hicolor/16x16/apps/vantrel.png
share/icons/hicolor/24x24/apps/vantrel.png
share/icons/hicolor/256x256/apps/vantrel.png
share/icons/hicolor/32x32/apps/vantrel.png
share/icons/hicolor/48x48/apps/vantrel.png
share/icons/hicolor/64x64/apps/vantrel.png
share/metainfo/org.vantrel.Vantrel.metainfo.xml"
got=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$(LC_ALL=C sort <<< "$expected")" ] || fail "install tree: $(diff <(LC_ALL=C sort <<< "$expected") <(echo "$got"))"
for size in 16 24 32 48 64 128 256; do
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  dims=$(od -An -j16 -N8 -tx1 "$work/prefix/share/icons/hicolor/${size}x${size}/apps/vantrel.png" | tr -d ' \n')
  [ "$((16#${dims:0:8}))x$((16#${dims:8:8}))" = "${size}x${size}" ] || fail "icon $size is $dims"
done
desktop="$work/prefix/share/applications/org.vantrel.Vantrel.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -q '^Categories=Network;FileTransfer;$' "$desktop" || fail "categories"
grep -q '^Name\[zh_CN\]=' "$desktop" || fail "no Chinese name"
appstreamcli validate --no-net "$work/prefix/share/metainfo/org.vantrel.Vantrel.metainfo.xml" || fail "appstreamcli validate"

# The package: dependencies from the programs' shared libraries, and the same files under /usr.
cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" > "$work/cpack.log" 2>&1 || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/pkg/vantrel_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6widgets6 libqt6webenginecore6 libcurl4 zlib1g libc6; do
  grep -q "$library" <<< "$depends" || fail "Depends lacks $library: $depends"
done
contents=$(dpkg-deb -c "$deb")
for file in usr/bin/vantrel usr/bin/vantrel-cli usr/lib/vantrel/vantrel-render.so usr/share/applications/org.vantrel.Vantrel.desktop; do
  grep -q "\./$file\$" <<< "$contents" || fail "the package lacks $file"
done
dpkg -x "$deb" "$work/root"
[ -x "$work/root/usr/bin/vantrel-cli" ] || fail "unpacked: no vantrel-cli"

# The unpacked command line keeps its settings in the per-user folder, or with --portable here.
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
per_user="$HOME/.local/share/Vantrel"
mkdir -p "$work/cwd" && cd "$work/cwd"
"$work/root/usr/bin/vantrel-cli" settings threads=9 | grep -qx 'threads=9' || fail "installed vantrel-cli settings"
[ -f "$per_user/soft.dat" ] || fail "no soft.dat in the per-user folder"
[ "$(stat -c %a "$per_user")" = 700 ] || fail "the per-user folder it made is $(stat -c %a "$per_user"), not 700"
[ ! -e soft.dat ] || fail "soft.dat in the working directory"
"$work/root/usr/bin/vantrel-cli" settings --portable | grep -qx 'threads=5' || fail "--portable read the per-user settings"
[ -f soft.dat ] || fail "--portable: no soft.dat in the working directory"
rm soft.dat
"$work/root/usr/bin/vantrel-cli" --version | grep -q '^vantrel-cli ' || fail "--version"
# --render finds the browser engine module where the package put it: a site that cannot be reached
# is said as such (5), never a missing engine (2).
set +e
PATH="$work/root/usr/bin:$PATH" vantrel-cli albums http://127.0.0.1:9/ --render --quiet > /dev/null 2> "$work/render.err"
status=$?
set -e
[ "$status" -eq 5 ] || fail "installed --render: status $status: $(cat "$work/render.err")"

# The window program, started as its menu entry starts it, finds the per-user settings.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = vantrel ] || fail "Exec=$exec_line"
rm "$per_user/soft.dat"
QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 PATH="$work/root/usr/bin:$PATH" $exec_line > "$work/gui.log" 2>&1 &
gui=$!
for _ in $(seq 200); do [ -s "$per_user/soft.dat" ] && break; sleep 0.1; done
kill "$gui" 2>/dev/null || true
wait "$gui" 2>/dev/null || true
[ -s "$per_user/soft.dat" ] || fail "the window program wrote no soft.dat in the per-user folder: $(tail -n 5 "$work/gui.log")"
[ ! -e soft.dat ] || fail "the window program wrote soft.dat in the working directory"
echo "install and package: all checks passed"
