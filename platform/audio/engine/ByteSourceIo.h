// FFmpeg's reading through a ByteSource: an AVIOContext whose callbacks read
// and seek the source, so FFmpeg itself opens no connection and no file.
//
// Threads: as the ByteSource's; the context is used by one thread at a time.
#pragma once

#include <memory>

#include "platform/audio/engine/ByteSource.h"

extern "C" {
#include <libavformat/avio.h>
}

namespace audio {

struct ByteSourceIoFreer {
    void operator()(AVIOContext* io) const;
};
using ByteSourceIoPtr = std::unique_ptr<AVIOContext, ByteSourceIoFreer>;

// Null when out of memory. source must outlive the context; seekable when
// the source knows its size.
ByteSourceIoPtr MakeByteSourceIo(ByteSource& source);

}  // namespace audio
