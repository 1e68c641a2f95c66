# Shared by the kill scripts (sourced, not run): they set `cli`, `app`,
# `attempts` and `failures`.

# Reports a failed check of the trial under way.
fail() {
  echo "FAIL (trial $attempts, $1): $2" >&2
  failures=$((failures + 1))
}

# Starts the command, kills it after a random delay within `limit` seconds;
# true when the kill hit a running process.
kill_at_random() {
  local limit=$1
  shift
  local delay
  delay=$(awk -v s="$RANDOM$RANDOM" -v t="$limit" 'BEGIN{srand(s); printf "%.4f", rand() * t}')
  "$cli" --app-dir "$app" "$@" </dev/null >/dev/null 2>&1 &
  local pid=$!
  sleep "$delay"
  local hit=1
  kill -KILL "$pid" 2>/dev/null && hit=0
  wait "$pid" 2>/dev/null
  return $hit
}
