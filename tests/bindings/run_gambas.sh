#!/usr/bin/env bash
# Runs a Gambas script with gbs3 against the binding's vornix.gbs: the script
# is copied next to it (it says Include "vornix.gbs") into WORK_DIR.
# Usage: run_gambas.sh SCRIPT.gbs GAMBAS_DIR WORK_DIR
set -euo pipefail
script=$1 gambas=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cp "$gambas/vornix.gbs" "$script" "$work/"
VORNIX_TEST_TITLES=$(dirname "$(readlink -f "$0")")/window-titles.sh gbs3 -c "$work/$(basename "$script")"
