# Sourced by the benchmarks: builds the release programs, makes a work folder, starts market-sim on
# the catalogue given and points http_proxy at it. Sets bin, work, cli; stops everything on exit.
#   start_market CATALOGUE.json
#   measure COMMAND...     wall time (s) and peak memory (KiB) of the command
#   median NUMBER...
bash scripts/install-deps.sh
cmake --preset release > /dev/null
cmake --build --preset release -j2 --target vantrel-cli market-sim > /dev/null
bin=$PWD/build/release
cli=$bin/src/cli/vantrel-cli
# The work folder is on tmpfs where there is one (BENCH_TMPDIR to choose): on an ext4 without a
# journal every new file's inode is searched past those deleted in the last minutes, and the rounds
# delete thousands; that cost, the disk's and not the link's, fell more on the program that makes
# more files (album folders, history files).
bench_tmp=${BENCH_TMPDIR:-/dev/shm}
[ -d "$bench_tmp" ] && [ -w "$bench_tmp" ] || bench_tmp=${TMPDIR:-/tmp}
work=$(mktemp -d -p "$bench_tmp")
# Never "kill 0": that would stop this whole process group.
stop_market() { if [ -n "${sim:-}" ]; then kill "$sim" 2> /dev/null || true; fi; sim=; }
trap 'stop_market; rm -rf "$work"' EXIT
cd "$work"

start_market() {
  "$bin/tools/market-sim/market-sim" "$1" > sim.address 2> /dev/null &
  sim=$!
  for _ in $(seq 100); do [ -s sim.address ] && break; sleep 0.05; done
  export http_proxy
  http_proxy=$(head -n 1 sim.address)
}

# Peak memory (KiB) and wall time of one command, measured by its parent.
measure() {
  python3 - "$@" <<'PY'
import resource, subprocess, sys, time
start = time.monotonic()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print(f"{time.monotonic() - start:.4f} {resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss}")
PY
}
median() { python3 -c 'import statistics,sys; print(f"{statistics.median(float(x) for x in sys.argv[1:]):.3f}")' "$@"; }
