#!/usr/bin/env bash
# Runs every fuzz target of the fuzz preset for SECONDS each (default 30) on a copy of its seed inputs, one
# after the other. A crash fails the run; its input is kept in build/fuzz/findings/ to replay with
#   ./build/fuzz/bin/fuzz_NAME build/fuzz/findings/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
bin=build/fuzz/bin
findings=build/fuzz/findings
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings"

# fuzz NAME DICTIONARY SEED...: one target on a fresh corpus made of the seeds.
fuzz() {
    local name=$1 dictionary=$2
    shift 2
    mkdir -p "$work/$name"
    cp "$@" "$work/$name/"
    if ! "$bin/fuzz_$name" -max_total_time="$seconds" -dict="$dictionary" -artifact_prefix="$findings/" \
        -print_final_stats=1 "$work/$name" >"$work/$name.log" 2>&1; then
        tail -n 40 "$work/$name.log"
        echo "fuzz_$name: failed; the input is in $findings/" >&2
        return 1
    fi
    echo "fuzz_$name: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$name.log" | grep -o '[0-9]*$') runs in ${seconds} s, $(grep -o 'cov: [0-9]*' "$work/$name.log" | tail -n 1), $(ls "$work/$name" | wc -l) inputs in the corpus, no crash"
}

fuzz configuration fuzz/json.dict fuzz/corpus/configuration/*
fuzz settings_store fuzz/json.dict fuzz/corpus/settings_store/*
# The shipped scenes are the scene reader's seeds, with a few that place templates in templates.
fuzz scene fuzz/scene.dict assets/scenes/*.json fuzz/corpus/scene/*
fuzz replay fuzz/json.dict fuzz/corpus/replay/*
fuzz catalog fuzz/catalog.dict fuzz/corpus/catalog/*
# The server's reader of client messages, with the protocol's words besides JSON's.
fuzz server_message fuzz/server_message.dict fuzz/corpus/server_message/*
fuzz online_message fuzz/online.dict fuzz/corpus/online_message/*
