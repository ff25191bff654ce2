/*
 * Opens a local file or a network stream through FFmpeg, picks its best audio stream and hands out
 * its audio as 16-bit stereo at the output rate. OpenFile and OpenStream build the decoder and
 * Prepare sets up the codec, the format and a length estimate. Read then loops: it takes a decoded
 * frame, or else reads a packet and sends it to the codec. Convert turns each frame into a chunk
 * through the resampler, and Drain empties the resampler at the end. Seek moves the demuxer and
 * sets nextFrame_ and seekTarget_, which Convert uses to drop audio before the target; the guard
 * lets other threads stop a long decode or seek.
 */
#include "platform/audio/engine/FfmpegDecoder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

namespace audio {

namespace {
// Counts packets the codec rejects one after another before Read fails; any accepted packet and
// any seek reset the count.
constexpr int kMaxBadPacketsInARow = 64;
// Upper bounds checked in Prepare against what the codec reports.
constexpr int kMaxSampleRate = 768000;
constexpr int kMaxChannels = 64;

// Timestamps and start times come from the file as it stands: sums and
// differences of them saturate instead of overflowing.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

// Subtracting a negative b can only overflow upward, a positive one only downward.
std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? INT64_MAX : INT64_MIN;
}
}  // namespace

FfmpegDecoder::FfmpegDecoder(std::shared_ptr<NetworkGuard> guard, int outputRate, bool network)
    : guard_(std::move(guard)), outputRate_(outputRate), network_(network) {}

std::unique_ptr<Decoder> FfmpegDecoder::OpenFile(const std::filesystem::path& path, int outputRate,
                                                 std::string& error) {
    // A file gets a guard of its own that no other thread holds; network is false, so
    // EstimateLength never treats it as endless.
    std::unique_ptr<FfmpegDecoder> decoder(
        new FfmpegDecoder(std::make_shared<NetworkGuard>(), outputRate, false));
    FormatContextPtr context = OpenMediaFile(path, error);
    if (!context || !decoder->Prepare(std::move(context), error)) return nullptr;
    return decoder;
}

std::unique_ptr<Decoder> FfmpegDecoder::OpenStream(std::unique_ptr<ByteSource> source,
                                                   const std::string& name, int outputRate,
                                                   std::shared_ptr<NetworkGuard> guard,
                                                   std::string& error) {
    // Taken before guard is moved away; the decoder then holds the shared pointer, which keeps
    // this reference valid while the open below runs.
    NetworkGuard& guardRef = *guard;
    std::unique_ptr<FfmpegDecoder> decoder(new FfmpegDecoder(std::move(guard), outputRate, true));
    // source_ has to be in place before io_ is made, since io_ reads through it; on any failure
    // below, the decoder is destroyed and closes the context, then io_, then source_.
    decoder->source_ = std::move(source);
    decoder->io_ = MakeByteSourceIo(*decoder->source_);
    if (!decoder->io_) {
        error = "out of memory";
        return nullptr;
    }
    FormatContextPtr context = OpenMediaStream(decoder->io_.get(), name, guardRef, error);
    if (!context || !decoder->Prepare(std::move(context), error)) return nullptr;
    return decoder;
}

