#!/usr/bin/env bash
# Every picture kind of an item through vantrel-cli: main pictures, one picture per option named by
# it, the description, the main video (outside the picture size limits, kept as .mp4), sub-folders by
# kind, and the 2019 offer page whose option blocks are no main pictures.
set -euo pipefail
source "$(dirname "$0")/market_sim.sh"
cli=$1 sim=$2 catalogue=$3 work=$4
start_in_work_folder "$work" "$sim" "$catalogue"
files() { (cd "$1" && ls | sort | tr '\n' '|'); }

item=http://item.taobao.com/item.htm?id=87001
offer=http://detail.1688.com/offer/86001.html

# The options off: as before.
"$cli" download "$item" --save-path off --no-render > /dev/null 2> off.err || fail "off: $(cat off.err)"
[ "$(files off/种类店/今日宝贝)" = "pic.wmz|主图_1.jpg|主图_2.jpg|主图_3.jpg|描述_1.jpg|" ] || fail "off: $(files off/种类店/今日宝贝)"
"$cli" download "$offer" --save-path off --no-render > /dev/null 2> off1688.err || fail "1688 off: $(cat off1688.err)"
[ "$(ls off/万特尔厂/十九年款 | grep -c '^主图_')" -eq 8 ] || fail "2019 offer: $(files off/万特尔厂/十九年款)"

# SKU pictures and the video on, a maximum of 500 KiB that the 5 MiB video is not held to, format fix on.
"$cli" settings sku-pictures=1 main-video=1 max-kb=500 fix-format=1 > /dev/null
"$cli" download "$item" --save-path on --no-render > /dev/null 2> on.err || fail "on: $(cat on.err)"
album=on/种类店/今日宝贝
[ "$(files "$album")" = "pic.wmz|主图_1.jpg|主图_2.jpg|主图_3.jpg|主图视频.mp4|描述_1.jpg|颜色分类_天空蓝.jpg|颜色分类_日落黄 现批次均有挂扣.jpg|" ] ||
  fail "on: $(files "$album")"
[ "$(stat -c %s "$album/主图视频.mp4")" -eq $((5120 * 1024)) ] || fail "video size"
[ "$(head -c 8 "$album/主图视频.mp4" | tail -c 4)" = ftyp ] || fail "video bytes"
[ "$(head -c 3 "$album/颜色分类_天空蓝.jpg" | od -An -tx1 | tr -d ' \n')" = "ffd8ff" ] || fail "option picture bytes"
"$cli" download "$offer" --save-path on --no-render > /dev/null 2> on1688.err || fail "1688 on: $(cat on1688.err)"
[ "$(ls on/万特尔厂/十九年款 | grep -c '^主图_')" -eq 8 ] || fail "2019 offer main: $(files on/万特尔厂/十九年款)"
for colour in 红色 蓝色 白色; do
  [ -f "on/万特尔厂/十九年款/颜色_$colour.jpg" ] || fail "2019 option $colour: $(files on/万特尔厂/十九年款)"
done

# 只下载主图 leaves out the description only; 只下载描述图 leaves out main, SKU and video.
"$cli" settings main-pictures-only=1 > /dev/null
"$cli" download "$item" --save-path main --no-render > /dev/null 2> main.err || fail "main only: $(cat main.err)"
[ "$(files main/种类店/今日宝贝)" = "pic.wmz|主图_1.jpg|主图_2.jpg|主图_3.jpg|主图视频.mp4|颜色分类_天空蓝.jpg|颜色分类_日落黄 现批次均有挂扣.jpg|" ] ||
  fail "main only: $(files main/种类店/今日宝贝)"
