#!/usr/bin/env bash
# Checks the Debian package built in BUILD without installing it on this
# machine, then installs the build into a temporary prefix (make install)
# and runs the programs from there:
#     tools/check-package.sh BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
fail() { echo "package check: $*" >&2; exit 1; }

debs=("$build"/zemlix_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single zemlix_*.deb in $build"
deb=${debs[0]}
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Debian's own checks: an error or a warning fails.
if ! lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log" >&2
  fail "lintian finds errors or warnings in $deb"
fi

# What the package holds.
listing=$(dpkg-deb -c "$deb" | awk '{print $NF}')
programs=(zemlix zemlix-cli zemlix-terminal-peer)
for f in "${programs[@]/#/./usr/bin/}" "${programs[@]/#/./usr/share/man/man1/}" \
         ./usr/share/applications/zemlix.desktop ./usr/share/mime/packages/zemlix.xml \
         ./usr/share/icons/hicolor/scalable/apps/zemlix.svg ./usr/share/icons/hicolor/48x48/apps/zemlix.png \
         ./usr/share/bash-completion/completions/zemlix-cli \
         ./usr/share/doc/zemlix/copyright ./usr/share/doc/zemlix/changelog.gz; do
  case $f in */man1/*) f=$f.1.gz ;; esac
  grep -qxF -- "$f" <<<"$listing" || fail "$f is not in the package"
done

# The desktop entry and the file type, from the package's own files.
dpkg-deb -x "$deb" "$work/root"
share=$work/root/usr/share
desktop-file-validate "$share/applications/zemlix.desktop" || fail "the desktop entry is not valid"
for key in Name Comment Keywords; do
  grep -q "^$key\[cs\]=" "$share/applications/zemlix.desktop" || fail "the desktop entry has no $key[cs]"
done
# Each manual page opens and names its program.
for program in "${programs[@]}"; do
  page=$(MANWIDTH=80 man -l "$share/man/man1/$program.1.gz" 2>&1) || fail "man -l cannot open $program(1): $page"
  grep -q "^NAME" <<<"$page" && grep -qE "^ +$program +- " <<<"$page" || fail "$program(1) does not name $program"
done
xmllint --noout "$share/mime/packages/zemlix.xml" "$share/icons/hicolor/scalable/apps/zemlix.svg"
type=$(xmllint --xpath 'string(//*[local-name()="mime-type"]/@type)' "$share/mime/packages/zemlix.xml")
grep -qxF "MimeType=$type;" "$share/applications/zemlix.desktop" || fail "the desktop entry does not open $type"
# shared-mime-info reads the type: the glob and the signature at offset 0.
cp -r "$share/mime" "$work/mime"
update-mime-database "$work/mime" >/dev/null 2>&1 || fail "update-mime-database refuses the file type"
grep -qxF "50:$type:*.zmx" "$work/mime/globs2" || fail "no *.zmx glob for $type"
grep -aqF "T650-1.00" "$work/mime/magic" || fail "no signature in the magic of $type"

# The control file lists the libraries the binaries need.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(sed 's/ *([^)]*)//g; s/ *[,|] */\n/g' <<<"$depends")
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
done

# An install into a temporary prefix, run from there.
make --no-print-directory -s install BUILD="$build" PREFIX="$work/usr" >"$work/install.log" 2>&1 ||
  fail "make install failed: $(cat "$work/install.log")"
bin=$work/usr/bin
version=$(dpkg-deb -f "$deb" Version)
[ "$("$bin/zemlix-cli" --version)" = "zemlix-cli $version" ] || fail "zemlix-cli --version is not $version"
[ "$("$bin/zemlix" --version)" = "zemlix $version" ] || fail "zemlix --version is not $version"
"$bin/zemlix-cli" new "$work/SKLAD.ZMX"
[ "$(stat -c %s "$work/SKLAD.ZMX")" = 18942 ] || fail "zemlix-cli new wrote no template"

# The desktop program starts offscreen with the template. Installed, it keeps
# ZEMLIX.ini in the configuration folder, though its own folder is writable
# as every folder is for root.
home=$work/home
mkdir -p "$home"
env HOME="$home" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=offscreen \
  "$bin/zemlix" "$work/SKLAD.ZMX" >"$work/zemlix.log" 2>&1 &
pid=$!
ini=$home/config/zemlix/ZEMLIX.ini
last=""
for _ in $(seq 300); do
  if [ -f "$ini" ]; then IFS= read -r -d $'\r' last <"$ini" || true; fi
  [ "$last" = "$work/SKLAD.ZMX" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the desktop program ended: $(cat "$work/zemlix.log")"
  sleep 0.1
done
[ "$last" = "$work/SKLAD.ZMX" ] || fail "the desktop program did not record the template in $ini"
kill -0 "$pid" 2>/dev/null || fail "the desktop program ended: $(cat "$work/zemlix.log")"
[ ! -e "$bin/ZEMLIX.ini" ] || fail "ZEMLIX.ini was written beside the program"
echo "package check: $(basename "$deb") passed"
