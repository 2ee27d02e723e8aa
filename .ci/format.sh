#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# format.sh - the tree's C and C++ sources are formatted as .clang-format
# says (clang-format --dry-run --Werror), and every source file names its
# licence in its head (.ci/koepfe.sh). Prints what differs and exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t quellen < <(git ls-files '*.cpp' '*.h' '*.c' | grep -v '^fuzz/saat/')
clang-format --dry-run --Werror "${quellen[@]}"
echo "format: ${#quellen[@]} C and C++ sources as .clang-format says"
.ci/koepfe.sh
echo "format: every source file names its licence in its head"
