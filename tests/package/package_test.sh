#!/usr/bin/env bash
# The Debian package from build to removal: made by scripts/deb, checked by lintian and the desktop's
# validators, installed by dpkg into a throw-away root, its programs run, and purged without a trace.
# The machine's own packages are never touched: the root has a dpkg database of its own, and the
# dependencies it lacks are checked against the machine's packages by a simulated apt install instead.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
root="$work/root"
sim=
cleanup() {
  [ -z "$sim" ] || kill "$sim" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}
# Each step's name, and how long the one before took.
step_start=$SECONDS
step() {
  [ -z "${step_name:-}" ] || echo "   $step_name took $((SECONDS - step_start)) s"
  step_name=$1
  step_start=$SECONDS
  echo "== $step_name"
}

step "build"
package=$("$source_dir/scripts/deb" | tail -n 1)
[ -f "$package" ] || fail "scripts/deb made no package"

step "lintian"
# A package outside Debian's archive closes no request-for-packaging bug.
lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$package"

step "dependencies"
# Every package the binaries need is on this machine: apt would install ours and nothing else.
apt-get install --simulate --no-install-recommends "$package" >"$work/apt.out" 2>&1 ||
  fail "apt cannot install the package here: $(cat "$work/apt.out")"
others=$(grep '^Inst ' "$work/apt.out" | grep -v '^Inst plimo-backup ' || true)
[ -z "$others" ] || fail "the dependencies are not all installed here: $others"

step "install"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(fakeroot)
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_in_root=("${as_root[@]}" dpkg --root="$root" --log="$work/dpkg.log")
"${dpkg_in_root[@]}" --force-depends --install "$package" >"$work/dpkg.out" 2>&1 ||
  fail "dpkg could not install it: $(cat "$work/dpkg.out")"

step "installed files"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null
for size in 16 22 24 32 48 64 128 256; do
  file "$root/usr/share/icons/hicolor/${size}x$size/apps/kr.quelm.PlimoBackup.png" |
    grep -q "PNG image data, $size x $size" || fail "no ${size}x$size icon"
done
for page in man1/plimo-backup man1/plimo-backup-gui man1/plimo-sim ko/man1/plimo-backup ko/man1/plimo-backup-gui \
  ko/man1/plimo-sim; do
  [ -f "$root/usr/share/man/$page.1.gz" ] || fail "no manual page $page"
done
if ldd "$root"/usr/bin/* | grep 'not found'; then fail "a library of the installed programs is missing"; fi

step "completion"
completions="$root/usr/share/bash-completion/completions"
complete_line() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _${1//-/_}; echo "${COMPREPLY[*]}"' \
    _ "$completions/$1" "$@"
}
[ "$(complete_line plimo-sim --kind '')" = "normal unregistered unused" ] || fail "plimo-sim --kind completion"
[ "$(complete_line plimo-backup --open --n)" = "--name" ] || fail "plimo-backup completion offers --no-open after --open"
[ "$(complete_line plimo-backup export --to w)" = "wordpress" ] || fail "plimo-backup export --to completion"

step "run the installed programs"
[ "$("$root/usr/bin/plimo-backup" --version)" = "plimo-backup 0.26" ] || fail "plimo-backup --version"
[ "$("$root/usr/bin/plimo-backup-gui" --version)" = "plimo-backup-gui 0.26" ] || fail "plimo-backup-gui --version"
"$root/usr/bin/plimo-sim" --idle-exit 60 >"$work/sim.out" 2>&1 &
sim=$!
proxy=
for _ in $(seq 100); do
  proxy=$(head -n 1 "$work/sim.out")
  [ -n "$proxy" ] && break
  sleep 0.1
done
[ -n "$proxy" ] || fail "the installed plimo-sim did not start: $(cat "$work/sim.out")"
PLIMO_PASSWORD=demo http_proxy="$proxy" "$root/usr/bin/plimo-backup" --id demo --out "$work/out" --no-open --quiet ||
  fail "the installed plimo-backup ended with status $? backing up the sample blog"
archive="$work/out/블로그백업"
[ -f "$archive/index.html" ] && [ -f "$archive/P1.html" ] || fail "the backup has no index.html or P1.html"
[ ! -e "$archive/에러정보.txt" ] || fail "the backup missed files: $(cat "$archive/에러정보.txt")"

step "remove"
"${dpkg_in_root[@]}" --purge plimo-backup >"$work/dpkg.out" 2>&1 || fail "dpkg could not remove it: $(cat "$work/dpkg.out")"
left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" -not -path "$root/var/lib/dpkg*")
[ -z "$left" ] || fail "the removal left: $left"
if "${dpkg_in_root[@]}" --status plimo-backup >/dev/null 2>&1; then fail "dpkg still lists the package"; fi
step "done"
echo "package test: $package built, checked, installed into a throw-away root, run and removed"
