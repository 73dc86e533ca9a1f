# Sourced by the tool-bound tests: `need TOOL...` skips the test (status 77,
# which CTest shows as skipped) when a tool is missing, or fails it under
# CI=true, where a skip would let a green run hide an untested part.
# `need_file FILE PACKAGE` does the same for a file that a package installs.
missing_for_test() {
  if [ "${CI:-}" = true ]; then
    echo "missing under CI: $*" >&2
    exit 1
  fi
  echo "skipped: needs $*"
  exit 77
}
need() {
  local missing=()
  for tool in "$@"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  missing_for_test "${missing[*]}"
}
need_file() {
  [ -e "$1" ] || missing_for_test "$1 (package $2)"
}
