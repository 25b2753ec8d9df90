#!/usr/bin/env bash
# What vantrel-cli says and how it exits for each outcome of a run: blocked, gone, no network, not a
# marketplace address, failed pictures (and the --failed list), usage errors, a settings file that
# cannot be written, and Ctrl-C.
set -euo pipefail
source "$(dirname "$0")/market_sim.sh"
cli=$1 sim=$2 catalogue=$3 work=$4
start_in_work_folder "$work" "$sim" "$catalogue"

# One run: its exit status, standard output and standard error.
run() {
  set +e
  "$cli" "$@" > out.txt 2> err.txt
  status=$?
  set -e
}

# Every outcome: the status, and what the user is told.
while IFS='|' read -r arguments expected_status expected_text; do
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" -eq "$expected_status" ] || fail "'$arguments': status $status, not $expected_status: $(cat err.txt)"
  grep -qF -- "$expected_text" err.txt || fail "'$arguments': no '$expected_text' in: $(cat err.txt)"
done <<'TABLE'
albums http://blocked.taobao.com/ --no-render|3|请在 vantrel 的登录窗口中打开 http://login.taobao.com/member/login.jhtml?redirectURL=
albums http://item.taobao.com/item.htm?id=62003 --no-render|1|宝贝不存在或已下架
albums http://refused.taobao.com/ --no-render|5|无法连接到网站
albums http://www.example.org/shop --no-render|1|这不是淘宝、天猫或1688的地址
albums http://blocked.taobao.com/ --wait 61|2|--wait takes seconds from 0 to 60
download http://bad.taobao.com/ --pick=|2|--pick needs rows
download http://bad.taobao.com/ --pick 9 --no-render|2|rows as 1,3,5-7, from 1 to 3
download http://bad.taobao.com/ --pick 1 --save-path /etc/passwd/pictures --no-render|6|message: /etc/passwd/pictures
TABLE
# Pictures answered with the slider check: the run ends as blocked (status 3, the page to open), the
# blocked album not recorded.
run download http://slider.taobao.com/ --save-path slider --no-render
[ "$status" -eq 3 ] || fail "blocked pictures: status $status: $(cat err.txt)"
grep -qF '_____tmd_____/punish' err.txt || fail "blocked pictures: no page to open: $(cat err.txt)"
[ ! -e slider/滑块店/滑块一/pic.wmz ] || fail "a blocked album was recorded"

# Page text is data: an option named like a path writes inside the album folder, block words in a
# name block nothing.
run download http://text.taobao.com/ --save-path text --no-render
[ "$status" -eq 0 ] || fail "page text: status $status: $(cat err.txt)"
"$cli" settings sku-pictures=1 > /dev/null
run download http://text.taobao.com/ --pick 1 --save-path text2 --no-render
"$cli" settings sku-pictures=0 > /dev/null
[ "$status" -eq 0 ] || fail "option names: status $status: $(cat err.txt)"
[ -f "text2/文本店/选项款/anabsolutepathwritten-by-page_x.jpg" ] || fail "option picture: $(find text2)"
[ ! -e /an/absolute/path/written-by-page_x.jpg ] || fail "a page's text became a path"

# A download keeps what its list run met: the block on the list's second page ends it as blocked.
run download http://blocked.taobao.com/ --save-path blocked --no-render
[ "$status" -eq 3 ] || fail "download of a list blocked on page 2: status $status: $(cat err.txt)"
grep -q '^blocked: albums ' err.txt || fail "download after a list block: no blocked summary: $(cat err.txt)"

# An unreachable shop beside a good one: a failure (4) that names it, for albums and download alike.
for command in "albums" "download --pick 1 --save-path two"; do
  # shellcheck disable=SC2086
  run $command "http://refused.taobao.com/ http://bad.taobao.com/" --no-render
  [ "$status" -eq 4 ] || fail "$command of an unreachable and a good shop: status $status: $(cat err.txt)"
  grep -qF '未能读取：http://refused.taobao.com/' err.txt || fail "$command: the unreachable shop not named: $(cat err.txt)"
done

# Blocked: the albums found before the block are still listed.
run albums http://blocked.taobao.com/ --no-render
[ "$(wc -l < out.txt)" -eq 2 ] || fail "albums before the block: $(cat out.txt)"

