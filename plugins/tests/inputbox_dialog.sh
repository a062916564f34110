#!/bin/bash
# The input box's Windows dialog driven the way a user drives it: plughost.exe
# runs under wine on an Xvfb display and calls GetEditBox four times while
# xdotool types into the dialog.
#   1. Japanese prompt under code page 932: the caption reads エディット☆ボックス,
#      "abc" + Enter gives "abc" (a screenshot is kept as inputbox-ja.png)
#   2. Escape and the caption's close box leave the dialog open
#   3. Enter on the empty edit box gives ""; the prompt shows in the dialog
#   4. 1500 typed characters come back as their first 1023
# Usage: inputbox_dialog.sh WINDOWS_BUILD_DIR     Exit 77 (skip) when wine,
# Xvfb or the Windows build cannot be had.
set -u

WINDIR=${1:?usage: inputbox_dialog.sh WINDOWS_BUILD_DIR}
HOME=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
WH=${TG_WINE_HOME:-${XDG_CACHE_HOME:-$HOME/.cache}/tumblegate-wine}
WINE=$WH/wrap/usr/lib/wine/wine64

skip() { echo "SKIP: $*"; exit 77; }
fail() {
    echo "FAIL: $*"
    if [ -n "${work:-}" ]; then
        echo "--- harness output:"; cat -A "$work/out" 2>/dev/null
        echo "--- harness errors:"; cat "$work/err" 2>/dev/null
    fi
    exit 1
}

[ -f "$WINDIR/plughost.exe" ] && [ -f "$WINDIR/inputbox.dll" ] \
    || skip "no Windows build in $WINDIR (mingw-w64 missing; run plugins/setup.sh)"
[ -f "$WH/ready" ] && [ -x "$WINE" ] || skip "wine is not set up in $WH (run plugins/setup.sh)"
for tool in Xvfb xdotool xprop; do
    command -v $tool >/dev/null || skip "$tool is missing (run plugins/setup.sh)"
done

# Wait for every other user of the wine prefix, on this machine, to finish
# (the C++ wine tests take the same lock).
exec 9>>"$WH/lock"
flock 9 || fail "cannot lock $WH/lock"

work=$(mktemp -d)
xvfb_pid= wine_pid=
export WINEPREFIX="$WH/prefix" WINEDEBUG=-all
# The prefix's wineserver keeps the display of the process that started it, so
# this test starts from no server and leaves none behind (the lock above keeps
# other wine users out meanwhile).
stop_wineserver() { /usr/lib/wine/wineserver -k >/dev/null 2>&1; /usr/lib/wine/wineserver -w >/dev/null 2>&1; }
cleanup() {
    [ -n "$wine_pid" ] && kill "$wine_pid" 2>/dev/null
    stop_wineserver
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
stop_wineserver

# A display of our own: Xvfb picks a free number and reports it.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || skip "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"

# Japanese code page when the locale made by setup.sh is there.
japanese=0 locale_env=()
if [ -d "$WH/locale/ja_JP.UTF-8" ]; then
    locale_env=(LOCPATH="$WH/locale" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
    japanese=1
else
    echo "note: no ja_JP.UTF-8 locale in $WH/locale: the caption check is skipped"
fi

# Wine draws the caption and frame itself (there is no window manager), so
# that the close box exists and the caption is visible.
grep -q '^"Decorated"="N"' "$WINEPREFIX/user.reg" 2>/dev/null \
    || "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1

long=$(head -c 1500 /dev/zero | tr '\0' 'q')
{
    # 名前を入力してください in Shift-JIS
    printf 'call\tGetEditBox\ts:%s\tb:1024\n' '\x96\xBC\x91\x4F\x82\xF0\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2'
    printf 'call\tGetEditBox\ts:Try to close me\tb:1024\n'
    printf 'dialogtext\t1001\n'
    printf 'call\tGetEditBox\ts:Press OK\tb:1024\n'
    printf 'call\tGetEditBox\ts:Many characters\tb:1024\n'
} >"$work/script"

win_path() { echo "Z:$1" | tr / '\\'; }
(cd "$work" && exec env "${locale_env[@]}" "$WINE" "$WINDIR/plughost.exe" "$(win_path "$WINDIR/inputbox.dll")" script \
    >"$work/out" 2>"$work/err") &
wine_pid=$!

lines() { local n; n=$(grep -c '' "$work/out" 2>/dev/null); echo "${n:-0}"; }

# Waits until the harness has printed n lines (the n-th dialog has ended).
wait_lines() {
    for _ in $(seq 600); do
        [ "$(lines)" -ge "$1" ] && return 0
        kill -0 "$wine_pid" 2>/dev/null || { [ "$(lines)" -ge "$1" ]; return; }
        sleep 0.1
    done
    return 1
}

dialog() {
    local w
    w=$(timeout 60 xdotool search --sync --onlyvisible --class plughost.exe 2>/dev/null | head -1)
    [ -n "$w" ] || fail "no dialog window appeared ($(cat "$work/err"))"
    xdotool windowfocus --sync "$w" >/dev/null 2>&1 || fail "cannot focus the dialog"
    echo "$w"
}

# 1. Japanese prompt, abc + Enter.
w=$(dialog)
if [ "$japanese" = 1 ]; then
    caption=$(xprop -id "$w" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
    [ "$caption" = "エディット☆ボックス" ] || fail "caption reads '$caption'"
fi
xdotool type --delay 20 abc
sleep 0.5
command -v import >/dev/null && import -window root "$WINDIR/inputbox-ja.png" 2>/dev/null
xdotool key Return
wait_lines 1 || fail "the first dialog did not end on Enter"

# 2. Escape and the close box are ignored: keys typed after each still reach
#    the edit box, and Enter then confirms "ec".
w=$(dialog)
xdotool key Escape
xdotool type --delay 20 e
eval "$(xdotool getwindowgeometry --shell "$w")"
xdotool mousemove --window "$w" $((WIDTH - 12)) 10 click 1
xdotool windowfocus --sync "$w" >/dev/null 2>&1
xdotool type --delay 20 c
xdotool key Return
wait_lines 2 || fail "the second dialog did not end on Enter"

# 3. OK on an empty edit box, once the harness has read the prompt line (its
#    watcher polls; on a loaded machine a quick Enter could close the dialog first).
w=$(dialog)
for _ in $(seq 100); do grep -q '^dialogtext' "$work/err" 2>/dev/null && break; sleep 0.1; done
xdotool key Return
wait_lines 3 || fail "the third dialog did not end on Enter"

# 4. 1500 characters.
w=$(dialog)
xdotool type --delay 4 "$long"
xdotool key Return
wait_lines 4 || fail "the fourth dialog did not end on Enter"

wait "$wine_pid"
status=$?
wine_pid=
[ "$status" -eq 0 ] || fail "plughost.exe exited with $status"

tr -d '\r' <"$work/out" >"$work/got"
printf '1\tabc\n1\tec\n1\t\n1\t%s\n' "${long:0:1023}" >"$work/want"
cmp -s "$work/got" "$work/want" \
    || fail "expected the buffers abc / ec / empty / 1023 characters (Escape or the close box may have ended a dialog)"
tr -d '\r' <"$work/err" | grep -qx "$(printf 'dialogtext\t1001\tPress OK')" \
    || fail "the dialog's prompt line does not show the prompt \"Press OK\""
echo "ok: the prompt showed; typed text, empty text and the 1023-byte cut came back; Escape and the close box were ignored"
