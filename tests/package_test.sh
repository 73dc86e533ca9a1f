#!/usr/bin/env bash
# Installs into a scratch prefix, builds the .deb and .tar.gz, checks what
# they hold, that lintian finds nothing, and that every place that names
# the version names the same one; then runs the unpacked program.
set -euo pipefail
. "${0%/*}/need.sh"
need cpack dpkg-deb dpkg-shlibdeps file lintian gzip
build=$1
version=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What an install and the packages hold, below the prefix.
installed=(
  bin/forel
  share/man/man1/forel.1.gz
  share/bash-completion/completions/forel
  share/doc/forel/copyright
  share/doc/forel/changelog.gz
  share/forel/three-groups.txt
  share/forel/close-pair.txt
  share/forel/outliers.txt
  share/forel/even-spread.txt
  share/forel/marks.txt
)

cmake --install "$build" --strip --prefix "$work/prefix" >/dev/null
for file in "${installed[@]}"; do
  test -f "$work/prefix/$file" || { echo "not installed: $file"; exit 1; }
done
test -x "$work/prefix/bin/forel"

# The completion, found from the install as the README says: where the
# bash-completion package looks for a user's completions.
loader=/usr/share/bash-completion/bash_completion
if [ ! -f "$loader" ]; then
  [ "${CI:-}" = true ] && { echo "missing under CI: $loader" >&2; exit 1; }
  echo "skipped: needs the bash-completion package"
  exit 77
fi
completed=$(XDG_DATA_HOME="$work/prefix/share" bash -c '
  . /usr/share/bash-completion/bash_completion
  __load_completion forel || exit 1
  COMP_WORDS=(forel --col) COMP_CWORD=1
  _forel
  echo "${COMPREPLY[*]}"')
[ "$completed" = "--color --color=" ] || {
  echo "completion from the install: '$completed'"
  exit 1
}

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G "DEB;TGZ" >/dev/null)
deb=$(ls "$work"/forel_"$version"_*.deb)
tgz=$(ls "$work"/forel-"$version"-*.tar.gz)
contents=$(dpkg-deb -c "$deb")
archive=$(tar -tzf "$tgz")
for file in "${installed[@]}"; do
  grep -q " \./usr/$file\$" <<<"$contents" || { echo "not in the .deb: $file"; exit 1; }
  grep -q "/$file\$" <<<"$archive" || { echo "not in the .tar.gz: $file"; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Package)" = forel ]
dpkg-deb -f "$deb" Depends | grep -q 'libc6'
dpkg-deb -f "$deb" Maintainer | grep -q '@'

# lintian at its default level: no error and no warning.
tags=$(lintian "$deb" 2>/dev/null | grep -E '^[EW]: ' || true)
if [ -n "$tags" ]; then
  printf 'lintian:\n%s\n' "$tags"
  exit 1
fi

dpkg-deb -x "$deb" "$work/unpacked"
usr=$work/unpacked/usr
# One version everywhere: the build's, the program's, the manual's, the
# package's and both changelogs'.
[ "$("$usr/bin/forel" --version)" = "forel $version" ]
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ]
# (Whole texts in variables: grep -q ends early, and the writer's SIGPIPE
# would fail the pipeline.)
manual=$(gzip -dc "$usr/share/man/man1/forel.1.gz")
grep -q "\"forel $version\"" <<<"$manual"
changelog=$(gzip -dc "$usr/share/doc/forel/changelog.gz")
[ "${changelog%%$'\n'*}" = "forel ($version) unstable; urgency=medium" ]
# The newest release; changes not released yet may stand above it.
[[ "$(grep -m1 '^## \[[0-9]' "$source/CHANGELOG.md")" == "## [$version] - "* ]]

out=$(printf '7\n1\n' | "$usr/bin/forel")
grep -q 'Stopped at radius 0. Left without tacsons: ' <<<"$out"
grep -q '  06=01  07=01$' <<<"$out"
out=$("$usr/bin/forel" --data "$usr/share/forel/three-groups.txt" </dev/null)
grep -q 'N=18; Range=1--91 ...' <<<"$out"
# --help names the sample sets where they are: the package's and an
# install's to any prefix.
help=$("$usr/bin/forel" --help)
grep -qF "sample sets are in $usr/share/forel" <<<"$help"
help=$("$work/prefix/bin/forel" --help)
grep -qF "sample sets are in $work/prefix/share/forel" <<<"$help"
echo "package: $(basename "$deb") ok"