# Failed pictures: status 4, where it saved, the failed addresses listed and written for aria2c or wget.
run download http://bad.taobao.com/ --pick 1,2 --save-path out --failed failed.txt --no-render
[ "$status" -eq 4 ] || fail "failed pictures: status $status: $(cat err.txt)"
grep -qF "保存到 $work/out" err.txt || fail "no save path said"
grep -qE '^done: albums 1/2 \(1 failed\), pictures 5 found, 2 saved .* 3 failed' err.txt || fail "summary: $(grep done: err.txt)"
[ "$(wc -l < failed.txt)" -eq 3 ] || fail "failed list: $(cat failed.txt)"
grep -qx 'http://img.alicdn.com/imgextra/i1/62002/1.jpg' failed.txt || fail "failed list holds: $(cat failed.txt)"
[ "$(grep -c '^failed: http://img.alicdn.com/' err.txt)" -eq 3 ] || fail "failed addresses on standard error"
[ ! -e out/坏图店/坏图/主图_1.jpg ] || fail "a 404 page was saved as a picture"
[ ! -e out/坏图店/坏图/pic.wmz ] || fail "an album with failures went into its history"
[ -e out/坏图店/好图/pic.wmz ] || fail "a complete album has its history"
grep -q '下载完毕，已保存2张，失败3张' err.txt || fail "end status: $(cat err.txt)"

# Control characters in what a page gives never make a row of their own nor reach the terminal.
run albums http://odd.taobao.com/ --no-render
[ "$(wc -l < out.txt)" -eq 1 ] || fail "a name made rows: $(cat -A out.txt)"
[ "$(awk -F '\t' '{print NF}' out.txt)" -eq 5 ] || fail "a name made fields: $(cat -A out.txt)"
! grep -q $'\x1b' out.txt err.txt || fail "an escape reached the terminal"

# A settings file that cannot be written: status 1, nothing claimed.
mkdir -p unwritable && (cd unwritable && mkdir soft.dat.tmp soft.dat 2>/dev/null || true)
set +e
(cd unwritable && "$cli" settings threads=4 > ../settings.out 2> ../settings.err)
status=$?
set -e
[ "$status" -eq 1 ] || fail "unsaved settings: status $status: $(cat settings.err)"
grep -q '^message: 无法保存设置文件' settings.err || fail "unsaved settings message: $(cat settings.err)"
! grep -q 'threads=4' settings.out || fail "unsaved settings printed as set"

# Ctrl-C: a stop as the button's, the summary, status 130.
set +e
"$cli" download http://slow.taobao.com/ --save-path slow --no-render > /dev/null 2> stop.err &
pid=$!
for _ in $(seq 100); do grep -q '正在下载' stop.err 2>/dev/null && break; sleep 0.1; done
kill -INT $pid
wait $pid
status=$?
set -e
[ "$status" -eq 130 ] || fail "Ctrl-C: status $status: $(cat stop.err)"
grep -q '^stopped: albums ' stop.err || fail "Ctrl-C: no summary of a stop: $(cat stop.err)"
grep -q '下载已终止，已保存' stop.err || fail "Ctrl-C: the stop not said: $(cat stop.err)"
# A damaged soft.dat is kept aside and said once; the defaults take its place. One that is a FIFO is
# refused at once (no hang) and left as it is.
"$cli" settings threads=9 > /dev/null
head -c 1000 soft.dat > soft.part && mv soft.part soft.dat
"$cli" settings > damaged.out 2> damaged.err || fail "damaged soft.dat: $(cat damaged.err)"
grep -q '^message: 设置文件已损坏，已改用默认设置。原文件已保存为：.*soft.dat.bad-' damaged.err || fail "damage not said: $(cat damaged.err)"
grep -qx 'threads=5' damaged.out || fail "not the defaults: $(cat damaged.out)"
[ "$(stat -c %s soft.dat.bad-*)" -eq 1000 ] || fail "the damaged file not kept as it was"
[ "$(stat -c %s soft.dat)" -eq 19808 ] && [ "$(stat -c %a soft.dat)" = 600 ] || fail "defaults not saved privately"
"$cli" settings > again.out 2> again.err
! grep -q '^message:' again.err || fail "said twice: $(cat again.err)"
mv soft.dat soft.keep && mkfifo soft.dat
timeout 20 "$cli" settings > fifo.out 2> fifo.err || fail "FIFO soft.dat: $(cat fifo.err)"
grep -q '^message: 设置文件不是普通文件' fifo.err || fail "FIFO not said: $(cat fifo.err)"
[ -p soft.dat ] || fail "the FIFO was replaced"
rm soft.dat && mv soft.keep soft.dat
echo "cli outcomes: all checks passed"
