#!/usr/bin/env bash
# vantrel-cli against market-sim's pages of 2018 to now: 2020-style Taobao and Tmall items, a 1688
# offer of today, and a shop whose list and item pages are built by script (read with --render).
set -euo pipefail
cli=$1 sim=$2 catalogue=$3 work=$4
rm -rf "$work" && mkdir -p "$work" && cd "$work"
"$sim" "$catalogue" > sim.address 2> sim.log &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s sim.address ] && break; sleep 0.05; done
for _ in $(seq 100); do [ "$(wc -l < sim.address)" -ge 2 ] && break; sleep 0.05; done
export http_proxy https_proxy no_proxy= SSL_CERT_FILE
http_proxy=$(head -n 1 sim.address)
https_proxy=$http_proxy
SSL_CERT_FILE=$(sed -n 2p sim.address) # market-sim's https side

fail() { echo "FAIL: $*"; exit 1; }
files() { (cd "$1" && ls | sort | tr '\n' ' '); }

"$cli" download http://later.taobao.com/ --save-path out > /dev/null 2> taobao.err || fail "taobao: $(cat taobao.err)"
[ "$(files out/新店/首页/条带)" = "pic.wmz 主图_1.jpg 主图_2.jpg 主图_3.jpg 描述_1.jpg " ] || fail "strip album: $(files out/新店/首页/条带)"
[ "$(files out/新店/首页/无条带)" = "pic.wmz 主图_1.jpg 主图_2.jpg 描述_1.jpg " ] || fail "auctionImages album: $(files out/新店/首页/无条带)"

"$cli" download http://later.tmall.com/ --save-path out > /dev/null 2> tmall.err || fail "tmall: $(cat tmall.err)"
[ "$(files out/新旗舰店/首页/天猫新款)" = "pic.wmz 主图_1.jpg 主图_2.jpg 主图_3.jpg 描述_1.jpg " ] || fail "tmall album"

# Today's offer: one album named by its subject in its company's folder; its https pictures.
"$cli" download http://detail.1688.com/offer/93001.html --save-path out > /dev/null 2> offer.err || fail "offer: $(cat offer.err)"
offer="out/山东万特尔有限公司/今日新款 批发"
[ "$(files "$offer")" = "pic.wmz 主图_1.jpg 主图_2.jpg 主图_3.jpg 主图_4.jpg " ] || fail "offer album: $(find out -path '*山东*')"
[ "$(head -c 3 "$offer/主图_1.jpg" | od -An -tx1 | tr -d ' \n')" = "ffd8ff" ] || fail "offer picture is no JPEG"

# Built by script: nothing without the browser engine, every picture with it.
"$cli" albums http://script.taobao.com/ --no-render > plain.txt 2> plain.err && fail "a plain read of a script-built list must find nothing"
"$cli" download http://script.taobao.com/ --save-path out --render > /dev/null 2> render.err || fail "render: $(cat render.err)"
[ "$(files out/脚本店/首页/脚本宝贝1)" = "pic.wmz 主图_1.jpg 主图_2.jpg 主图_3.jpg " ] || fail "script album 1: $(files out/脚本店/首页/脚本宝贝1)"
[ "$(files out/脚本店/首页/脚本宝贝2)" = "pic.wmz 主图_1.jpg 主图_2.jpg " ] || fail "script album 2"

# The engine says nothing on the terminal: with --quiet, standard error stays empty and standard
# output holds the album lines alone; it presents itself as its Chrome, in Chinese.
"$cli" albums http://script.taobao.com/ --render --quiet > quiet.out 2> quiet.err || fail "quiet render: $(cat quiet.err)"
[ ! -s quiet.err ] || fail "the engine spoke on the terminal: $(head -5 quiet.err)"
[ "$(cut -f 2 quiet.out | tr '\n' ' ')" = "脚本宝贝1 脚本宝贝2 " ] || fail "quiet albums: $(cat quiet.out)"
grep -q 'agent: .*Chrome/.* | zh-CN,zh;q=0.9$' sim.log || fail "no browser agent: $(grep agent: sim.log)"
grep 'agent: ' sim.log | grep -q QtWebEngine && fail "the engine's own token went out: $(grep agent: sim.log)"
if grep -E 'WebEngine|GL Type|graphics backend|Sandboxing|XDG_RUNTIME' render.err; then fail "the engine spoke on the terminal"; fi

