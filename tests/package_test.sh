#!/usr/bin/env bash
# Installs into a scratch prefix, builds the .deb and .tar.gz, unpacks the
# .deb and runs the unpacked program through a piped whole run.
set -euo pipefail
. "${0%/*}/need.sh"
need cpack dpkg-deb dpkg-shlibdeps file
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
test -x "$work/prefix/bin/forel"
test -f "$work/prefix/share/man/man1/forel.1"
test -f "$work/prefix/share/forel/three-groups.txt"

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G "DEB;TGZ" >/dev/null)
deb=$(ls "$work"/forel_"$version"_*.deb)
ls "$work"/forel-"$version"-*.tar.gz >/dev/null

contents=$(dpkg-deb -c "$deb")
grep -q ' \./usr/bin/forel$' <<<"$contents"
grep -q ' \./usr/share/man/man1/forel\.1$' <<<"$contents"
for set in three-groups close-pair outliers even-spread; do
  grep -q " \./usr/share/forel/$set\.txt$" <<<"$contents"
  tar -tzf "$work"/forel-"$version"-*.tar.gz | grep -q "/share/forel/$set\.txt$"
done
[ "$(dpkg-deb -f "$deb" Package)" = forel ]
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ]
dpkg-deb -f "$deb" Depends | grep -q 'libc6'
dpkg-deb -f "$deb" Maintainer | grep -q '@'

dpkg-deb -x "$deb" "$work/unpacked"
out=$(printf '7\n1\n' | "$work/unpacked/usr/bin/forel")
grep -q 'Stopped at radius 0. Left without tacsons: ' <<<"$out"
grep -q '  06=01  07=01$' <<<"$out"
grep -q "forel $version" "$work/unpacked/usr/share/man/man1/forel.1"
echo "package: $(basename "$deb") ok"
