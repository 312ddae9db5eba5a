#!/usr/bin/env bash
# Builds the Debian package build/package/fablemoor_VERSION_ARCH.deb: the two
# programs (stripped; the game in /usr/games as Debian's policy has it,
# fablemoor-db in /usr/bin), their manual pages (gzipped), the demo adventure in
# /usr/share/fablemoor, the web page in /usr/share/fablemoor/web, and in
# /usr/share/doc/fablemoor the machine-readable copyright file and
# changelog.Debian.gz, from packaging/debian/, and the adventure source format
# (docs/adventure-source.md, gzipped). Builds the player in
# build/release and the page with scripts/build-web.sh first, unless
# --prebuilt is given: then it takes the programs from build/release and the
# page from build/web as they are (--build DIR and --web DIR name others).
# --output DIR puts the package in DIR.
# With --lintian, checks the package with lintian (errors fail the script).
# Prints the package's path last. Needs dpkg-deb and dpkg-shlibdeps (dpkg-dev).
set -euo pipefail
here=$PWD
cd "$(dirname "$0")/.."
top=$PWD
# A folder named on the command line is taken from where the script was called.
given() { (cd "$here" && realpath -m -- "$1"); }
build=build/release
web=build/web
output=build/package
prebuilt=false
lintian=false
while [ $# -gt 0 ]; do
  case $1 in
    --prebuilt) prebuilt=true ;;
    --lintian) lintian=true ;;
    --output) output=$(given "${2:?--output needs a folder}"); shift ;;
    --build) build=$(given "${2:?--build needs a folder}"); shift ;;
    --web) web=$(given "${2:?--web needs a folder}"); shift ;;
    -h | --help) sed -n '2,15s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "usage: scripts/package.sh [--prebuilt] [--build DIR] [--web DIR] [--lintian] [--output DIR]" >&2; exit 2 ;;
  esac
  shift
done
for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "package.sh: $tool is not installed (Debian's dpkg-dev)" >&2
    exit 2
  fi
done

if ! $prebuilt; then
  echo "Building the programs in $build and the web page in $web..."
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j "${FABLEMOOR_JOBS:-$(nproc)}" --target fablemoor fablemoor-db adventures
  scripts/build-web.sh
fi
for file in "$build/fablemoor" "$build/fablemoor-db" "$build/adventures/DEMO.ADV" "$web/index.html"; do
  if [ ! -f "$file" ]; then
    echo "package.sh: $file is missing; run scripts/package.sh without --prebuilt" >&2
    exit 2
  fi
done

version=$(sed -n 's/^project(fablemoor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The package's version is the program's and the latest revision in the changelog.
revision=$(sed -n '1s/^fablemoor (\([^)]*\)).*/\1/p' packaging/debian/changelog)
case $revision in
  "$version"-*) ;;
  *) echo "package.sh: packaging/debian/changelog starts with $revision, not $version-N" >&2; exit 1 ;;
esac
arch=$(dpkg --print-architecture)
maintainer=$(sed -n 's/^ -- \(.*>\)  .*/\1/p' packaging/debian/changelog | head -n 1)

stage=$(mktemp -d "${TMPDIR:-/tmp}/fablemoor-package.XXXXXX")
trap 'rm -rf "$stage"' EXIT
root=$stage/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
mkdir -p "$root/usr/games"
mv "$root/usr/bin/fablemoor" "$root/usr/games/fablemoor"
strip --remove-section=.comment --remove-section=.note "$root/usr/games/fablemoor" \
  "$root/usr/bin/fablemoor-db"
doc=$root/usr/share/doc/fablemoor
mkdir -p "$doc" "$root/usr/share/fablemoor/web" "$root/usr/share/lintian/overrides"
cp -r "$web"/. "$root/usr/share/fablemoor/web/"
# The page's demo is the one beside it, once.
if cmp -s "$root/usr/share/fablemoor/web/DEMO.ADV" "$root/usr/share/fablemoor/DEMO.ADV"; then
  ln -sf ../DEMO.ADV "$root/usr/share/fablemoor/web/DEMO.ADV"
fi
cp packaging/debian/copyright "$doc/copyright"
gzip -9n <packaging/debian/changelog >"$doc/changelog.Debian.gz"
# The source format that fablemoor-db's manual page points to.
gzip -9n <docs/adventure-source.md >"$doc/adventure-source.md.gz"
cp packaging/debian/lintian-overrides "$root/usr/share/lintian/overrides/fablemoor"
find "$root/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9nf {} +
# What the build's umask left aside: directories and programs 755, the rest 644.
find "$root" -type d -exec chmod 755 {} +
find "$root" -type f -exec chmod 644 {} +
chmod 755 "$root/usr/bin/"* "$root/usr/games/"*

# The libraries the programs link, as dpkg-shlibdeps names their packages.
mkdir -p "$stage/debian"
printf 'Source: fablemoor\n\nPackage: fablemoor\nArchitecture: any\n' >"$stage/debian/control"
depends=$(cd "$stage" && dpkg-shlibdeps -O root/usr/games/fablemoor root/usr/bin/fablemoor-db 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package.sh: dpkg-shlibdeps found no libraries" >&2; exit 1; }

mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/md5sums"
installed_size=$(du -sk --apparent-size --exclude=DEBIAN "$root" | cut -f1)
sed -e "s|@VERSION@|$revision|" -e "s|@ARCH@|$arch|" -e "s|@MAINTAINER@|$maintainer|" \
  -e "s|@INSTALLED_SIZE@|$installed_size|" -e "s|@DEPENDS@|$depends|" \
  packaging/debian/control.in >"$root/DEBIAN/control"

mkdir -p "$output"
package=$output/fablemoor_${revision}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$package" >/dev/null
if $lintian; then
  if ! command -v lintian >/dev/null; then
    echo "package.sh: lintian is not installed (scripts/install-deps.sh installs it)" >&2
    exit 2
  fi
  lintian --fail-on error "$package"
fi
case $package in
  /*) echo "$package" ;;
  *) echo "$top/$package" ;;
esac
