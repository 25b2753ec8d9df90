#!/usr/bin/env bash
# vantrel-cli as people expect a command line to behave: help, version, usage errors, JSON lines, the
# closing summary, the live progress line on a terminal (and none elsewhere), --quiet, the bash
# completion, and list files that aria2c and wget fetch to the same pictures the program saves.
set -euo pipefail
source "$(dirname "$0")/market_sim.sh"
cli=$1 sim=$2 completion=$3 work=$4
start_in_work_folder "$work" "$sim"
shop=http://vantrel-demo.taobao.com/

# Help and version on every command, on standard output, status 0.
for command in "" albums download settings; do
  for option in --help -h; do
    out=$("$cli" $command $option) || fail "$command $option: status $?"
    grep -q "^usage: vantrel-cli ${command}" <<< "$out" || fail "$command $option: $out"
  done
  [ "$("$cli" $command --version)" = "vantrel-cli 15.07.28.01" ] || fail "$command --version"
done

# Usage errors: a usage line on standard error, status 2, nothing done.
head -c 9000 /dev/zero | tr '\0' 'a' > long-line.txt
while IFS='|' read -r arguments expected; do
  set +e
  # shellcheck disable=SC2086
  "$cli" $arguments > out.txt 2> err.txt
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "'$arguments': status $status"
  [ ! -s out.txt ] || fail "'$arguments' wrote to standard output"
  grep -q -- "$expected" err.txt || fail "'$arguments': $(cat err.txt)"
  grep -q '^usage: vantrel-cli' err.txt || fail "'$arguments': no usage line"
done <<'TABLE'
|no command given
fetch http://x.taobao.com/|unknown command: fetch
albums http://x.taobao.com/ --colour|unknown option: --colour
albums|albums takes an address
albums http://x.taobao.com/ -i|option -i needs a value
albums http://x.taobao.com/ --render --no-render|exclude each other
download http://x.taobao.com/ --pick|option --pick needs a value
download http://x.taobao.com/ --json|--json is not an option of download
settings --render|--render is not an option of settings
settings --quiet=1|unknown option: --quiet=1
albums -i /dev/zero|more than 16 MiB of addresses
albums -i long-line.txt|a line longer than 8 KiB
TABLE
[ ! -e soft.dat ] || fail "a usage error left soft.dat"

# JSON lines: one object per album, the same albums as the tab lines.
"$cli" albums "$shop" --json > albums.json 2> /dev/null
"$cli" albums "$shop" > albums.txt 2> /dev/null
python3 - albums.json albums.txt <<'PY' || fail "JSON lines"
import json, sys
objects = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[2], encoding="utf-8")]
assert len(objects) == 20 == len(rows), (len(objects), len(rows))
for o, r in zip(objects, rows):
    assert set(o) == {"index", "name", "address", "cover", "sales"}, o
    assert [f"{o['index']:04d}", o["name"], o["address"], o["cover"], str(o["sales"])] == r, (o, r)
PY

# Not a terminal: the plain status lines and the summary; no terminal control characters.
"$cli" settings thunder-list-only=0 fix-format=0 min-kb=0 max-kb=0 > /dev/null
"$cli" download "$shop" --pick 1,2 --save-path plain > plain.out 2> plain.err || fail "download: $(cat plain.err)"
grep -q '正在下载第2/2个图集' plain.err || fail "status lines"
! grep -q $'\x1b' plain.err || fail "control characters without a terminal"
grep -qE '^done: albums 2/2, pictures 15 found, 15 saved \([0-9]+ bytes, [0-9.]+ KiB\), skipped 0 albums downloaded before and 0 outside the size limits, 0 failed, [0-9.]+ s$' plain.err ||
  fail "summary: $(tail -n 1 plain.err)"
saved=$(find plain -name '*.jpg' -printf '%s\n' | awk '{n+=$1} END {print n}')
grep -q "15 saved ($saved bytes" plain.err || fail "summary bytes: $saved"

