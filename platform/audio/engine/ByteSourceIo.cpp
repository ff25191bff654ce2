/*
 * Bridges FFmpeg's custom I/O to a ByteSource. ReadPacket and SeekTo turn the source's counts and
 * failures into AVERROR codes, and MakeByteSourceIo wires them into a read-only AVIOContext with a
 * 32 KiB buffer. The context keeps a raw pointer to the source, so the source must outlive it.
 */
#include "platform/audio/engine/ByteSourceIo.h"

#include <cstdio>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace audio {

namespace {

constexpr int kBufferBytes = 32 * 1024;

int ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
    const std::int64_t got = static_cast<ByteSource*>(opaque)->Read(buffer, size);
    if (got > 0) return static_cast<int>(got);
    // The source's 0 (end) becomes AVERROR_EOF, and its -1 (failure or interrupt) becomes EIO.
    return got == 0 ? AVERROR_EOF : AVERROR(EIO);
}

std::int64_t SeekTo(void* opaque, std::int64_t offset, int whence) {
    auto& source = *static_cast<ByteSource*>(opaque);
    const std::int64_t size = source.Size();
    // AVSEEK_SIZE asks only for the total size, and a live stream of size -1 answers ENOSYS.
    if (whence & AVSEEK_SIZE) return size >= 0 ? size : AVERROR(ENOSYS);
    std::int64_t target = offset;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            target += source.Position();
            break;
        case SEEK_END:
            if (size < 0) return AVERROR(ENOSYS);
            target += size;
            break;
        default:
            return AVERROR(EINVAL);
    }
    // Example: with a size of 1000, SEEK_END and offset -200 give target 800, while offset 10
    // gives 1010, which is refused as past the end. An unknown size skips the upper bound.
    if (target < 0 || (size >= 0 && target > size)) return AVERROR(EINVAL);
    return source.Seek(target) ? target : AVERROR(EIO);
}

}  // namespace

void ByteSourceIoFreer::operator()(AVIOContext* io) const {
    av_freep(&io->buffer);  // FFmpeg may have swapped the one we gave it
    avio_context_free(&io);
}

ByteSourceIoPtr MakeByteSourceIo(ByteSource& source) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (buffer == nullptr) return nullptr;
    AVIOContext* io =
        avio_alloc_context(buffer, kBufferBytes, 0, &source, &ReadPacket, nullptr, &SeekTo);
    if (io == nullptr) {
        av_free(buffer);
        return nullptr;
    }
    // Every place of a known size can be reached; an endless stream has none.
    io->seekable = source.Size() >= 0 ? AVIO_SEEKABLE_NORMAL : 0;
    return ByteSourceIoPtr(io);
}

}  // namespace audio
