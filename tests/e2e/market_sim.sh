# Sourced by the end-to-end scripts: starts market-sim (with an optional catalogue) in the working
# directory, stops it on exit, and points http_proxy at it. Defines fail.
#   start_market_sim MARKET_SIM [CATALOGUE]
start_market_sim() {
  "$@" > sim.address 2> sim.log &
  sim_pid=$!
  trap 'kill $sim_pid 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -s sim.address ] && break; sleep 0.05; done
  export http_proxy no_proxy=
  http_proxy=$(head -n 1 sim.address)
}

fail() { echo "FAIL: $*"; exit 1; }
