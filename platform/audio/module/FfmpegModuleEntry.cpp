// The FFmpeg module's one export.
#include "platform/audio/module/AudioModules.h"

extern "C" [[gnu::visibility("default")]] const audio::FfmpegEntries* melovia_ffmpeg_entries() {
    return &audio::FfmpegEntryTable();
}
