#!/bin/bash
# Prepares what the plug-in builds and tests need: the mingw-w64 cross compiler,
# 32-bit wine run through qemu-i386, Xvfb + xdotool + ImageMagick for the input box,
# a Japanese font and locale for the code-page check.  Idempotent: installs only what
# is missing and reuses the wine tree, prefix and locale kept in the cache folder.
# Never fails the caller: when something cannot be had it says why and exits 0; the
# tests that need it then skip.
#
# Cache folder: ${TG_WINE_HOME:-${XDG_CACHE_HOME:-$HOME/.cache}/tumblegate-wine}
#   wrap/usr/lib/wine/wine64   runs 32-bit Windows programs (each 32-bit process under qemu-i386)
#   prefix/                    the wine prefix (WINEPREFIX)
#   locale/ja_JP.UTF-8         compiled Japanese locale (LOCPATH)
#   ready                      written when all of the above is complete
set -u

HOME=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
HOME_DIR=${TG_WINE_HOME:-${XDG_CACHE_HOME:-$HOME/.cache}/tumblegate-wine}

. "$(dirname "$0")/../scripts/lib.sh"
tg_name=plugins/setup.sh
say() { tg_log "$*"; }

PKGS_BASE="g++-mingw-w64-i686 xvfb xdotool imagemagick fonts-ipafont-gothic locales"
PKGS_WINE="wine wine64 wine32:i386 wine32-preloader:i386 qemu-user"

missing=$(tg_missing $PKGS_BASE $PKGS_WINE | tr '\n' ' ')
if [ -n "$missing" ]; then
    if ! tg_can_root; then
        say "cannot install (not root and no password-less sudo); missing: $missing"
    else
        case " $missing " in
            *:i386*)
                if ! dpkg --print-foreign-architectures | grep -qx i386; then
                    tg_as_root dpkg --add-architecture i386 || say "could not add the i386 architecture"
                fi ;;
        esac
        # Base tools first, so the cross build and the native tests do not depend on wine.
        tg_apt_install $PKGS_BASE || say "apt-get install failed for: $(tg_missing $PKGS_BASE | tr '\n' ' ')"
        tg_apt_install $PKGS_WINE || say "apt-get install failed for: $(tg_missing $PKGS_WINE | tr '\n' ' ')"
    fi
fi

if ! command -v i686-w64-mingw32-g++ >/dev/null 2>&1; then
    say "mingw-w64 (i686) is not available: the Windows builds and their tests will be skipped"
fi

# --- wine wrapper tree, prefix and Japanese locale (cached outside the repo) ---
# Each step checks its own result, so a complete cache costs only those checks.
for f in /usr/lib/wine/wine64 /usr/lib/wine/wine /usr/lib/wine/wine-preloader.static \
         /usr/lib/wine/wineserver /usr/bin/qemu-i386; do
    if [ ! -e "$f" ]; then
        say "wine is not usable here ($f is missing): the wine tests will be skipped"
        exit 0
    fi
done

mkdir -p "$HOME_DIR" || { say "cannot create $HOME_DIR"; exit 0; }
W="$HOME_DIR/wrap"

# This machine's kernel cannot execute 32-bit x86 code, so every 32-bit wine process
# must start under qemu-i386.  64-bit wine runs natively and starts 32-bit processes
# as "<bindir>/wine-preloader <bindir>/wine args": the tree below puts a script at that
# place which runs the real (static) preloader under qemu.  The loaders are real copies,
# not links, because wine finds its bindir through /proc/self/exe.
build_wrap() {
    rm -rf "$W"
    mkdir -p "$W/usr/lib/wine" "$W/usr/share" "$W/usr/lib/x86_64-linux-gnu" \
             "$W/usr/lib/i386-linux-gnu" || return 1
    cp -f /usr/lib/wine/wine64 "$W/usr/lib/wine/wine64" || return 1
    cp -f /usr/lib/wine/wine "$W/usr/lib/wine/wine" || return 1
    cp -f /usr/lib/wine/wine-preloader.static "$W/usr/lib/wine/wine-preloader.bin" || return 1
    ln -sfn /usr/lib/wine/wineserver "$W/usr/lib/wine/wineserver"
    ln -sfn /usr/share/wine "$W/usr/share/wine"
    ln -sfn /usr/lib/x86_64-linux-gnu/wine "$W/usr/lib/x86_64-linux-gnu/wine"
    ln -sfn /usr/lib/i386-linux-gnu/wine "$W/usr/lib/i386-linux-gnu/wine"
    cat > "$W/usr/lib/wine/wine-preloader" <<EOS
#!/bin/sh
export WINELOADERNOEXEC=1
exec /usr/bin/qemu-i386 "$W/usr/lib/wine/wine-preloader.bin" "\$@"
EOS
    chmod +x "$W/usr/lib/wine/wine-preloader"
}

wrap_current() {
    cmp -s /usr/lib/wine/wine64 "$W/usr/lib/wine/wine64" \
        && cmp -s /usr/lib/wine/wine "$W/usr/lib/wine/wine" \
        && cmp -s /usr/lib/wine/wine-preloader.static "$W/usr/lib/wine/wine-preloader.bin" \
        && [ -x "$W/usr/lib/wine/wine-preloader" ]
}

if ! wrap_current; then
    rm -f "$HOME_DIR/ready"
    if ! build_wrap; then
        say "could not build the wine wrapper tree in $W: the wine tests will be skipped"
        exit 0
    fi
fi

if [ ! -d "$HOME_DIR/prefix/drive_c" ]; then
    rm -f "$HOME_DIR/ready"
    say "creating the wine prefix (about 15 s)"
    rm -rf "$HOME_DIR/prefix"
    if ! WINEPREFIX="$HOME_DIR/prefix" WINEDEBUG=-all \
         WINEDLLOVERRIDES="mscoree=;mshtml=;winegstreamer=" \
         timeout 300 "$W/usr/lib/wine/wine64" wineboot -i >/dev/null 2>&1; then
        say "wineboot failed: the wine tests will be skipped"
        rm -rf "$HOME_DIR/prefix"
        exit 0
    fi
    WINEPREFIX="$HOME_DIR/prefix" timeout 60 /usr/lib/wine/wineserver -w 2>/dev/null
fi

# There is no window manager on the test display: let wine draw the caption and
# frame of its windows itself, so that the dialog's caption and close box exist.
if ! grep -q '^"Decorated"="N"' "$HOME_DIR/prefix/user.reg" 2>/dev/null; then
    WINEPREFIX="$HOME_DIR/prefix" WINEDEBUG=-all timeout 120 "$W/usr/lib/wine/wine64" \
        reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 \
        || say "could not set the wine window decoration option"
    WINEPREFIX="$HOME_DIR/prefix" timeout 60 /usr/lib/wine/wineserver -w 2>/dev/null
fi

# Japanese locale for showing the dialog under code page 932 (optional for the tests).
if [ ! -d "$HOME_DIR/locale/ja_JP.UTF-8" ]; then
    mkdir -p "$HOME_DIR/locale"
    localedef -i ja_JP -f UTF-8 "$HOME_DIR/locale/ja_JP.UTF-8" >/dev/null 2>&1 \
        || say "could not compile the ja_JP.UTF-8 locale (the code-page check will not run)"
fi

touch "$HOME_DIR/ready"
say "wine ready in $HOME_DIR"
exit 0
