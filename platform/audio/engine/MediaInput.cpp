#include "platform/audio/engine/MediaInput.h"

#include "platform/audio/engine/EvidentFormat.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

namespace audio {

namespace {

struct DictionaryFreer {
    AVDictionary* dictionary = nullptr;
    ~DictionaryFreer() { av_dict_free(&dictionary); }
};

// Reads the stream headers; on failure closes the context and says why.
FormatContextPtr FindStreams(AVFormatContext* context, std::string& error) {
    FormatContextPtr owned(context);
    const int found = avformat_find_stream_info(owned.get(), nullptr);
    if (found < 0) {
        error = "no stream information: " + FfmpegErrorText(found);
        return nullptr;
    }
    return owned;
}

}  // namespace

std::string FfmpegErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

namespace {

FormatContextPtr OpenMediaFileAs(const std::filesystem::path& path, const AVInputFormat* format,
                                 std::string& error) {
    AVFormatContext* context = nullptr;
    DictionaryFreer options;
    // A local file may be a playlist or manifest too; keep it to local files.
    av_dict_set(&options.dictionary, "protocol_whitelist", "file", 0);
    const int opened =
        avformat_open_input(&context, path.string().c_str(), format, &options.dictionary);
    if (opened < 0) {
        error = FfmpegErrorText(opened);
        return nullptr;
    }
    return FindStreams(context, error);
}

}  // namespace

FormatContextPtr OpenMediaFile(const std::filesystem::path& path, std::string& error) {
    const EvidentKind kind = EvidentFormat(path);
    if (kind != EvidentKind::Other) {
        const AVInputFormat* evident = av_find_input_format(kind == EvidentKind::Wav ? "wav" : "mp3");
        if (FormatContextPtr opened = OpenMediaFileAs(path, evident, error)) return opened;
    }
    // Whatever the head seemed to say, every demuxer gets its say.
    return OpenMediaFileAs(path, nullptr, error);
}

FormatContextPtr OpenMediaStream(AVIOContext* io, const std::string& name, NetworkGuard& guard,
                                 std::string& error) {
    AVFormatContext* context = avformat_alloc_context();
    if (context == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    context->interrupt_callback.callback = &NetworkGuard::Check;
    context->interrupt_callback.opaque = &guard;
    context->pb = io;
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Whatever a playlist or manifest names stays unopened: the stream's
    // bytes are all FFmpeg reads.
    context->io_open = [](AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
        return AVERROR(EPERM);
    };

    DictionaryFreer options;
    auto set = [&](const char* key, const char* value) {
        av_dict_set(&options.dictionary, key, value, 0);
    };
    set("protocol_whitelist", "none");
    // Radio streams trickle in at their bit rate: start from what a moment brings
    // instead of waiting for seconds of it.
    set("probesize", "65536");
    set("analyzeduration", "250000");

    const int opened = avformat_open_input(&context, name.c_str(), nullptr, &options.dictionary);
    if (opened < 0) {
        error = NetworkGuard::Check(&guard) || opened == AVERROR_EXIT ? "no answer in time"
                                                                       : FfmpegErrorText(opened);
        return nullptr;
    }
    return FindStreams(context, error);
}

}  // namespace audio
