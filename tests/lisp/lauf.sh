#!/bin/sh
# SPDX-License-Identifier: MIT
# lauf.sh ORT PROGRAM ARGS... - runs PROGRAM with STL_TESTORT set to ORT,
# a fresh empty directory for the test's own files.
set -e
ort=$1
shift
rm -rf "$ort"
mkdir -p "$ort"
STL_TESTORT=$ort
export STL_TESTORT
exec "$@"
