#!/usr/bin/env bash
# The program's own folders talk to the toolkit, the audio libraries, the
# network and the platform's implementations only through the interface
# headers in platform/; fail when anything else slips in.
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(app search playback radio download resources)
libraries='Q[A-Za-z]+|Qt[A-Za-z]*/|libav|libsw|SDL|curl/|fluidsynth|png\.h|httplib\.h'
sockets='sys/socket\.h|netdb\.h|arpa/inet\.h|netinet/|poll\.h'
implementations='platform/[a-z]+/(engine|qt|curl|png|socket)/'
pattern="#[[:space:]]*include[[:space:]]*[<\"]($libraries|$sockets|$implementations)"
# main.cpp builds the real layers, so it alone may name them.
if hits=$(grep -rnE "$pattern" "${folders[@]}" 2>/dev/null | grep -v '^app/main\.cpp:'); then
    echo "Toolkit, network or platform implementation headers in the program's own folders"
    echo "(keep them behind platform/'s interfaces):"
    echo "$hits"
    exit 1
fi

# The subsystems meet only on the state record: of app/ they see its headers.
state='app/(AppState|Controls|Platform|TextArray)\.h'
if hits=$(grep -rnE '#[[:space:]]*include[[:space:]]*"app/' search playback radio download 2>/dev/null |
          grep -vE "\"$state\""); then
    echo "The subsystems include app/ beyond the state record:"
    echo "$hits"
    exit 1
fi
