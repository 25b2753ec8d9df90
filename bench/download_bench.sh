#!/usr/bin/env bash
# Whole downloads of one album (list page, item page and every picture) from nginx on loopback,
# which serves as the proxy origin: vantrel-cli with 15 threads beside curl --parallel
# --parallel-max 15 and aria2c -j 15 fetching the same picture addresses. For each album size:
# median wall time of ROUNDS rounds, peak memory, and connections opened; then the ratios.
#   bench/download_bench.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
# On the disk, as this benchmark always measured (BENCH_TMPDIR=/dev/shm: on tmpfs).
BENCH_TMPDIR=${BENCH_TMPDIR:-${TMPDIR:-/tmp}}
source bench/market_env.sh
cli=${VANTREL_CLI:-$cli} # another build of vantrel-cli, to compare
command -v nginx > /dev/null || sudo_apt=1
if [ -n "${sudo_apt:-}" ]; then
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y --no-install-recommends nginx-light > /dev/null
  else sudo apt-get install -y --no-install-recommends nginx-light > /dev/null; fi
fi
nginx=$(command -v nginx || echo /usr/sbin/nginx)

# The album's pages and pictures, copied from market-sim into nginx's tree by host and path.
make_site() { # PICTURES KIB
  local pictures=$1 kib=$2 root=$work/www
  rm -rf "$root" && mkdir -p "$root"
  cat > catalogue.json <<JSON
{ "shops": [ { "kind": "taobao", "host": "bench.taobao.com", "nick": "bench", "pageSize": 10,
  "items": [ { "id": "9001", "name": "album", "pictures": $pictures, "descriptionPictures": 0, "pictureKB": $kib } ] } ] }
JSON
  stop_market
  start_market catalogue.json
  mkdir -p "$root/www.taobao.com" "$root/bench.taobao.com" "$root/item.taobao.com" "$root/img.alicdn.com/imgextra/i1/9001"
  curl -s -x "$http_proxy" http://www.taobao.com/ -o "$root/www.taobao.com/index.html"
  curl -s -x "$http_proxy" 'http://bench.taobao.com/?search=y&viewType=grid&pageNum=1' -o "$root/bench.taobao.com/index.html"
  curl -s -x "$http_proxy" 'http://item.taobao.com/item.htm?id=9001' -o "$root/item.taobao.com/item.htm"
  : > pictures.lst
  for n in $(seq "$pictures"); do echo "http://img.alicdn.com/imgextra/i1/9001/$n.jpg" >> pictures.lst; done
  (cd "$root/img.alicdn.com/imgextra/i1/9001" && curl -s --no-progress-meter -x "$http_proxy" --parallel --parallel-max 15 \
      $(sed 's/.*/-O &/' "$work/pictures.lst"))
  stop_market
}

start_nginx() {
  chmod a+rx "$work" # nginx's workers run as another user when started by root
  mkdir -p "$work/nginx"
  cat > "$work/nginx/nginx.conf" <<CONF
worker_processes 2;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  include /etc/nginx/mime.types;
  log_format bench '\$connection';
  access_log $work/nginx/access.log bench;
  charset GBK;
  keepalive_requests 100000;
  sendfile on;
  server { listen 127.0.0.1:$port; root $work/www/\$host; location / { try_files \$uri \$uri/index.html =404; } }
}
CONF
  "$nginx" -p "$work/nginx" -c "$work/nginx/nginx.conf"
}

connections() { sort -u "$work/nginx/access.log" | wc -l; }
reset_log() { : > "$work/nginx/access.log"; kill -USR1 "$(cat "$work/nginx/nginx.pid")"; sleep 0.1; }

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
start_nginx
stop_nginx() { if [ -s "$work/nginx/nginx.pid" ]; then kill "$(cat "$work/nginx/nginx.pid")" 2> /dev/null || true; fi; }
trap 'stop_nginx; stop_market; rm -rf "$work"' EXIT
"$cli" settings threads=15 timeout=30 thunder-list-only=0 fix-order=0 fix-format=0 open-folder=0 skip-downloaded=0 \
  main-pictures-only=1 > /dev/null # the album has no description; nginx serves none

printf '| album | vantrel-cli | curl --parallel | aria2c | vantrel / curl | vantrel peak memory | vantrel connections |\n'
printf '|---|---|---|---|---|---|---|\n'
for album in "300 150" "1000 20" "1 150"; do
  read -r pictures kib <<< "$album"
  make_site "$pictures" "$kib"
  export http_proxy=http://127.0.0.1:$port
  v=() c=() a=() peak=0 conns=0
  for _ in $(seq "$rounds"); do
    rm -rf "$work/out" "$work/curl" "$work/aria" && mkdir -p "$work/curl"
    reset_log
    # Silent, as curl -s and aria2c -q are.
    read -r s kb < <(measure "$cli" download http://bench.taobao.com/ --save-path "$work/out" --quiet)
    v+=("$s"); peak=$(( kb > peak ? kb : peak )); conns=$(connections)
    read -r s _ < <(cd "$work/curl" && measure curl -s -x "$http_proxy" --parallel --parallel-max 15 $(sed 's/.*/-O &/' "$work/pictures.lst"))
    c+=("$s")
    read -r s _ < <(measure aria2c -q -j 15 -x 1 --all-proxy="$http_proxy" --allow-overwrite=true -d "$work/aria" -i "$work/pictures.lst")
    a+=("$s")
  done
  got=$(find "$work/out" -name '*.jpg' | wc -l)
  [ "$got" -eq "$pictures" ] || echo "warning: vantrel-cli wrote $got of $pictures pictures" >&2
  mv=$(median "${v[@]}") mc=$(median "${c[@]}") ma=$(median "${a[@]}")
  printf '| %s × %s KiB | %s s | %s s | %s s | %s | %s MiB | %s |\n' "$pictures" "$kib" "$mv" "$mc" "$ma" \
    "$(python3 -c "print(f'{$mv / $mc:.2f}')")" "$((peak / 1024))" "$conns"
done
echo "machine: $(nproc) cores, work folder on $(df --output=fstype "$work" | tail -1), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs); $rounds rounds each"
