# Sourced by scripts that need a virtual screen. start_xvfb WIDTHxHEIGHT starts an Xvfb on a
# display number it picks itself (several worktrees run these scripts at once), waits until it
# accepts clients and exports DISPLAY; XVFB_PID names the server for the caller's clean-up.
start_xvfb() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 200); do [ -s "$number_file" ] && break; sleep 0.05; done
  [ -s "$number_file" ] || { echo "Xvfb did not start" >&2; rm -f "$number_file"; return 1; }
  export DISPLAY=:$(tr -d '[:space:]' <"$number_file")
  rm -f "$number_file"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.05; done
  echo "Xvfb on $DISPLAY accepts no clients" >&2
  return 1
}
