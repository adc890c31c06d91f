# Sourced by the scripts that build or run Wine: one project-local prefix, quiet, no Mono or Gecko.
# WINEPREFIX may be set by the caller (each parallel build tree can have its own).
#
# The client is a 32-bit program. Where the kernel runs no 32-bit x86 code (IA-32 emulation off),
# 32-bit Wine cannot start: the tests then build the same sources for 64-bit Windows and run them
# under 64-bit Wine, and the 32-bit program is still built (scripts/build.sh). VELTOR_ARCH says
# which: i686 or x86_64.
veltor_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -z "${VELTOR_ARCH:-}" ]; then
  if [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
    VELTOR_ARCH=i686
  else
    VELTOR_ARCH=x86_64
  fi
fi
export VELTOR_ARCH
if [ "$VELTOR_ARCH" = x86_64 ]; then
  export WINEARCH=win64
  # `wine` and `wineserver` of the 64-bit installation come first, for scripts and the harness.
  case ":$PATH:" in *":$veltor_root/scripts/wine64:"*) ;; *) export PATH="$veltor_root/scripts/wine64:$PATH" ;; esac
  export WINEPREFIX=${WINEPREFIX:-$veltor_root/.wine64}
else
  export WINEARCH=win32
  export WINEPREFIX=${WINEPREFIX:-$veltor_root/.wine}
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}

# Creates the prefix once (guarded against parallel callers): no window manager decorations, so
# showing a window costs no 2-second wait, and no crash dialog that would block a test. Direct3D
# runs on the calling thread (csmt off): Wine's command thread spins on a core while it waits for
# work, and with several clients on two cores those spinning threads starved the others. The
# mark's number goes up when these settings change, so that older prefixes get them.
veltor_wine_prefix() {
  [ -f "$WINEPREFIX/.veltor-ready-2" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -f "$WINEPREFIX/.veltor-ready-2" ] && exit 0
    DISPLAY= wineboot --init >/dev/null 2>&1 9>&-
    DISPLAY= wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 9>&-
    DISPLAY= wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 9>&-
    DISPLAY= wine reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 0 /f >/dev/null 2>&1 9>&-
    wineserver -w 9>&-
    touch "$WINEPREFIX/.veltor-ready-2"
  ) 9>"$WINEPREFIX.lock"
}

# veltor_wine_pool FOLDER COUNT: makes COUNT prefixes FOLDER/1 .. FOLDER/COUNT side by side (those
# made before are kept), so that as many end-to-end tests can run at once, each in a prefix and
# with a wineserver of its own (tools/harness/prefixes.py claims them).
veltor_wine_pool() {
  local pool=$1 count=$2 index status=0 makers=()
  mkdir -p "$pool"
  for index in $(seq "$count"); do
    (WINEPREFIX=$pool/$index && veltor_wine_prefix) &
    makers+=($!)
  done
  for index in "${makers[@]}"; do wait "$index" || status=1; done
  return "$status"
}

# One warm wineserver for the prefix, that stays until `wineserver -k`, so that each Wine program
# after it starts quickly. Its helper processes hold no descriptor of the caller (a CTest pipe or
# a lock would never close); a server already running for the prefix serves as well.
veltor_warm_wineserver() {
  wineserver -p 8>&- 9>&- </dev/null >/dev/null 2>&1 || true
  wine cmd /c exit 8>&- 9>&- </dev/null >/dev/null 2>&1 || true
}
