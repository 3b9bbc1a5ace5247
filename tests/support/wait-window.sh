# Sourced by the test scripts that start a program and wait for its window.
# wait_window PATTERN PID TRIES prints the id of the first window whose name
# matches PATTERN (an xdotool regular expression), looking every 0.1 s while
# process PID lives, TRIES times at most; nothing when no such window came.
wait_window() {
  local pattern=$1 pid=$2 tries=$3 win=""
  for _ in $(seq 1 "$tries"); do
    win=$(xdotool search --name "$pattern" 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$win"
}

# grab_window WIN FILE stores what window WIN shows in FILE. The tests'
# windows open at the same place on one display with no window manager, and
# a window under another shows that one's pixels: it is raised first.
grab_window() {
  xdotool windowraise "$1" 2>/dev/null || true
  import -window "$1" "$2"
}

# grab_until WIN FILE TRIES CHECK...: grabs WIN into FILE every 0.2 s until
# the command CHECK... succeeds after a grab, TRIES times at most; false when
# it never did. Another test's window may come up over it between the raise
# and the grab, and a program may not have drawn yet.
grab_until() {
  local win=$1 file=$2 tries=$3
  shift 3
  for _ in $(seq 1 "$tries"); do
    grab_window "$win" "$file" 2>/dev/null || true
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

# close_window WMCLOSE WIN PID TRIES closes window WIN as a window manager
# does (WMCLOSE) and waits for process PID to end, every 0.1 s, TRIES times at
# most; when it has not ended by then, kills it and is false. The caller
# waits for its exit status.
close_window() {
  local wmclose=$1 win=$2 pid=$3 tries=$4
  "$wmclose" "$win"
  for _ in $(seq 1 "$tries"); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null || return 0
  kill "$pid"
  return 1
}
