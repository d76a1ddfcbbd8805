# Helpers for the tests that drive the program in a real terminal through tmux. The sourcing
# script sets test_name, session (the tmux session's name), work (the test's folder) and korvel
# (the program) before it calls them. The suite runs tests side by side on a busy machine, so
# nothing waits a fixed time: every step waits for what the screen must show, generously, and
# fails with what it waited for.

screen() { tmux capture-pane -p -t "$session"; }

# The environment of the program in the pane: a UTF-8 locale, and a home and a state folder in
# the test's own folder, so that no command history is written to the user's.
pane_env() { echo "LANG=C.UTF-8 HOME=$work XDG_STATE_HOME=$work/state"; }

# Runs the command in a new pane of the given size, in the test's folder; a pane of the test
# still open is closed first. The pane stays after the command ends, so that its last screen can
# still be read.
start_pane() {
  local command=$1 columns=$2 rows=$3
  tmux kill-session -t "$session" 2>/dev/null || true
  tmux new-session -d -s "$session" -x "$columns" -y "$rows" -c "$work" "$command" \; \
    set-option -t "$session" remain-on-exit on >/dev/null
}

# Starts the program in a new pane of the given size (80 by 24 unless told) with the given
# environment (pane_env's unless told). The program runs alone in the pane, so a Ctrl-C reaches
# no shell.
start_program() {
  start_pane "${3:-$(pane_env)} exec $korvel" "${1:-80}" "${2:-24}"
}

# Where the cursor stands, as "column,row" counted from 0.
cursor() { tmux display -p -t "$session" '#{cursor_x},#{cursor_y}'; }

fail() {
  echo "$test_name: $1" >&2
  screen >&2 2>/dev/null || true
  exit 1
}

# Runs the command (evaluated in the caller's scope) until it succeeds (status 0), or gives up
# after the given seconds (status 1).
poll() {
  local deadline=$((SECONDS + $2))
  until eval "$1"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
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

# The screen and where the cursor stands: what a key that the program has acted on changes.
screen_and_cursor() {
  cursor
  screen
}

# Presses one key and waits until the program has acted on it, that is until the screen or the
# cursor changes, so that the next key cannot run into it (an Esc followed at once by a letter
# would read as one escape sequence). A key that changes nothing is sent with tmux send-keys and
# checked by what follows it.
key() {
  local before
  before=$(screen_and_cursor)
  tmux send-keys -t "$session" "$1"
  poll '[ "$(screen_and_cursor)" != "$before" ]' 30 ||
    fail "the screen never changed after the key $1"
}
