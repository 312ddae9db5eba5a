#!/usr/bin/env bash
# Builds the Debian package from a build's programs and the built web page,
# looks inside it, installs it into a throw-away root with dpkg and plays the
# installed demo from there, as an installed `fablemoor demo` would; lintian
# checks it where it is installed. Skips (status 77) without dpkg-deb or
# without the web page (scripts/build-web.sh builds it).
# Usage: package_test.sh SOURCE-DIR BUILD-DIR
set -uo pipefail
source=$1
build=$2
web=$source/build/web
for tool in dpkg dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed: the package test needs Debian's dpkg-dev"
    exit 77
  fi
done
if [ ! -f "$web/index.html" ]; then
  echo "the web page is not built in $web: run scripts/build-web.sh first"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}

if ! package=$("$source/scripts/package.sh" --prebuilt --build "$build" --web "$web" \
  --output "$work" | tail -n 1) || [ ! -f "$package" ]; then
  echo "FAILED: scripts/package.sh made no package"
  exit 1
fi
version=$(sed -n 's/^project(fablemoor VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
arch=$(dpkg --print-architecture)
case $(basename "$package") in
  "fablemoor_${version}-"*"_$arch.deb") ;;
  *) fail "the package is named $(basename "$package"), not fablemoor_${version}-N_$arch.deb" ;;
esac

# What the control file says.
info=$(dpkg-deb -I "$package")
for field in "Package: fablemoor" "Version: $version-" "Architecture: $arch" "Section: games" \
  "Depends: .*libc6" "Maintainer: .*<.*@.*>" "Installed-Size: [0-9]"; do
  grep -q "^ $field" <<<"$info" || fail "the control file has no '$field'"
done
# What it holds, with its modes.
contents=$(dpkg-deb -c "$package")
for entry in "-rwxr-xr-x root/root .* ./usr/games/fablemoor$" \
  "-rwxr-xr-x root/root .* ./usr/bin/fablemoor-db$" \
  "-rw-r--r-- root/root .* ./usr/share/man/man6/fablemoor.6.gz$" \
  "-rw-r--r-- root/root .* ./usr/share/man/man1/fablemoor-db.1.gz$" \
  "-rw-r--r-- root/root .* ./usr/share/fablemoor/DEMO.ADV$" \
  "./usr/share/fablemoor/web/index.html$" "./usr/share/fablemoor/web/fablemoor.wasm$" \
  "./usr/share/fablemoor/web/fablemoor.js$" "./usr/share/fablemoor/web/DEMO.ADV" \
  "./usr/share/doc/fablemoor/copyright$" "./usr/share/doc/fablemoor/changelog.Debian.gz$" \
  "./usr/share/doc/fablemoor/adventure-source.md.gz$"; do
  grep -q -- "$entry" <<<"$contents" || fail "the package holds no '$entry'"
done
grep -q -- '-rw.* ./usr/share/man/.*[0-9]$' <<<"$contents" && fail "a manual page is not gzipped"

# Installed into a root of its own: dpkg's database there, its dependencies
# being this machine's.
root=$work/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
dpkg_root=(dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless
  --log=/dev/null)
if ! "${dpkg_root[@]}" -i "$package" >"$work/dpkg.log" 2>&1; then
  cat "$work/dpkg.log"
  echo "FAILED: dpkg could not install the package into $root"
  exit 1
fi
"${dpkg_root[@]}" -s fablemoor | grep -q "^Status: install ok installed" ||
  fail "dpkg does not list the package as installed"

for page in usr/share/man/man6/fablemoor.6.gz usr/share/man/man1/fablemoor-db.1.gz; do
  warnings=$(gzip -dc "$root/$page" | groff -ww -z -man 2>&1) || fail "$page does not unpack"
  [ -z "$warnings" ] || fail "$page: $warnings"
done
gzip -dc "$root/usr/share/doc/fablemoor/changelog.Debian.gz" | head -n 1 |
  grep -q "^fablemoor ($version-[0-9]*) " || fail "changelog.Debian.gz does not start with $version"
head -n 1 "$root/usr/share/doc/fablemoor/copyright" |
  grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not in the machine-readable format"

# The installed programs, run from the installed tree.
out=$("$root/usr/games/fablemoor" --version) && [ "$out" = "fablemoor $version" ] ||
  fail "fablemoor --version says '$out'"
"$root/usr/bin/fablemoor-db" --help >"$work/help" 2>&1 && grep -q "fablemoor-db" "$work/help" ||
  fail "fablemoor-db --help: $(head -n 3 "$work/help")"
# The demo by its name alone, from a folder without it, through the data folders.
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && XDG_DATA_DIRS=$work/nothing-here:$root/usr/share \
  "$root/usr/games/fablemoor" --plain --seed 1 demo \
  <"$root/usr/share/fablemoor/demo.walkthrough" >"$work/transcript" 2>"$work/err")
status=$?
[ "$status" -eq 0 ] || fail "fablemoor --plain demo exited with $status: $(cat "$work/err")"
diff -u --label expected --label installed "$source/adventures/demo.transcript" "$work/transcript" ||
  fail "the installed demo does not play as adventures/demo.transcript says"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "playing the demo left files: $(ls -A "$work/elsewhere")"
# Without the data folders, the name alone finds nothing.
(cd "$work/elsewhere" && XDG_DATA_DIRS=$work/nothing-here "$root/usr/games/fablemoor" --plain demo \
  </dev/null >/dev/null 2>"$work/err")
[ $? -eq 1 ] && grep -q "demo.ADV" "$work/err" ||
  fail "without the data folders 'demo' was found: $(cat "$work/err")"

"${dpkg_root[@]}" -r fablemoor >"$work/dpkg.log" 2>&1 || fail "dpkg could not remove the package"
left=$(cd "$root" && find . -path ./var -prune -o -type f -print)
[ -z "$left" ] || fail "removing the package left: $left"

if command -v lintian >/dev/null; then
  # Errors fail; warnings and notes are shown.
  report=$(lintian --fail-on error "$package" 2>&1) || fail "lintian reports errors"
  grep -v "root privileges" <<<"$report"
else
  echo "lintian is not installed: the package was not checked by it"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the package failed"
  exit 1
fi
echo "package: $(basename "$package") builds, installs, plays its demo and is removed"
