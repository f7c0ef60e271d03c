#!/usr/bin/env bash
# Fails, naming every line that differs, when a C++ source of the project is
# not formatted as the committed .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t listed < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t listed < <(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print)
fi
files=()
for file in "${listed[@]}"; do
  [ -f "$file" ] && files+=("$file")
done

clang-format --dry-run --Werror "${files[@]}"
echo "clang-format: ${#files[@]} sources as .clang-format says"
