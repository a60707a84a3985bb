#!/usr/bin/env bash
# The bash completion of qorvel-cli offers its subcommands, page kinds, sort keys and options.
# Usage: completion_test.sh COMPLETION_FILE
set -euo pipefail
source "$1"

# complete_line WORDS...: the completions bash would offer for the last word.
complete_line() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _qorvel_cli
    echo "${COMPREPLY[*]}"
}

check() {
    local expected=$1
    shift
    local actual
    actual=$(complete_line "$@")
    [ "$actual" == "$expected" ] || { echo "for '$*': expected '$expected', got '$actual'" >&2; exit 1; }
}

check "page" qorvel-cli pa
check "scan sort" qorvel-cli s
check "list frame jpeg images" qorvel-cli page ""
check "name title" qorvel-cli sort --by ""
check "name title" qorvel-cli index /web --sort ""
check "--from-row" qorvel-cli titles --fr
check "--jobs" qorvel-cli page jpeg list.LST --jo
check "--exif-orientation" qorvel-cli page jpeg list.LST --ex
check "--keep-going" qorvel-cli page jpeg list.LST --ke
check "--incremental" qorvel-cli page jpeg list.LST --inc
check "" qorvel-cli resize cat.jpg --height ""
echo "completion offers what qorvel-cli takes"
