#!/usr/bin/env bash
# Plays the player's full-screen face in real terminals of tmux, as a user
# would, and checks what the terminal shows. Skips (status 77) without tmux.
# Usage: play_in_tmux.sh PLAYER ADVENTURE   (ADVENTURE without ".ADV")
set -uo pipefail
player=$1
adventure=$2
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed: the terminal checks need it"
  exit 77
fi
work=$(mktemp -d)
runs=0
socket="fablemoor-test-$$-$runs"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The autosaves of these runs stay in the scratch folder.
export XDG_STATE_HOME="$work/state"
failures=0
fail() {
  echo "FAILED: $1"
  echo "--- the terminal shows:"
  tmux -L "$socket" capture-pane -p -t play 2>/dev/null
  echo "--- stderr:"
  cat "$work/err" 2>/dev/null
  failures=$((failures + 1))
}

# Starts COMMAND in a fresh WIDTHxHEIGHT terminal (each on a server of its own).
start_command() {
  local width=$1 height=$2 command=$3
  tmux -L "$socket" kill-server 2>/dev/null
  runs=$((runs + 1))
  socket="fablemoor-test-$$-$runs"
  rm -f "$work/status" "$work/err"
  [ -n "${keep_state:-}" ] || rm -rf "$work/state"  # each run starts without an autosave
  tmux -L "$socket" -f /dev/null new-session -d -s play -x "$width" -y "$height" \
    "stty -g >'$work/modes-before'; $command 2>'$work/err'; echo \$? >'$work/status.new'; stty -g >'$work/modes-after'; mv '$work/status.new' '$work/status'; sleep 600"
}
# Starts the player in a WIDTHxHEIGHT terminal with the given environment.
start() {
  local width=$1 height=$2
  shift 2
  start_command "$width" "$height" "env TERM=screen LANG=C.UTF-8 $* '$player' --seed 1 '$adventure'"
}
screen_text() { tmux -L "$socket" capture-pane -p -t play; }
# Waits up to 5 s for the terminal to show TEXT.
wait_for() {
  local k
  for k in $(seq 50); do
    screen_text | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
wait_for_exit() {
  local k
  for k in $(seq 50); do
    [ -s "$work/status" ] && return 0
    sleep 0.1
  done
  return 1
}
keys() { tmux -L "$socket" send-keys -t play "$@"; }

echo "== 80x25: the title screen shows while loading, then the game"
start 80 25
wait_for "Loading" || fail "the title screen was not seen"
wait_for "What now ?" || fail "no prompt at 80x25"
keys "look" Enter
wait_for "What now ? look" || fail "typing is not shown"
keys Up
sleep 0.3
[ "$(screen_text | grep -cF "What now ? look")" -ge 2 ] || fail "Up did not recall the line"
keys Escape
sleep 0.3
[ "$(screen_text | grep -cF "What now ? look")" -eq 1 ] || fail "Esc did not clear the recalled line"
keys M-h
wait_for "Alt-U" || fail "Alt-H did not list the hot keys"

echo "== PgUp and PgDn page through the rows that scrolled away"
start 80 25
wait_for "What now ?" || fail "no prompt"
for k in $(seq 20); do keys "look" Enter; done
sleep 0.5
keys PPage
wait_for "Scrollback: 23 rows back." || fail "PgUp did not page back"
screen_text | tail -n 1 | grep -qF "Scrollback: 23 rows back." || fail "the marker is not on the last row"
keys PPage
wait_for "Scrollback: 46 rows back." || fail "a second PgUp did not page further back"
keys NPage
wait_for "Scrollback: 23 rows back." || fail "PgDn did not page forward"
keys NPage
sleep 0.3
screen_text | grep -qF "Scrollback:" && fail "PgDn did not return to the live screen"
keys PPage
wait_for "Scrollback:" || fail "PgUp did not page back again"
keys "x"
sleep 0.3
screen_text | grep -qF "Scrollback:" && fail "a key did not return to the live screen"
screen_text | tail -n 1 | grep -qxF "What now ? x" || fail "the key that returned was not typed"

echo "== a game left by a closed terminal is offered again, and goes on where it was"
start 80 24
wait_for "What now ?" || fail "no prompt"
keys "east" Enter "take lantern" Enter "look" Enter
wait_for "What now ? look" || fail "the commands were not typed"
sleep 0.3
tmux -L "$socket" kill-server  # the terminal goes: a hang-up
sleep 0.3
keep_state=1 start 80 24
wait_for "Resume the game left after 3 turns (Y/N) ?" || fail "no question for the game left"
keys "y"
wait_for "There is a slice of saffron cake here." || fail "the place left was not shown again"
screen_text | grep -qF "storm lantern here" && fail "the lantern taken is back in the place"
keys M-u
wait_for "Undone: TAKE LANTERN." || fail "undo did not reach back past the resume"
keys M-x
wait_for "End the program (Y/N) ?" || fail "no question for the end key"
keys "y"
wait_for_exit || fail "one key did not answer the end question"
keep_state=1 start 80 24
wait_for "Resume the game left after 3 turns (Y/N) ?" || fail "the end key did not keep the game"
keys "n"
wait_for "What now ?" || fail "no new game after N"
[ -z "$(ls -A "$work/state/fablemoor")" ] || fail "N did not remove the autosave"

echo "== colours: bright ones where the terminal has 16 or more, bold where it has 8"
start 80 25
wait_for "What now ?" || fail "no prompt with 8 colours"
tmux -L "$socket" capture-pane -p -e -t play | grep -qF $'\e[44m' || fail "no blue background with 8 colours"
tmux -L "$socket" capture-pane -p -e -t play | grep -qF $'\e[1m' || fail "bright white is not bold with 8 colours"
tmux -L "$socket" capture-pane -p -e -t play | grep -qE $'\e\\[9[0-7]m' && fail "a bright colour sent to a terminal of 8"
start_command 80 25 "env TERM=screen-256color LANG=C.UTF-8 '$player' --seed 1 '$adventure'"
wait_for "What now ?" || fail "no prompt with 256 colours"
tmux -L "$socket" capture-pane -p -e -t play | grep -qF $'\e[97m' || fail "no bright white with 256 colours"

echo "== each terminal type shows the same screen once play has scrolled"
# Inside tmux the face erases in colour whatever TERM says, and uses what the
# TERM value's description offers; without TMUX it writes every blank a
# terminal of that TERM needs. Each must leave the same text.
screen_after_turns() {  # into $work/shown: the screen after some turns, TERM=$1, environment $2
  start_command 80 25 "env $2 TERM=$1 LANG=C.UTF-8 '$player' --seed 1 '$adventure'"
  wait_for "What now ?" || fail "no prompt with TERM=$1 $2"
  local k
  for k in $(seq 8); do keys "look" Enter "inventory" Enter "score" Enter; done
  keys "exits" Enter "drop nothing" Enter
  wait_for "What now ? drop nothing" || fail "the last command is not shown with TERM=$1 $2"
  sleep 0.5
  screen_text >"$work/shown"
}
screen_after_turns screen "-u TMUX"
mv "$work/shown" "$work/reference"
for term in screen screen-256color tmux-256color xterm xterm-256color; do
  screen_after_turns "$term" ""
  cmp -s "$work/shown" "$work/reference" || fail "TERM=$term inside tmux shows another screen"
done
# What the face takes for granted there: tmux erases in the current background.
start_command 40 6 "printf '\\033[44m\\033[2J\\033[3;1Hab\\033[K\\033[3;30H\\033[49mX'"
sleep 0.5
tmux -L "$socket" capture-pane -p -e -N -t play | grep -qF $'\e[44mab                           \e[49mX' ||
  fail "tmux does not erase in the current background"

echo "== terminals that cannot show the screen: plain mode, and the note says why"
for case in "dumb|the terminal \"dumb\" cannot move its cursor" \
  "vt52|the terminal \"vt52\" does not take ANSI sequences" \
  "no-such-terminal|the terminal type \"no-such-terminal\" is unknown" \
  "|TERM is not set"; do
  term=${case%%|*}
  note="fablemoor: ${case#*|}; playing in plain mode"
  if [ -n "$term" ]; then
    start_command 80 25 "env TERM=$term '$player' --seed 1 '$adventure'"
  else
    start_command 80 25 "env -u TERM '$player' --seed 1 '$adventure'"
  fi
  wait_for "What now ?" || fail "no prompt with TERM=$term"
  grep -qxF "$note" "$work/err" || fail "the note for TERM=$term is not: $note"
done

echo "== 80x24: the prompt is in sight and the game plays"
start 80 24
wait_for "What now ?" || fail "no prompt at 80x24"
for k in 1 2 3 4 5 6; do keys "look" Enter; done
sleep 0.5
screen_text | tail -n 3 | grep -qF "What now ?" || fail "the prompt is not on the last rows at 80x24"
keys "quit" Enter
wait_for_exit || fail "QUIT did not end the program"
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status") after QUIT"
cmp -s "$work/modes-before" "$work/modes-after" || fail "the terminal modes were not restored"
# The last screen stays in the terminal after it is restored.
screen_text | grep -qF "What now ? quit" || fail "the last screen was not left in the terminal"

echo "== too small: keys wait under the notice until the terminal is larger"
start 70 20
wait_for "Please enlarge the terminal" || fail "no notice at 70x20"
sleep 1.5  # past the title screen, which a key would end
keys "quit" Enter
sleep 0.5
[ -s "$work/status" ] && fail "a key reached the game under the notice"
tmux -L "$socket" resize-window -t play -x 80 -y 24
wait_for_exit || fail "the keys typed under the notice were lost"
screen_text | grep -qF "What now ? quit" || fail "QUIT typed under the notice was not played"

echo "== Ctrl-C ends the program with status 130 and the terminal restored"
start 80 25
wait_for "What now ?" || fail "no prompt"
keys "lo" C-c
wait_for_exit || fail "Ctrl-C did not end the program"
[ "$(cat "$work/status")" = 130 ] || fail "exit status $(cat "$work/status") after Ctrl-C"
cmp -s "$work/modes-before" "$work/modes-after" || fail "the terminal modes were not restored after Ctrl-C"

echo "== SIGTERM and SIGHUP end the program by the signal, the terminal restored"
for signal in TERM HUP; do
  start_command 80 25 "sh -c 'echo \$\$ >\"$work/pid\"; exec env TERM=screen \"$player\" --seed 1 \"$adventure\"'"
  wait_for "What now ?" || fail "no prompt before SIG$signal"
  kill -s "$signal" "$(cat "$work/pid")"
  wait_for_exit || fail "SIG$signal did not end the program"
  expected=$((128 + $(kill -l "$signal")))
  [ "$(cat "$work/status")" = "$expected" ] || fail "exit status $(cat "$work/status") after SIG$signal"
  cmp -s "$work/modes-before" "$work/modes-after" || fail "the terminal modes were not restored after SIG$signal"
done

echo "== Ctrl-Z: suspends to the shell, and the screen is drawn again on fg"
tmux -L "$socket" kill-server 2>/dev/null
runs=$((runs + 1))
socket="fablemoor-test-$$-$runs"
tmux -L "$socket" -f /dev/null new-session -d -s play -x 80 -y 25 \
  "env PS1='$ ' bash --norc --noprofile -i"
sleep 0.3
keys "TERM=screen '$player' --seed 1 '$adventure'" Enter
wait_for "What now ?" || fail "no prompt"
keys "look" Enter
wait_for "What now ? look" || fail "typing is not shown"
keys C-z
wait_for "Stopped" || fail "Ctrl-Z did not suspend the program"
screen_text | grep -qF "What now ?" && fail "the game's screen stayed while suspended"
keys "fg; echo status \$? >'$work/shell-status'" Enter
wait_for "What now ? look" || fail "the screen was not drawn again on fg"
keys "quit" Enter
for k in $(seq 50); do [ -s "$work/shell-status" ] && break; sleep 0.1; done
grep -qx "status 0" "$work/shell-status" 2>/dev/null || fail "QUIT after fg did not end the program normally"

echo "== a load failure: the report, then the file and the reason on stderr"
start_command 80 25 "env TERM=screen '$player' '$work/castle'"
wait_for "ERROR DURING LOAD!" || fail "no load failure report"
keys Space
wait_for_exit || fail "the space bar did not end the report"
[ "$(cat "$work/status")" = 1 ] || fail "exit status $(cat "$work/status") after a failed load"
grep -qxF "fablemoor: cannot open '$work/castle.ADV': No such file or directory" "$work/err" ||
  fail "the note on stderr does not name the file and the reason"
screen_text | grep -qF "ERROR DURING LOAD!" || fail "the report was not left in the terminal"

echo "== NO_COLOR: no colour is sent"
start 80 25 NO_COLOR=1
wait_for "What now ?" || fail "no prompt with NO_COLOR"
if tmux -L "$socket" capture-pane -p -e -t play | grep -qE $'\e\\[[0-9;]*(3[0-7]|4[0-7]|9[0-7]|38;5)'; then
  fail "colours were sent with NO_COLOR"
fi

echo "== TERM=dumb: plain mode with a note"
start_command 80 25 "env TERM=dumb '$player' --seed 1 '$adventure'"
wait_for "What now ?" || fail "no prompt with TERM=dumb"
grep -qF "plain mode" "$work/err" || fail "no note on stderr for TERM=dumb"
keys "quit" Enter
wait_for_exit || fail "QUIT did not end the plain mode"

if [ "$failures" -eq 0 ]; then
  echo "every terminal check held"
else
  echo "$failures terminal checks failed"
  exit 1
fi