bool FfmpegDecoder::Prepare(FormatContextPtr context, std::string& error) {
    formatContext_ = std::move(context);
    const AVCodec* codec = nullptr;
    // Chooses the audio stream and its decoder in one call; a file with no audio stream, or one
    // with no decoder available, is refused.
    streamIndex_ = av_find_best_stream(formatContext_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (streamIndex_ < 0 || codec == nullptr) {
        error = "no audio in it";
        return false;
    }
    // The demuxer then drops packets of the other streams, such as video or cover art; Read still
    // skips any that arrive.
    for (unsigned i = 0; i < formatContext_->nb_streams; ++i)
        if (static_cast<int>(i) != streamIndex_)
            formatContext_->streams[i]->discard = AVDISCARD_ALL;
    const AVStream& stream = *formatContext_->streams[streamIndex_];

    codec_.reset(avcodec_alloc_context3(codec));
    packet_.reset(av_packet_alloc());
    frame_.reset(av_frame_alloc());
    if (!codec_ || !packet_ || !frame_ ||
        avcodec_parameters_to_context(codec_.get(), stream.codecpar) < 0) {
        error = "out of memory";
        return false;
    }
    // Lets the codec read packet timestamps in the stream's time base, which Convert relies on
    // through best_effort_timestamp.
    codec_->pkt_timebase = stream.time_base;
    if (const int opened = avcodec_open2(codec_.get(), codec, nullptr); opened < 0) {
        error = "cannot decode it: " + FfmpegErrorText(opened);
        return false;
    }
    format_.sampleRate = codec_->sample_rate;
    format_.channels = codec_->ch_layout.nb_channels;
    if (format_.sampleRate <= 0 || format_.channels <= 0) {
        error = "no sample rate or channels";
        return false;
    }
    // A damaged header can claim megahertz; resampling from there takes longer
    // than the file lasts and cannot be interrupted.
    if (format_.sampleRate > kMaxSampleRate || format_.channels > kMaxChannels) {
        error = "implausible sample rate or channel count";
        return false;
    }
    // Estimated only once the sample rate is known, since every estimate is in source frames.
    lengthFrames_ = EstimateLength();
    return true;
}

// Tries four things in order: -1 for an endless network stream, the stream's duration, the
// container's, and finally size times 8 times rate over bit rate. For example, 4,000,000 bytes at
// 128,000 bit/s and 44,100 Hz gives 32,000,000 bits, which is 250 s and 11,025,000 frames.
std::int64_t FfmpegDecoder::EstimateLength() const {
    const AVStream& stream = *formatContext_->streams[streamIndex_];
    AVIOContext* io = formatContext_->pb;
    // An endless stream has neither a size nor a way back.
    if (network_ && io != nullptr && !(io->seekable & AVIO_SEEKABLE_NORMAL) && avio_size(io) < 0)
        return -1;
    const AVRational frames{1, format_.sampleRate};
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        return av_rescale_q(stream.duration, stream.time_base, frames);
    if (formatContext_->duration != AV_NOPTS_VALUE && formatContext_->duration > 0)
        return av_rescale_q(formatContext_->duration, AV_TIME_BASE_Q, frames);
    // From the size and the bit rate, as a network stream's only clue.
    const std::int64_t size = io != nullptr ? avio_size(io) : -1;
    const std::int64_t bitRate =
        formatContext_->bit_rate > 0 ? formatContext_->bit_rate : stream.codecpar->bit_rate;
    if (size > 0 && bitRate > 0) return av_rescale(size * 8, format_.sampleRate, bitRate);
    return -1;
}

// The resampler is kept while the frame's rate, sample format and layout stay the same; any change
// rebuilds it. Its output is always stereo S16 at outputRate_.
bool FfmpegDecoder::ConfigureResampler(const AVFrame& frame) {
    if (resampler_ && frame.sample_rate == resamplerRate_ && frame.format == resamplerFormat_ &&
        av_channel_layout_compare(&frame.ch_layout, &resamplerLayout_) == 0)
        return true;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout input = frame.ch_layout;  // a shallow copy: this FFmpeg takes no const
    SwrContext* raw = nullptr;
    if (swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_S16, outputRate_, &input,
                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0,
                            nullptr) < 0)
        return false;
    resampler_.reset(raw);
    // The matrix has to be set between allocation and swr_init; a stride of 1 gives one weight per
    // output side for the single input channel.
    if (frame.ch_layout.nb_channels == 1) {
        // Mono plays at full level on both sides, not 3 dB down.
        const double both[2] = {1.0, 1.0};
        swr_set_matrix(raw, both, 1);
    }
    // A failed init leaves no resampler, so the next frame tries to build it again.
    if (swr_init(raw) < 0) {
        resampler_.reset();
        return false;
    }
    // The input shape is recorded only after a successful init, so a failed build never matches on
    // the next call.
    resamplerRate_ = frame.sample_rate;
    resamplerFormat_ = frame.format;
    av_channel_layout_uninit(&resamplerLayout_);
    av_channel_layout_copy(&resamplerLayout_, &frame.ch_layout);
    return true;
}

// After a seek, frames that end before seekTarget_ are dropped whole, and the frame that crosses
// it loses its head. For example, with a target of 44,100 and a frame at 44,000 holding 1,152
// frames, 100 are skipped and 1,052 are kept. A frame with no timestamp ends the dropping without
// skipping anything.
bool FfmpegDecoder::Convert(PcmChunk& chunk) {
    AVFrame& frame = *frame_;
    int count = frame.nb_samples;
    int skip = 0;
    if (seekTarget_ >= 0) {
        const AVStream& stream = *formatContext_->streams[streamIndex_];
        const std::int64_t pts = frame.best_effort_timestamp;
        if (pts != AV_NOPTS_VALUE) {
            const std::int64_t start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
            const std::int64_t at = av_rescale_q(SaturatingSub(pts, start), stream.time_base,
                                                 AVRational{1, format_.sampleRate});
            if (SaturatingAdd(at, count) <= seekTarget_) return false;  // still before the target
            skip = static_cast<int>(std::clamp<std::int64_t>(SaturatingSub(seekTarget_, at), 0, count));
        }
        // Only the first frame that reaches the target is trimmed; later frames go through
        // unchecked.
        seekTarget_ = -1;
    }
    if (count - skip <= 0 || !ConfigureResampler(frame)) return false;

    const int channels = frame.ch_layout.nb_channels;
    const auto format = static_cast<AVSampleFormat>(frame.format);
    // Planar audio has one pointer per channel advanced by the sample size; packed audio has one
    // pointer advanced by a whole frame, so 100 skipped frames of packed S16 stereo move it 400
    // bytes.
    const int planes = av_sample_fmt_is_planar(format) ? channels : 1;
    const int step = av_get_bytes_per_sample(format) * (planes == 1 ? channels : 1);
    std::vector<const std::uint8_t*> input(static_cast<std::size_t>(planes));
    for (int p = 0; p < planes; ++p) input[p] = frame.extended_data[p] + skip * step;
    count -= skip;

    // An upper bound on the output frames, including what the resampler still holds back; each
    // output frame takes two values.
    const int room = swr_get_out_samples(resampler_.get(), count);
    chunk.samples.resize(static_cast<std::size_t>(std::max(room, 0)) * 2);
    auto* out = reinterpret_cast<std::uint8_t*>(chunk.samples.data());
    const int made = swr_convert(resampler_.get(), &out, room, input.data(), count);
    // Positions count source frames, not output frames, so nextFrame_ advances by the input
    // consumed even when the resampler holds some back.
    chunk.sourceFrame = nextFrame_;
    nextFrame_ += count;
    chunk.samples.resize(static_cast<std::size_t>(std::max(made, 0)) * 2);
    // With no output yet, the resampler is still buffering; Read then goes on to the next frame.
    return made > 0;
}

