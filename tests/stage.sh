#!/usr/bin/env bash
# What the test stages that ctest runs (window, page, dos, install, package, fuzz) share: a stage
# whose tools or build parts are missing is skipped with its reason (status 77, the tests'
# SKIP_RETURN_CODE). The reason is also noted for the summary that ctest prints at its end
# (tests/skipped_stages.cmake). Where KERVO_STAGES_REQUIRED=1, as in the test command, which
# installs everything first, such a stage fails instead.
# Sourced by the stages; run as `tests/stage.sh skip REASON...` it skips a stage that a build
# cannot have at all.

# Skips the stage, or fails it where every stage must run.
skip_stage() {
  if [ "${KERVO_STAGES_REQUIRED:-0}" = 1 ]; then
    echo "FAIL: $* (every stage must run here)" >&2
    exit 1
  fi
  echo "SKIP: $*"
  if [ -n "${KERVO_SKIP_NOTES:-}" ] && [ -n "${KERVO_STAGE:-}" ]; then
    mkdir -p "$KERVO_SKIP_NOTES"
    echo "$KERVO_STAGE: $*" >"$KERVO_SKIP_NOTES/$KERVO_STAGE"
  fi
  exit 77
}

# Skips the stage unless every program named is installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip_stage "no $tool (scripts/setup.sh installs it)"
  done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  if [ "${1:-}" != skip ] || [ $# -lt 2 ]; then
    echo "usage: $0 skip REASON..." >&2
    exit 2
  fi
  shift
  skip_stage "$@"
fi
