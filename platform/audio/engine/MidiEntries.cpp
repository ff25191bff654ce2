/*
 * Gives a table holding MidiDecoder::Open, built once on first use.
 */
#include "platform/audio/engine/DecoderModules.h"
#include "platform/audio/engine/MidiDecoder.h"

namespace audio {

const MidiEntries& MidiEntryTable() {
    static const MidiEntries entries{&MidiDecoder::Open};
    return entries;
}

}  // namespace audio
