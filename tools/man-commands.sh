#!/usr/bin/env bash
# The COMMANDS section of zemlix-cli(1), for help2man --include: each
# command's own --help, in the order zemlix-cli lists them.
#     man-commands.sh PATH/TO/zemlix-cli > commands.h2m
set -euo pipefail
cli=$1
echo "[COMMANDS]"
"$cli" --complete | grep -v '^-' | while IFS= read -r command; do
  echo ".SS $command"
  echo ".nf"
  # Backslashes and a leading dot or quote would be read as roff.
  "$cli" "$command" --help | sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/"
  echo ".fi"
done
