# Sourced by the install and package checks: how a check fails, passes and
# runs a command whose output is shown only when it fails.
fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }
# Runs a command with its output in a log, shown when it fails.
quiet() {
  local log=$1 status=0
  shift
  "$@" >"$log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    cat "$log" >&2
    fail "$* (exit status $status)"
  fi
}
