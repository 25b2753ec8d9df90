#!/usr/bin/env bash
# A whole shop (100 albums, each 6 main pictures and 2 description pictures of 120 KiB, list pages of
# 20) served by market-sim behind link-sim, our wide-area link simulator (a round trip and one shared
# rate): the whole `vantrel-cli download` with 15 threads, description pages included, beside a
# pipeline of curl commands that already knows every address (the list pages one by one, then curl
# --parallel --parallel-max 15 over the item and description pages, then over the pictures), and the
# link's floor (the pictures' bytes ÷ the rate). Three links: 30 ms / 200 Mbit/s, 2 ms / 2000 Mbit/s,
# and 30 ms / 200 Mbit/s with every page held 150 ms at the site before its first byte. For each
# link: medians of ROUNDS rounds in one run, vantrel-cli's peak memory and the connections it opened.
#   bench/shop_bench.sh [ROUNDS]          LINKS="30 200 0;2 2000 0" bench/shop_bench.sh: those links only
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
albums=100 pictures=6 description_pictures=2 kib=120 page_size=20 threads=15
source bench/market_env.sh
cmake --build "$bin" -j2 --target link-sim > /dev/null
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config # the settings below are the benchmark's own
mkdir -p "$XDG_CONFIG_HOME"
linksim=$bin/bench/link-sim
cli=${VANTREL_CLI:-$cli} # another build of vantrel-cli, to compare

ratio() { python3 -c "import sys; print(f'{float(sys.argv[1]) / float(sys.argv[2]):.2f}')" "$1" "$2"; }

# The shop, its pages held DELAY ms at the site.
catalogue() { # DELAY
  python3 - "$albums" "$pictures" "$description_pictures" "$kib" "$page_size" "$1" <<'PY'
import json, sys
albums, pictures, description_pictures, kib, page_size, delay = map(int, sys.argv[1:])
items = [{"id": str(70001 + n), "name": f"album {n + 1}", "pictures": pictures,
          "descriptionPictures": description_pictures, "pictureKB": kib} for n in range(albums)]
print(json.dumps({"pageDelayMs": delay,
                  "shops": [{"kind": "taobao", "host": "shop.taobao.com", "nick": "shop", "pageSize": page_size,
                             "items": items}]}))
PY
}

# The addresses the curl pipeline is given.
for n in $(seq $(( (albums + page_size - 1) / page_size ))); do
  echo "http://shop.taobao.com/?search=y&viewType=grid&pageNum=$n"
done > lists.lst
: > items.lst
: > pictures.lst
for n in $(seq "$albums"); do
  id=$((70000 + n))
  echo "http://item.taobao.com/item.htm?id=$id" >> items.lst
  echo "http://dsc.taobaocdn.com/i1/$id/desc.js" >> items.lst
  for p in $(seq "$pictures"); do echo "http://img.alicdn.com/imgextra/i1/$id/$p.jpg" >> pictures.lst; done
  for p in $(seq "$description_pictures"); do echo "http://img.alicdn.com/imgextra/i1/$id/d$p.jpg" >> pictures.lst; done
done
curl_pipeline() {
  local proxy=$1
  while read -r list; do curl -s -x "$proxy" "$list" -o /dev/null; done < lists.lst
  curl -s -x "$proxy" --parallel --parallel-max "$threads" $(sed 's/.*/-o \/dev\/null &/' items.lst)
  (cd curl && curl -s -x "$proxy" --parallel --parallel-max "$threads" $(sed 's/.*/-O &/' ../pictures.lst))
}

"$cli" settings threads=$threads timeout=30 thunder-list-only=0 fix-order=0 fix-format=0 open-folder=0 \
  skip-downloaded=0 main-pictures-only=0 description-pictures-only=0 sku-pictures=0 main-video=0 \
  kind-folders=0 render-pages=0 > /dev/null

stop_link() { if [ -n "${link:-}" ]; then kill "$link" 2> /dev/null || true; wait "$link" 2> /dev/null || true; fi; link=; }
trap 'stop_link; stop_market; rm -rf "$work"' EXIT

printf '| link | vantrel-cli | curl pipeline | link floor | vantrel / curl | vantrel / floor | vantrel peak memory | vantrel connections |\n'
printf '|---|---|---|---|---|---|---|---|\n'
# LINKS="RTT MBIT DELAY;…" measures other links.
IFS=';' read -r -a links <<< "${LINKS:-30 200 0;2 2000 0;30 200 150}"
for setting in "${links[@]}"; do
  read -r rtt mbit delay <<< "$setting"
  stop_market
  catalogue "$delay" > catalogue.json
  start_market catalogue.json
  market_port=${http_proxy##*:}
  : > connections.log
  "$linksim" "$market_port" "$rtt" "$mbit" "$work/connections.log" > link.address &
  link=$!
  for _ in $(seq 100); do [ -s link.address ] && break; sleep 0.05; done
  proxy=$(head -n 1 link.address)
  v=() c=() peak=0 conns=0
  for _ in $(seq "$rounds"); do
    rm -rf out curl && mkdir -p curl
    : > connections.log
    read -r s kb < <(http_proxy=$proxy measure "$cli" download http://shop.taobao.com/ --save-path "$work/out" --quiet)
    v+=("$s"); peak=$(( kb > peak ? kb : peak )); conns=$(wc -l < connections.log)
    got=$(find out -name '*.jpg' | wc -l)
    want=$(wc -l < pictures.lst)
    [ "$got" -eq "$want" ] || echo "warning: vantrel-cli wrote $got of $want pictures" >&2
    read -r s _ < <(measure bash -c "$(declare -f curl_pipeline); threads=$threads; curl_pipeline $proxy")
    c+=("$s")
  done
  stop_link
  floor=$(python3 -c "print(f'{$(wc -l < pictures.lst) * $kib * 1024 * 8 / ($mbit * 1e6):.2f}')")
  mv=$(median "${v[@]}") mc=$(median "${c[@]}")
  at_site=; [ "$delay" -eq 0 ] || at_site=", pages $delay ms at the site"
  printf '| %s ms, %s Mbit/s%s | %s s | %s s | %s s | %s | %s | %s MiB | %s |\n' "$rtt" "$mbit" "$at_site" "$mv" "$mc" "$floor" \
    "$(ratio "$mv" "$mc")" "$(ratio "$mv" "$floor")" "$((peak / 1024))" "$conns"
done
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs); work folder on $(df --output=fstype "$work" | tail -1); $rounds rounds each;" \
  "$albums albums × ($pictures + $description_pictures description) pictures × $kib KiB, list pages of $page_size, $threads threads"
