# Shared by the benchmarks: arithmetic, timed runs and peak memory.

calc() { awk "BEGIN { print $1 }"; }

# Runs the command once and prints the time it took, in seconds.
run_time() {
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  calc "$end - $start"
}

# Runs the command three times and prints the shortest time, in seconds.
best_time() {
  local best="" t
  for _ in 1 2 3; do
    t=$(run_time "$@")
    if [ -z "$best" ] || [ "$(calc "($t < $best)")" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

# The median of the numbers given as arguments.
median() {
  printf '%s\n' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Runs the two commands, given as the names of shell functions, one after the other RUNS
# times, and prints the median of the ratios time(first) / time(second) of each pair, then
# the median times of each, in seconds: pairs run back to back see the same state of the
# machine, which a best-of comparison of separate series does not.
median_pair_ratio() {
  local runs=$1 first=$2 second=$3 ratios=() times1=() times2=() t1 t2
  for _ in $(seq "$runs"); do
    t1=$(run_time "$first")
    t2=$(run_time "$second")
    ratios+=("$(calc "$t1 / $t2")")
    times1+=("$t1")
    times2+=("$t2")
  done
  echo "$(median "${ratios[@]}") $(median "${times1[@]}") $(median "${times2[@]}")"
}

# Peak resident set of one run of the command, in KiB; its standard output goes to the
# file given first. GNU time (package "time", see tools/setup.sh) measures it.
peak_kib() {
  local out=$1
  shift
  /usr/bin/time -f %M "$@" 2>&1 > "$out" | tail -n 1
}

# The start of the benchmarks on generated Arabic text: sets qfm (the first argument, or
# the native tree's), rounds (the second, or 5), generate and description, and checks
# that the programs are built. The first argument names the benchmark in messages.
arabic_bench_setup() {
  local name=$1 program
  qfm=${2:-$root/build/native/cli/qfm}
  rounds=${3:-5}
  generate=$root/build/native/bench/generate_arabic_text
  description=$root/samples/arabic.qfm
  for program in "$qfm" "$generate"; do
    [ -x "$program" ] || { echo "$name: $program not built; run 'make native'" >&2; exit 2; }
  done
}
