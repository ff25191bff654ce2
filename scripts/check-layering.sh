#!/usr/bin/env bash
# The house's floors, bottom to top; a folder includes its own floor's headers
# and those of the floors below, never above, and the subsystems never each
# other's. The program's own folders talk to the toolkit, the audio libraries,
# the network and the platform's implementations only through the interface
# headers in platform/. Fails on any include that breaks either rule.
set -euo pipefail
cd "$(dirname "$0")/.."

floors=(
    "platform"                                 # our layers and the base libraries
    "state"                                    # the state record and its vocabulary
    "playback"                                 # stream starts and the transport
    "resources search radio download"          # the other subsystems, side by side
    "app"                                      # start-up, layout, the loop, dispatch
)

status=0
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"'

floor_of() {  # floor_of FOLDER: the index of its floor, empty when on none
    local i
    for i in "${!floors[@]}"; do
        for f in ${floors[$i]}; do
            [ "$f" = "$1" ] && { echo "$i"; return; }
        done
    done
}

for i in "${!floors[@]}"; do
    for folder in ${floors[$i]}; do
        while IFS= read -r hit; do
            target=$(sed -E 's|^[^"]*"([a-z_-]+)/.*|\1|' <<<"$hit")
            [ "$target" = "$folder" ] && continue
            other=$(floor_of "$target")
            [ -z "$other" ] && continue
            if [ "$other" -gt "$i" ]; then
                echo "Upward include (${folder}/ is below ${target}/): $hit"
                status=1
            elif [ "$other" -eq "$i" ]; then
                echo "Sideways include (${folder}/ and ${target}/ share a floor): $hit"
                status=1
            fi
        done < <(grep -rnE "$include[a-z_-]+/" "$folder" || true)
    done
done

folders=(app state search playback radio download resources)
libraries='Q[A-Za-z]+|Qt[A-Za-z]*/|libav|libsw|SDL|curl/|fluidsynth|png\.h|httplib\.h'
sockets='sys/socket\.h|netdb\.h|arpa/inet\.h|netinet/|poll\.h'
implementations='platform/[a-z]+/(engine|qt|curl|png|socket|module)/'
pattern="#[[:space:]]*include[[:space:]]*[<\"]($libraries|$sockets|$implementations)"
# main.cpp builds the real layers, so it alone may name them.
if hits=$(grep -rnE "$pattern" "${folders[@]}" 2>/dev/null | grep -v '^app/main\.cpp:'); then
    echo "Toolkit, network or platform implementation headers in the program's own folders"
    echo "(keep them behind platform/'s interfaces):"
    echo "$hits"
    status=1
fi
exit "$status"
