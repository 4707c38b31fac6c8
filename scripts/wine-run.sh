#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's prefix, locale and ODBC settings.
. "$(dirname "$0")/env.sh"
exec wine "$@"
