#!/usr/bin/env bash
# vantrel-cli with the browser engine on the search of 2026 (a shell whose script asks the search
# service: page 1 by JSONP, page 2 by XHR; paid entries through the advertising redirect; cards that
# are no goods; a recommendation module beside the results) and on a script-built shop's home.
set -euo pipefail
source "$(dirname "$0")/market_sim.sh"
cli=$1 sim=$2 catalogue=$3 work=$4
start_in_work_folder "$work" "$sim" "$catalogue"

# Every good in the answers' order, the paid ones at their item's page, over both pages; nothing of
# the recommendation module; on the terminal nothing from the engine.
"$cli" albums 'http://s.taobao.com/search?q=春装' --render > search.txt 2> search.err || fail "search: $(cat search.err)"
expected=$'春装 外套 一\thttp://item.taobao.com/item.htm?id=97101&ns=1&abbucket=6&xxc=taobaoSearch&mi_id=097101\t120
春装 外套 二\thttps://item.taobao.com/item.htm?id=97102\t12000
春装 外套 三\thttp://item.taobao.com/item.htm?id=97103&ns=1&abbucket=6&xxc=taobaoSearch&mi_id=097103\t45
春装 风衣 四\thttp://detail.tmall.com/item.htm?id=97104&ns=1&abbucket=6&xxc=taobaoSearch&mi_id=097104\t230
春装 风衣 五\thttps://item.taobao.com/item.htm?id=97105\t400'
[ "$(cut -f 2,3,5 search.txt)" = "$expected" ] || fail "search albums: $(cat search.txt)"
if grep -E 'WebEngine|GL Type|graphics backend|Sandboxing' search.err; then fail "the engine spoke on the terminal"; fi

# A shop built by script, from its home address: all seven albums over three pages.
"$cli" albums http://today.taobao.com/ > home.txt 2> home.err || fail "shop home: $(cat home.err)"
[ "$(cut -f 2 home.txt | tr '\n' ' ')" = "今日一 今日二 今日三 今日四 今日五 今日六 今日七 " ] || fail "shop home albums: $(cat home.txt)"
# The search of 2023 (cards drawn by script, a recommendation module beside them, 3 a page): the
# module gives no album, not even on a page past the last; the Tmall rows keep their sales.
cat > search2023.json <<'JSON'
{"searchEra":"2023","searchPageSize":3,"shops":[
 {"kind":"taobao","host":"a.taobao.com","nick":"甲店","items":[{"id":97001,"name":"春装 外套 一","sales":"120人付款"},{"id":97002,"name":"春装 外套 二","sales":"1.2万+人付款"}]},
 {"kind":"tmall","host":"b.tmall.com","nick":"乙旗舰店","items":[{"id":97003,"name":"春装 外套 三","sales":"230"},{"id":97004,"name":"春装 外套 四","sales":"400"}]}]}
JSON
kill "$sim_pid"
start_market_sim "$sim" search2023.json
"$cli" albums 'http://s.taobao.com/search?q=春装' --render > s2023.txt 2> s2023.err || fail "2023 search: $(cat s2023.err)"
[ "$(cut -f 2,5 s2023.txt | tr '\t\n' ': ')" = "春装 外套 一:120 春装 外套 二:12000 春装 外套 三:230 春装 外套 四:400 " ] ||
  fail "2023 search albums: $(cat s2023.txt)"
echo "cli today's search: all checks passed"