# The lists of 2018 to now, page after page (one item a page here).
names() { cut -f 2 | tr '\n' ' '; }
[ "$("$cli" albums 'http://s.taobao.com/search?q=条' --no-render 2> search.err | names)" = "条带 无条带 " ] || fail "taobao search: $(cat search.err)"
[ "$("$cli" albums 'http://list.tmall.com/search_product.htm?q=%CC%EC%C3%A8' --no-render 2> tmall.err | names)" = "天猫新款 " ] || fail "tmall search"
offers=$("$cli" albums 'http://p4psearch.1688.com/page.html?keywords=%E6%89%B9%E5%8F%91' --no-render 2> offers.err)
[ "$(cut -f 2,3 <<< "$offers")" = $'今日新款 批发\thttp://detail.1688.com/offer/93001.html' ] || fail "1688 search: $offers"

# A shop list built by script: a plain read finds nothing, and the engine is started for it unasked.
"$cli" albums 'http://today.taobao.com/category.htm?search=y' > today.txt 2> today.err || fail "script shop: $(cat today.err)"
[ "$(names < today.txt)" = "今日一 今日二 今日三 " ] || fail "script shop albums: $(cat today.txt)"
grep -q '正在用浏览器引擎读取' today.err || fail "no word of the engine: $(cat today.err)"

# Several addresses from a file: a share text's short link and a shop, each album in its own folder.
printf '%s\n' '【淘宝】限时特惠 http://m.tb.cn/h.91001 「条带」 点击链接直接打开' 'http://later.tmall.com/' > addresses.txt
"$cli" download -i addresses.txt --save-path multi --no-render > /dev/null 2> multi.err || fail "several: $(cat multi.err)"
[ "$(files multi/新店/条带)" = "pic.wmz 主图_1.jpg 主图_2.jpg 主图_3.jpg 描述_1.jpg " ] || fail "short link album: $(find multi)"
[ "$(files multi/新旗舰店/首页/天猫新款)" = "pic.wmz 主图_1.jpg 主图_2.jpg 主图_3.jpg 描述_1.jpg " ] || fail "shop album: $(find multi)"
# Over https (market-sim's https side, its certificate trusted): an address without its scheme is read
# as https, and a share text's https short link leads to its item.
"$cli" albums 'later.tmall.com/' > https.txt 2> https.err || fail "https shop: $(cat https.err)"
[ "$(cut -f 2 https.txt | tr '\n' ' ')" = "天猫新款 " ] || fail "https shop albums: $(cat https.txt)"
printf '%s\n' '【淘宝】限时特惠 https://m.tb.cn/h.91001 「条带」 点击链接直接打开' > https-share.txt
"$cli" download -i https-share.txt --save-path https-share --no-render > /dev/null 2> https-share.err ||
  fail "https short link: $(cat https-share.err)"
[ "$(files https-share/新店/条带)" = "pic.wmz 主图_1.jpg 主图_2.jpg 主图_3.jpg 描述_1.jpg " ] || fail "https short link album: $(find https-share)"
# A list built by script over https, through the browser engine: the engine trusts market-sim's
# authority from the NSS database of a HOME of its own, as a browser trusts a local authority.
nss_home=$work/nss-home
mkdir -p "$nss_home/.pki/nssdb"
certutil -N --empty-password -d "sql:$nss_home/.pki/nssdb"
certutil -A -n market-sim -t "C,," -i "$SSL_CERT_FILE" -d "sql:$nss_home/.pki/nssdb"
HOME=$nss_home "$cli" albums 'https://today.taobao.com/category.htm?search=y' > today-https.txt 2> today-https.err ||
  fail "https script shop: $(cat today-https.err)"
[ "$(names < today-https.txt)" = "今日一 今日二 今日三 " ] || fail "https script shop albums: $(cat today-https.txt)"
grep -q '正在用浏览器引擎读取' today-https.err || fail "https: no word of the engine: $(cat today-https.err)"
# Without the certificate trusted, the same address is refused as https and the certificate named.
set +e
SSL_CERT_FILE=/dev/null "$cli" albums 'later.tmall.com/' > /dev/null 2> untrusted.err
status=$?
set -e
[ "$status" -eq 5 ] || fail "untrusted certificate: status $status: $(cat untrusted.err)"
grep -qF '无法建立安全连接(证书无效)：https://later.tmall.com/' untrusted.err || fail "certificate not named: $(cat untrusted.err)"
echo "cli later pages: all checks passed"
