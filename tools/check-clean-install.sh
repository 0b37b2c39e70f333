#!/usr/bin/env bash
# Installs the Debian package without recommended packages into a minimal
# Debian 12 root made by mmdebstrap from Debian's archive, and starts the
# desktop program there on an Xvfb display, to show that the package's
# dependencies alone open a window. Needs root, mmdebstrap, xvfb and the
# archive; not part of make test.
#     tools/check-clean-install.sh BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
fail() { echo "clean install check: $*" >&2; exit 1; }

debs=("$build"/zemlix_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single zemlix_*.deb in $build"
deb=$(realpath "${debs[0]}")
work=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own; the root reaches it through X's abstract socket.
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
sleep 1
kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# In the root: the package with --no-install-recommends, then the program
# for ten seconds; it is still running then only when its window opened.
cat >"$work/run.sh" <<EOF
set -e
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q --no-install-recommends /tmp/$(basename "$deb")
echo "installed: \$(dpkg-query -W -f='\${Package} \${Version}' zemlix)"
echo "recommended and left out: \$(apt-cache depends zemlix | sed -n 's/^ *Recommends: //p' | paste -sd ' ')"
export HOME=/root DISPLAY=$display QT_QPA_PLATFORM=xcb
zemlix-cli new /tmp/SKLAD.ZMX
zemlix /tmp/SKLAD.ZMX >/tmp/zemlix.log 2>&1 &
pid=\$!
sleep 10
if ! kill -0 \$pid 2>/dev/null; then cat /tmp/zemlix.log; exit 1; fi
kill \$pid
test -f /root/.config/zemlix/ZEMLIX.ini
test ! -e /usr/bin/ZEMLIX.ini
echo "the program ran with its window open; ZEMLIX.ini in /root/.config/zemlix"
EOF

mmdebstrap --variant=apt --mode=root bookworm "$work/root" \
  --customize-hook="copy-in $deb $work/run.sh /tmp" \
  --customize-hook='chroot "$1" sh /tmp/run.sh' ||
  fail "the program did not start from a clean install (log above)"
echo "clean install check: passed"
