# Sourced by the end-to-end scripts: starts market-sim (with an optional catalogue) in the working
# directory, stops it on exit, and points http_proxy at it. Defines fail.
#   start_market_sim MARKET_SIM [CATALOGUE]
#   start_in_work_folder WORK MARKET_SIM [CATALOGUE]   an empty WORK made the working directory first
start_market_sim() {
  "$@" > sim.address 2> sim.log &
  sim_pid=$!
  trap 'kill $sim_pid 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -s sim.address ] && break; sleep 0.05; done
  export http_proxy no_proxy=
  http_proxy=$(head -n 1 sim.address)
}

start_in_work_folder() {
  rm -rf "$1" && mkdir -p "$1" && cd "$1"
  start_market_sim "${@:2}"
}

fail() { echo "FAIL: $*"; exit 1; }
