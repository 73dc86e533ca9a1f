# Sourced by the tool-bound tests: `need TOOL...` skips the test (status 77,
# which CTest shows as skipped) when a tool is missing, or fails it under
# CI=true, where a skip would let a green run hide an untested part.
need() {
  local missing=()
  for tool in "$@"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "${CI:-}" = true ]; then
    echo "missing under CI: ${missing[*]}" >&2
    exit 1
  fi
  echo "skipped: needs ${missing[*]}"
  exit 77
}