"$cli" settings main-pictures-only=0 description-pictures-only=1 > /dev/null
"$cli" download "$item" --save-path desc --no-render > /dev/null 2> desc.err || fail "description only: $(cat desc.err)"
[ "$(files desc/种类店/今日宝贝)" = "pic.wmz|描述_1.jpg|" ] || fail "description only: $(files desc/种类店/今日宝贝)"
# The list file for a download manager lists the options and the video too.
"$cli" settings description-pictures-only=0 thunder-list-only=1 > /dev/null
"$cli" download "$item" --save-path listed --no-render > /dev/null 2> listed.err || fail "list file: $(cat listed.err)"
list=$(find listed -name '*.lst')
[ "$(wc -l < "$list")" -eq 7 ] || fail "list file: $(cat "$list")"
grep -q 'cloud.video.taobao.com' "$list" || fail "no video in the list file"
grep -q '/o1.jpg' "$list" || fail "no option picture in the list file"
"$cli" settings thunder-list-only=0 > /dev/null

# Skip-downloaded per kind: the album was fetched with SKU off before; with SKU on its options come.
"$cli" settings sku-pictures=0 main-video=0 skip-downloaded=1 > /dev/null
"$cli" download "$item" --save-path again --no-render > /dev/null 2> again1.err || fail "again 1"
"$cli" settings sku-pictures=1 > /dev/null
"$cli" download "$item" --save-path again --no-render > /dev/null 2> again2.err || fail "again 2: $(cat again2.err)"
[ -f "again/种类店/今日宝贝/颜色分类_天空蓝.jpg" ] || fail "options after a history: $(files again/种类店/今日宝贝)"
grep -q 'pictures 2 found' again2.err || fail "only the options are new: $(grep done: again2.err)"

# Sub-folders by kind.
"$cli" settings skip-downloaded=0 main-video=1 kind-folders=1 > /dev/null
"$cli" download "$item" --save-path kinds --no-render > /dev/null 2> kinds.err || fail "kinds: $(cat kinds.err)"
album=kinds/种类店/今日宝贝
[ "$(files "$album")" = "SKU|pic.wmz|主图|视频|详情|" ] || fail "kind folders: $(files "$album")"
[ "$(files "$album/SKU")" = "颜色分类_天空蓝.jpg|颜色分类_日落黄 现批次均有挂扣.jpg|" ] || fail "SKU folder"
[ "$(files "$album/视频")" = "主图视频.mp4|" ] || fail "video folder"
[ "$(files "$album/主图")" = "主图_1.jpg|主图_2.jpg|主图_3.jpg|" ] || fail "main folder"
# An item page of 2026 whose originals are HEIC (over https): JPEGs by default, with the video still a
# video; with jpeg-pictures=0 the originals as they came.
export https_proxy=$http_proxy SSL_CERT_FILE
SSL_CERT_FILE=$(sed -n 2p sim.address)
heic=http://item.taobao.com/item.htm?id=87002
"$cli" settings kind-folders=0 fix-format=1 > /dev/null
"$cli" download "$heic" --save-path heic --no-render > /dev/null 2> heic.err || fail "heic: $(cat heic.err)"
album=heic/种类店/二六年款
[ "$(files "$album")" = "pic.wmz|主图_1.jpg|主图_2.jpg|主图_3.jpg|主图视频.mp4|描述_1.jpg|颜色_杏色.jpg|" ] || fail "heic: $(files "$album")"
for f in 主图_1.jpg 颜色_杏色.jpg 描述_1.jpg; do
  [ "$(head -c 3 "$album/$f" | od -An -tx1 | tr -d ' \n')" = "ffd8ff" ] || fail "not a JPEG: $f"
done
"$cli" settings jpeg-pictures=0 fix-format=0 > /dev/null
"$cli" settings | grep -qx 'jpeg-pictures=0' || fail "jpeg-pictures not shown"
"$cli" download "$heic" --save-path kept --no-render > /dev/null 2> kept.err || fail "kept: $(cat kept.err)"
[ "$(files kept/种类店/二六年款)" = "pic.wmz|主图_1.heic|主图_2.heic|主图_3.heic|主图视频.mp4|描述_1.heic|颜色_杏色.heic|" ] ||
  fail "kept: $(files kept/种类店/二六年款)"
[ "$(head -c 12 kept/种类店/二六年款/主图_1.heic | tail -c 8)" = ftypheic ] || fail "the original HEIC"
echo "cli picture kinds: all checks passed"
