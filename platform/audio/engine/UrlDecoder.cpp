#include "platform/audio/engine/UrlDecoder.h"

#include "platform/audio/engine/CurlSource.h"
#include "platform/audio/engine/DecoderModules.h"
#include "platform/audio/engine/EvidentFormat.h"
#include "platform/audio/engine/Mpg123Decoder.h"

namespace audio {

namespace {

// The one place that picks the decoder of a network stream: plain MP3 (the
// search service's tracks, most stations) through libmpg123, anything else or
// in doubt through FFmpeg, loaded only then.
std::unique_ptr<Decoder> OpenStreamDecoder(std::unique_ptr<CurlSource> source,
                                           const std::string& url, int outputRate,
                                           std::shared_ptr<NetworkGuard> guard,
                                           std::string& error) {
    std::string head = source->Head(4096);
    // A tag too long for that (the source keeps at most some 256 KiB for
    // stepping back; a longer one leaves it to FFmpeg) is read past to the
    // frame after it.
    if (const std::size_t needed = EvidentHeadBytes(head, head.size()); needed > head.size())
        head = source->Head(needed);
    if (IsPlainlyMp3Stream(source->ContentType(), head))
        return OpenMp3Stream(std::move(source), std::move(guard), outputRate, error);
    const FfmpegEntries* ffmpeg = FfmpegModule(error);
    return ffmpeg ? ffmpeg->openStream(std::move(source), url, outputRate, std::move(guard), error)
                  : nullptr;
}

}  // namespace

std::unique_ptr<Decoder> OpenUrlDecoder(const std::string& url, int outputRate,
                                        std::chrono::milliseconds timeout,
                                        const ReconnectPolicy& policy,
                                        std::shared_ptr<NetworkGuard> guard, std::string& error) {
    if (!IsHttpUrl(url)) {
        error = "only http:// and https:// addresses are played";
        return nullptr;
    }
    NetworkGuard& guardRef = *guard;
    // Connecting, the answer and probing the format share one time limit.
    guardRef.SetDeadline(std::chrono::steady_clock::now() + timeout);
    auto source = std::make_unique<CurlSource>(url, guardRef, policy, timeout);
    if (!source->Open(error)) {
        guardRef.ClearDeadline();
        return nullptr;
    }
    CurlSource& opened = *source;
    std::unique_ptr<Decoder> decoder =
        OpenStreamDecoder(std::move(source), url, outputRate, std::move(guard), error);
    // Past the deadline a decoder may still call it a success with what it
    // got; the stream is spoilt by then.
    if (decoder && NetworkGuard::Check(&guardRef)) {
        error = "no answer in time";
        decoder.reset();
    }
    guardRef.ClearDeadline();
    if (decoder) opened.AllowReconnects();
    return decoder;
}

}  // namespace audio
