# Shared by the benchmark scripts: arithmetic and the best of three timed runs.

calc() { awk "BEGIN { print $1 }"; }

# Runs the command three times and prints the shortest time, in seconds.
best_time() {
  local best=""
  for _ in 1 2 3; do
    local start end t
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    t=$(calc "$end - $start")
    if [ -z "$best" ] || [ "$(calc "($t < $best)")" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

# Runs the command once and prints its time in seconds.
time_once() {
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  calc "$end - $start"
}

# The median of the numbers given as arguments.
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
