#!/usr/bin/env bash
# Runs a built vhfedi on the bundled sample log through the piped console, in scratch/ under
# the repository root, and lists the files it wrote. Builds nothing.
#
#   examples/run-sample.sh build/default/vhfedi
#
# sample.keys holds the keys of the dialogue in the order it asks for them, with CR (13) as
# Enter: "sample" Enter (base name), "JO70EC" Enter (own locator), A (measure distances),
# A (fill the dupe sheet). The keys of later questions go at its end.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 PATH-TO-VHFEDI" >&2
    exit 2
fi
binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
examples="$(cd "$(dirname "$0")" && pwd)"
scratch="$examples/../scratch"

rm -rf "$scratch"
mkdir -p "$scratch"
cp "$examples/sample.dat" "$scratch/"
cd "$scratch"

status=0
"$binary" < "$examples/sample.keys" > transcript.txt || status=$?
echo "vhfedi ended with status $status; the screen transcript is in scratch/transcript.txt"
echo "files in scratch/:"
ls -l
exit "$status"
