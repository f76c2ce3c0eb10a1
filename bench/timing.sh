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
