#!/usr/bin/env bash
# The bash completion of zemlix-cli, sourced as bash-completion would source
# it, asked for the candidates of a few command lines:
#     bash_completion_test.sh COMPLETION-SCRIPT FOLDER-OF-ZEMLIX-CLI
set -uo pipefail
script=$(realpath "$1")
PATH=$(realpath "$2"):$PATH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir sub
touch a.ZMX b.zmx c.json d.TXT e.txt f.bin sub/g.ZMX
# shellcheck source=/dev/null
source "$script"

failures=0
# expect "WORD WORD ... CURRENT" "CANDIDATE CANDIDATE ..." (sorted, space-separated)
expect() {
    read -r -a COMP_WORDS <<<"zemlix-cli $1"
    [[ $1 == *" " || -z $1 ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _zemlix_cli
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
    if [ "$got" != "$2" ]; then
        echo "FAILED: 'zemlix-cli $1' offers '$got', expected '$2'"
        failures=$((failures + 1))
    fi
}

# Every command is offered (others may come); a prefix narrows them.
expect_offered() {
    read -r -a COMP_WORDS <<<"zemlix-cli"
    COMP_WORDS+=("")
    COMP_CWORD=1
    _zemlix_cli
    local command
    for command in "$@"; do
        if ! printf '%s\n' "${COMPREPLY[@]}" | grep -qxF -- "$command"; then
            echo "FAILED: 'zemlix-cli ' does not offer $command"
            failures=$((failures + 1))
        fi
    done
    if printf '%s\n' "${COMPREPLY[@]}" | grep -q '^-'; then
        echo "FAILED: 'zemlix-cli ' offers options before a command"
        failures=$((failures + 1))
    fi
}
expect_offered diff download edit export image import info lookup new receive records render schema simulate validate
expect "im" "image import"
expect "-" "--help --version"
expect "nosuch " ""
expect "info " "a.ZMX b.zmx sub"
expect "info sub/" "sub/g.ZMX"
expect "import " "c.json sub"
expect "lookup " "d.TXT e.txt sub"
expect "image a.ZMX " "f.bin sub"
expect "download a.ZMX --" "--all-ports --help --irda --port --retries --speed"
expect "download a.ZMX --irda --sp" "--speed"
expect "download a.ZMX --port COM1 --speed 9600 " "--all-ports --help --irda --retries"
expect "export a.ZMX -o " "c.json sub"
expect "edit - --script-file " "a.ZMX b.zmx c.json d.TXT e.txt f.bin sub"
expect "edit " "a.ZMX b.zmx sub"
expect "validate a.ZMX " "a.ZMX b.zmx sub"
expect "simulate a.ZMX --keys " ""

# Serial ports: the devices there are, and paths once the word is one.
ports=$(for d in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM* /dev/ttyAMA* /dev/rfcomm* /dev/serial/by-id/*; do
    [ -e "$d" ] && echo "$d"; done | sort | paste -sd ' ')
expect "download a.ZMX --port " "$ports"
expect "receive out.txt --port ./s" "./sub"

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "bash completion: every case passed"
