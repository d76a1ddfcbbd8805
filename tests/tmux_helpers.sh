# Helpers for the tests that drive the program in a real terminal through tmux. The sourcing
# script sets test_name and session before it calls them. The suite runs tests side by side on a
# busy machine, so every wait is generous.

screen() { tmux capture-pane -p -t "$session"; }

# The environment of the program in the pane: a UTF-8 locale, and a home and a state folder in
# the test's own folder, so that no command history is written to the user's.
pane_env() { echo "LANG=C.UTF-8 HOME=$work XDG_STATE_HOME=$work/state"; }

# Where the cursor stands, as "column,row" counted from 0.
cursor() { tmux display -p -t "$session" '#{cursor_x},#{cursor_y}'; }

fail() {
  echo "$test_name: $1" >&2
  screen >&2 2>/dev/null || true
  exit 1
}

# Runs the command (evaluated in the caller's scope) until it succeeds (status 0), or gives up after the given seconds (status 1).
poll() {
  for _ in $(seq $(($2 * 10))); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Runs the command until it succeeds, or fails after the given seconds (thirty unless told).
wait_until() {
  poll "$1" "${2:-30}" || fail "never: $1"
}

# Waits until the screen shows the text (a fixed string).
wait_for() {
  local text=$1
  poll 'screen | grep -qF -- "$text"' 30 || fail "the screen never showed: $text"
}

# Waits until screen row $1 (from 1) reads exactly $2 (trailing blanks aside).
wait_row() {
  local row=$1 text=$2
  poll '[ "$(screen | sed -n "${row}p" | sed "s/ *\$//")" = "$text" ]' 30 ||
    fail "row $row never read: $text"
}

# Fails when the screen shows the text.
absent() {
  if screen | grep -qF -- "$1"; then fail "the screen still shows: $1"; fi
}

# Types a line and Enter.
type_line() {
  tmux send-keys -t "$session" -l "$1"
  tmux send-keys -t "$session" Enter
}

# Presses one key and gives the program a moment to act on it.
key() {
  tmux send-keys -t "$session" "$1"
  sleep 0.2
}
