#!/usr/bin/env bash
# The built program's --help and the built manual page name the same subcommands.
# Usage: help_matches_manual.sh FORECAST MANUAL_PAGE
set -euo pipefail
from_help=$("$1" --help | sed -n 's/^  forecast \([a-z][a-z-]*\).*/\1/p' | sort -u)
from_manual=$(sed -n 's/^\.B forecast \([a-z].*\)$/\1/p' "$2" | sed 's/\\-/-/g' | sort -u)
if [ -z "$from_help" ] || [ "$from_help" != "$from_manual" ]; then
  echo "--help names:"; echo "$from_help"
  echo "the manual page names:"; echo "$from_manual"
  exit 1
fi
