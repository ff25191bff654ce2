#include "platform/audio/engine/DecoderModules.h"
#include "platform/audio/engine/FfmpegDecoder.h"

extern "C" {
#include <libavutil/log.h>
}

namespace audio {

const FfmpegEntries& FfmpegEntryTable() {
    static const FfmpegEntries entries = [] {
        // Failures are reported by our own one line each.
        av_log_set_level(AV_LOG_QUIET);
        return FfmpegEntries{&FfmpegDecoder::OpenFile, &FfmpegDecoder::OpenStream};
    }();
    return entries;
}

}  // namespace audio