// Called again and again at end of input, with no input, until the resampler has given up
// everything it held; nextFrame_ does not move.
bool FfmpegDecoder::Drain(PcmChunk& chunk) {
    if (!resampler_) return false;
    const int room = swr_get_out_samples(resampler_.get(), 0);
    if (room <= 0) return false;
    chunk.samples.resize(static_cast<std::size_t>(room) * 2);
    auto* out = reinterpret_cast<std::uint8_t*>(chunk.samples.data());
    const int made = swr_convert(resampler_.get(), &out, room, nullptr, 0);
    chunk.sourceFrame = nextFrame_;
    chunk.samples.resize(static_cast<std::size_t>(std::max(made, 0)) * 2);
    return made > 0;
}

DecodeResult FfmpegDecoder::Read(PcmChunk& chunk) {
    chunk.samples.clear();
    for (;;) {
        // Dropping up to a seek target can decode a long way without handing anything out.
        if (guard_->Interrupted()) return DecodeResult::Failed;
        const int received = avcodec_receive_frame(codec_.get(), frame_.get());
        // The frame is released whether or not Convert made anything from it, before the next
        // receive reuses it.
        if (received == 0) {
            const bool any = Convert(chunk);
            av_frame_unref(frame_.get());
            if (any) return DecodeResult::Data;
            continue;
        }
        // The codec is flushed; the resampler's remainder goes out first, and only then does Read
        // report End.
        if (received == AVERROR_EOF) {
            if (Drain(chunk)) return DecodeResult::Data;
            // Decoded to the end: now the length is exact.
            if (nextFrame_ > 0) lengthFrames_ = nextFrame_;
            return DecodeResult::End;
        }
        // EAGAIN means the codec wants another packet; any other error ends decoding.
        if (received != AVERROR(EAGAIN)) return DecodeResult::Failed;

        const int read = av_read_frame(formatContext_.get(), packet_.get());
        // A null packet puts the codec into draining, so the next receives give its last frames
        // and then AVERROR_EOF, and no further packets are read.
        if (read < 0) {
            if (guard_->Interrupted()) return DecodeResult::Failed;
            // The end of the input, or a network stream that broke off for good:
            // either way play out what the decoder holds.
            avcodec_send_packet(codec_.get(), nullptr);
            continue;
        }
        if (packet_->stream_index != streamIndex_) {
            av_packet_unref(packet_.get());
            continue;
        }
        const int sent = avcodec_send_packet(codec_.get(), packet_.get());
        av_packet_unref(packet_.get());
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            // A damaged packet is skipped; a file that is nothing but damage gives up.
            if (++badPackets_ > kMaxBadPacketsInARow) return DecodeResult::Failed;
        } else {
            badPackets_ = 0;
        }
    }
}

// Turns a source frame into a stream timestamp counted from start_time. avformat_seek_file may
// land anywhere up to ts, and av_seek_frame seeks backward as a fallback. Either can land early,
// which seekTarget_ then covers.
bool FfmpegDecoder::Seek(std::int64_t sourceFrame) {
    AVStream& stream = *formatContext_->streams[streamIndex_];
    const std::int64_t start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    const std::int64_t ts = SaturatingAdd(
        start, av_rescale_q(sourceFrame, AVRational{1, format_.sampleRate}, stream.time_base));
    // The seek runs between these two calls on the guard, which other threads reach through
    // CancelSeek.
    guard_->BeginSeek();
    const bool moved =
        avformat_seek_file(formatContext_.get(), streamIndex_, INT64_MIN, ts, ts, 0) >= 0 ||
        av_seek_frame(formatContext_.get(), streamIndex_, ts, AVSEEK_FLAG_BACKWARD) >= 0;
    guard_->EndSeek();
    // If the seek fails, nothing is reset, so decoding carries on from where it was.
    if (!moved) return false;
    avcodec_flush_buffers(codec_.get());
    resampler_.reset();  // its delay line holds audio from before the jump
    // Set to the requested frame even when the demuxer lands earlier: Convert drops everything
    // before seekTarget_ without moving nextFrame_, so the first chunk handed out starts at
    // sourceFrame.
    nextFrame_ = sourceFrame;
    seekTarget_ = sourceFrame;
    badPackets_ = 0;
    return true;
}

}  // namespace audio
