#!/usr/bin/env bash
# The command line in either language: Chinese with no setting under LANG=C (as always), English with
# language=en or an English locale; the same exit statuses; the names it makes in English; the
# history of an album found whatever the language it was saved in.
set -euo pipefail
source "$(dirname "$0")/market_sim.sh"
cli=$1 sim=$2 catalogue=$3 work=$4
start_in_work_folder "$work" "$sim" "$catalogue"
files() { (cd "$1" && ls | sort | tr '\n' '|'); }
item=http://item.taobao.com/item.htm?id=87001
unset LC_ALL LC_MESSAGES LANGUAGE

# No setting, LANG=C: Chinese, as always.
export LANG=C
status=0; "$cli" settings wait=99 > /dev/null 2> zh.err || status=$?
[ "$status" -eq 2 ] && grep -q '参数错误 wait' zh.err || fail "C: $status $(cat zh.err)"
"$cli" settings | grep -qx 'language=auto' || fail "language not shown"
"$cli" settings sku-pictures=1 main-video=1 kind-folders=1 skip-downloaded=1 > /dev/null
"$cli" download "$item" --save-path zh --no-render > /dev/null 2> zh-download.err || fail "zh: $(cat zh-download.err)"
[ "$(files zh/种类店/今日宝贝)" = "SKU|pic.wmz|主图|视频|详情|" ] || fail "zh folders: $(files zh/种类店/今日宝贝)"

# An English locale with no setting: English. A Chinese one: Chinese.
status=0; LANG=de_DE.UTF-8 "$cli" settings wait=99 > /dev/null 2> de.err || status=$?
[ "$status" -eq 2 ] && grep -q 'Invalid value for wait' de.err || fail "de_DE: $status $(cat de.err)"
status=0; LANG=zh_TW.UTF-8 "$cli" settings wait=99 > /dev/null 2> tw.err || status=$?
[ "$status" -eq 2 ] && grep -q '参数错误 wait' tw.err || fail "zh_TW: $status $(cat tw.err)"

# language=en whatever the locale.
status=0; "$cli" settings language=fr > /dev/null 2> bad.err || status=$?
[ "$status" -eq 2 ] || fail "language=fr accepted"
"$cli" settings language=en | grep -qx 'language=en' || fail "language=en not kept"
status=0; "$cli" settings wait=99 > /dev/null 2> en.err || status=$?
[ "$status" -eq 2 ] && grep -q 'Invalid value for wait' en.err || fail "en: $status $(cat en.err)"
if LC_ALL=C.UTF-8 grep -qP '\p{Han}' en.err; then fail "Chinese in English: $(cat en.err)"; fi

# The names it makes in English; the options keep the page's texts.
"$cli" settings skip-downloaded=0 > /dev/null
"$cli" download "$item" --save-path en --no-render > /dev/null 2> en-download.err || fail "en: $(cat en-download.err)"
album=en/种类店/今日宝贝
[ "$(files "$album")" = "description|main|pic.wmz|sku|video|" ] || fail "en folders: $(files "$album")"
[ "$(files "$album/main")" = "main_1.jpg|main_2.jpg|main_3.jpg|" ] || fail "en main: $(files "$album/main")"
[ "$(files "$album/description")" = "description_1.jpg|" ] || fail "en description: $(files "$album/description")"
[ "$(files "$album/video")" = "main-video.mp4|" ] || fail "en video: $(files "$album/video")"
[ "$(files "$album/sku")" = "颜色分类_天空蓝.jpg|颜色分类_日落黄 现批次均有挂扣.jpg|" ] || fail "en sku: $(files "$album/sku")"

# The album saved in Chinese is known in English: nothing is fetched again.
"$cli" settings skip-downloaded=1 > /dev/null
"$cli" download "$item" --save-path zh --no-render > /dev/null 2> again.err || fail "again: $(cat again.err)"
grep -q 'pictures 0 found' again.err || fail "the Chinese history not found: $(grep done: again.err)"

# The same exit status for a shop with nothing in it, in both languages, said in each.
for language in en zh; do
  "$cli" settings language=$language > /dev/null
  status=0; "$cli" albums http://shop-nowhere.taobao.com/ --no-render > /dev/null 2> empty-$language.err || status=$?
  [ "$status" -eq 1 ] || fail "nothing found in $language: $status $(cat empty-$language.err)"
done
grep -q 'No items were found' empty-en.err || fail "en: $(cat empty-en.err)"
grep -q '没有获取到任何宝贝' empty-zh.err || fail "zh: $(cat empty-zh.err)"
echo "cli language: all checks passed"