# Size limits and history show in the summary.
"$cli" settings min-kb=25 skip-downloaded=1 > /dev/null
"$cli" download "$shop" --pick 1,2,3 --save-path plain > /dev/null 2> limits.err
grep -qF 'done: albums 3/3, pictures 6 found, 0 saved (0 bytes, 0 B), skipped 2 albums downloaded before and 6 outside the size limits, 0 failed' limits.err ||
  fail "limits summary: $(tail -n 1 limits.err)"
"$cli" settings min-kb=0 skip-downloaded=0 > /dev/null

# --quiet: nothing on standard error.
"$cli" download "$shop" --pick 3 --save-path quiet --quiet > quiet.out 2> quiet.err || fail "quiet download"
[ ! -s quiet.err ] || fail "--quiet printed: $(cat quiet.err)"
[ -n "$(find quiet -name '*.jpg')" ] || fail "--quiet saved nothing"

# On a terminal: one live line redrawn in place, the meter's fields, then the summary.
python3 - "$cli" "$shop" <<'PY' > tty.txt || fail "terminal run"
import os, pty, subprocess, sys
leader, follower = pty.openpty()
run = subprocess.run([sys.argv[1], "download", sys.argv[2], "--pick", "4,5", "--save-path", "tty"],
                     stdout=subprocess.DEVNULL, stderr=follower, stdin=subprocess.DEVNULL)
os.close(follower)
seen = b""
while True:
    try:
        chunk = os.read(leader, 65536)
    except OSError:
        break
    if not chunk:
        break
    seen += chunk
sys.stdout.write(seen.decode("utf-8", "replace"))
sys.exit(run.returncode)
PY
grep -q $'\r\x1b\[K' tty.txt || fail "no line redrawn in place"
grep -qE 'album 2/2  pictures [0-9]+/[0-9]+  [0-9.]+ [KM]?i?B  [0-9.]+ [KM]?i?B/s  0:[0-9]{2}' tty.txt ||
  fail "no meter: $(tr '\r' '\n' < tty.txt | tail -n 5)"
grep -q '^done: albums 2/2' <(tr '\r' '\n' < tty.txt) || fail "no summary on the terminal"
! grep -q '已下载' tty.txt || fail "the per-picture lines belong to a terminal-less run"

# Bash completion: commands, each command's options, and the settings keys the program knows.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _vantrel_cli; printf "%s\n" "${COMPREPLY[@]}"' _ \
    "$completion" "$@"
}
[ "$(complete_words vantrel-cli d | head -n 1)" = download ] || fail "command completion"
complete_words vantrel-cli download http://x/ --s | grep -qx -- --save-path || fail "download options"
complete_words vantrel-cli albums http://x/ --j | grep -qx -- --json || fail "albums options"
expected=$("$cli" settings | sed -n 's/^\([a-z-]*\)=.*/\1=/p' | grep -v '^site=$' | sort)
got=$(complete_words vantrel-cli settings '' | grep '=$' | sort)
[ "$expected" = "$got" ] || fail "settings keys: $(diff <(echo "$expected") <(echo "$got"))"

# The list file: aria2c and wget fetch the same pictures the program saves itself.
"$cli" settings thunder-list-only=1 > /dev/null
"$cli" download "$shop" --pick 1 --save-path listed 2> /dev/null
list=$(find listed -name '*.lst')
[ -n "$list" ] || fail "no list file"
aria2c -q -j 4 --all-proxy="$http_proxy" -d aria -i "$list" || fail "aria2c -i"
wget -q -e use_proxy=yes -e http_proxy="$http_proxy" -P wget -i "$list" || fail "wget -i"
own=$(find plain -path '*1号/*.jpg' -exec md5sum {} + | cut -d' ' -f1 | sort)
[ "$(wc -l <<< "$own")" -eq 7 ] || fail "own pictures: $own"
[ "$(md5sum aria/* | cut -d' ' -f1 | sort)" = "$own" ] || fail "aria2c fetched other pictures"
[ "$(md5sum wget/* | cut -d' ' -f1 | sort)" = "$own" ] || fail "wget fetched other pictures"
echo "cli conventions: all checks passed"
