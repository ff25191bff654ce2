// The MIDI module's one export.
#include "platform/audio/module/AudioModules.h"

extern "C" [[gnu::visibility("default")]] const audio::MidiEntries* melovia_midi_entries() {
    return &audio::MidiEntryTable();
}
