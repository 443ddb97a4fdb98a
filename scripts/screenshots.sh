#!/usr/bin/env bash
# Starts agency under Xvfb on a fresh program folder (the demonstration data
# of a first start), walks it as a new user does and saves screenshots into
# docs/screenshots/, then copies the ones the help pages show into
# resources/help/images/.
#   scripts/screenshots.sh            build agency first, then take them
#   SCREEN=1280x800 scripts/screenshots.sh
# A window the program does not reach is reported and skipped; the script
# fails when any was skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-build}
screen=${SCREEN:-1600x1000}

if [ -z "${AGENCY_SHOTS_DISPLAY:-}" ]; then
  bash "$here/scripts/install-deps.sh"
  bash "$here/scripts/build.sh" --target agency
  exec xvfb-run -a -s "-screen 0 ${screen}x24" env AGENCY_SHOTS_DISPLAY=1 bash "$0" "$@"
fi

out="$here/docs/screenshots"
help_images="$here/resources/help/images"
mkdir -p "$out" "$help_images"
home=$(mktemp -d /tmp/agency-shots.XXXXXX)
log="$home/agency.log"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap cleanup EXIT
missed=()

# The visible top-level windows that carry a title, one "id<TAB>title" a line.
windows() {
  local id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    printf '%s\t%s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
  done
}

# Waits for a window whose title starts with $1 (up to $2 quarter seconds);
# prints its id.
wait_window() {
  local title=$1 tries=${2:-60} i id
  for i in $(seq 1 "$tries"); do
    id=$(windows | awk -F'\t' -v t="$title" 'index($2, t) == 1 { print $1; exit }')
    if [ -n "$id" ]; then
      sleep 0.8  # the first paint
      echo "$id"
      return 0
    fi
    sleep 0.25
  done
  return 1
}

# Waits until no window titled $1 is shown.
wait_gone() {
  local i
  for i in $(seq 1 40); do
    windows | awk -F'\t' -v t="$1" 'index($2, t) == 1 { found = 1 } END { exit !found }' || return 0
    sleep 0.25
  done
  return 1
}

keys() {
  local id=$1
  shift
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  xdotool key --clearmodifiers --delay 120 "$@"
}

shot() {
  local id=$1 name=$2
  import -window "$id" "$out/$name.png"
  echo "saved docs/screenshots/$name.png"
}

# Closes every window but the main window (one the walk did not expect).
close_others() {
  local id
  for id in $(windows | awk -F'\t' -v m="$main" '$1 != m && $2 != "" { print $1 }'); do
    keys "$id" Escape
  done
}

# Opens a window with keys on the main window, waits for the title $2, saves
# it as $1 and closes it with Escape. More keys after "--" run in the window
# before it is saved, for a window that leads to the one wanted.
window_shot() {
  local name=$1 title=$2 id
  shift 2
  keys "$main" "$@"
  if ! id=$(wait_window "$title" 20); then
    echo "not reached: $name ($title)" >&2
    missed+=("$name")
    close_others
    return 0
  fi
  shot "$id" "$name"
  keys "$id" Escape
  wait_gone "$title" || close_others
  sleep 0.5
}

AGENCY_HOME="$home" "$here/$build/bin/agency" >"$log" 2>&1 &
pid=$!

# A first start: the upgrade question, the login, the company and the tip of the day.
id=$(wait_window "第一次使用") || { echo "agency did not start:" >&2; cat "$log" >&2; exit 1; }
shot "$id" upgrade
keys "$id" Return
id=$(wait_window "登陆") || { echo "no login window" >&2; exit 1; }
shot "$id" login
keys "$id" Return
if id=$(wait_window "公司信息"); then
  shot "$id" company
  keys "$id" Escape
fi
if id=$(wait_window "每日一贴"); then
  shot "$id" tips
  keys "$id" Escape
fi
# New announcements open their window after the login.
if id=$(wait_window "公告与评价中心" 24); then
  shot "$id" placards
  keys "$id" Escape
  wait_gone "公告与评价中心" || true
fi

# Due reminders open their window after the login.
if id=$(wait_window "提醒" 24); then
  shot "$id" reminders
  keys "$id" Escape
  wait_gone "提醒" || true
fi

main=$(windows | awk -F'\t' 'index($2, " - ") { print $1; exit }')
[ -n "$main" ] || { echo "no main window" >&2; exit 1; }
sleep 1.5
xdotool windowmove "$main" 0 0
xdotool windowsize "$main" 1280 800
sleep 2
# Each view is shown afresh before it is saved: a bare X server keeps no
# picture of what the closed windows covered.
keys "$main" F6
sleep 2
shot "$main" main-clients
keys "$main" F5
sleep 2
shot "$main" main-houses

# The windows of the usual tasks, by their keys and by the position of their
# items in the menus (sa may use every item; a menu opened by its key starts
# on its first item, and the arrow keys pass over items that are disabled).
window_shot house-editor "登记" alt+b Return
window_shot operators "操作员及权限" alt+f Down Return
window_shot shops "分店设置" alt+f Down Down Return
window_shot calculator "购房计算器" F2
window_shot options "选项" alt+f Down Down Down Return
window_shot clear-data "数据清理" alt+f Down Down Down Down Return
window_shot backup "备份设置与恢复" alt+f Down Down Down Down Down Return
window_shot recycle-box "回收站" alt+s Down Down Return
window_shot event-log "事件管理" alt+s Down Down Down Down Return
window_shot statistics "统计" alt+s Down Down Down Down Down Return
window_shot export "导出" alt+p Return
window_shot print "打印" alt+p Down Return
# The first print style of the list shown prints it to the preview.
window_shot print-preview "预览" alt+p Down Down Return
window_shot documents "文档管理器" ctrl+d
window_shot tools "工具菜单设置" alt+t Down Down Down Return

# The pictures the help pages show.
for name in main-houses main-clients house-editor reminders statistics calculator login upgrade company tips \
  options operators shops placards event-log print print-preview clear-data backup recycle-box export documents tools; do
  if [ -f "$out/$name.png" ]; then
    cp "$out/$name.png" "$help_images/$name.png"
  fi
done

if [ ${#missed[@]} -gt 0 ]; then
  echo "windows not reached: ${missed[*]}" >&2
  exit 1
fi
