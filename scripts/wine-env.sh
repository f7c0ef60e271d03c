# Sourced by the Windows scripts: a Wine prefix inside the build tree, made once,
# and one wineserver kept running while the caller works (stop it with
# `wineserver -k`, as stop_wine does).
#   wine_prepare BUILD_DIR
wine_prepare() {
    export WINEPREFIX="$(realpath "$1")/wineprefix"
    export WINEARCH=win64
    export WINEDEBUG=-all
    # No .NET or Gecko: their installers would ask and wait.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -f "$WINEPREFIX/.tvime-ready-2" ]; then
        echo "Making the Wine prefix $WINEPREFIX (once)"
        rm -rf "$WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1
        wineserver -w
        # Without these "Tahoma" quietly becomes another font.
        cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
        # Xvfb has no window manager: Wine draws the captions and frames itself.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f \
            </dev/null >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.tvime-ready-2"
    fi
    # A persistent server on /dev/null: each wine start is then quick, and none
    # of Wine's own services holds on to a test's output pipe.
    wineserver -p </dev/null >/dev/null 2>&1
    # Wine's services and desktop start with the first program; started here
    # they hold /dev/null rather than a test's output.
    wine cmd /c exit </dev/null >/dev/null 2>&1
}

wine_stop() {
    wineserver -k >/dev/null 2>&1 || true
}
