/*
 * Builds the small audio files the tests and fuzz seeds read: a 16-bit PCM WAV written byte by
 * byte, files from any FFmpeg encoder and container by way of a temporary folder, and two
 * hand-built MIDI files. The WAV and the encoded files take their samples from SampleAt, so they
 * carry the same tone. TempFolder deletes its folder and contents when it goes out of scope, and
 * RecordingOutput wraps a render callback to note when sound first comes out.
 */
#include "tests/platform/audio/AudioFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include "tests/support/FileContents.h"

namespace audio::testing {

namespace {

void PutLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutBig(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The phase of a tone whose frequency rises by sweep every second is 2π(f·t + sweep·t²/2), hence
// the halved sweep term: with frequency 440 and sweep 100, the pitch at t = 1 s is 540 Hz.
double SampleAt(const Tone& tone, std::int64_t frame) {
    const double t = static_cast<double>(frame) / tone.rate;
    return tone.amplitude *
           std::sin(2 * std::numbers::pi * (tone.frequency + tone.sweep * t / 2) * t);
}

}  // namespace

std::string SineWav(const Tone& tone) {
    // Truncated: 0.1 s at 8000 Hz gives 800 frames, and in mono dataBytes is 1600.
    const auto frames = static_cast<std::uint32_t>(tone.seconds * tone.rate);
    const std::uint32_t dataBytes = frames * tone.channels * 2;
    std::string out = "RIFF";
    // RIFF counts every byte after this field: the 36 header bytes that follow plus the samples,
    // so the file holds 44 + dataBytes.
    PutLittle(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);  // PCM
    PutLittle(out, tone.channels, 2);
    PutLittle(out, tone.rate, 4);
    PutLittle(out, tone.rate * tone.channels * 2, 4);
    PutLittle(out, tone.channels * 2, 2);
    PutLittle(out, 16, 2);
    out += "data";
    PutLittle(out, dataBytes, 4);
    for (std::uint32_t f = 0; f < frames; ++f) {
        const auto value = static_cast<std::int16_t>(std::lrint(SampleAt(tone, f) * 32767));
        for (int c = 0; c < tone.channels; ++c)
            PutLittle(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

namespace {

// The encoder's own sample layout, preferring 16-bit; none when it takes neither kind.
AVSampleFormat PickSampleFormat(const AVCodec& codec) {
    const AVSampleFormat preferred[] = {AV_SAMPLE_FMT_S16P, AV_SAMPLE_FMT_S16, AV_SAMPLE_FMT_FLTP,
                                        AV_SAMPLE_FMT_FLT};
    // The outer loop walks the preference list, so an encoder that lists floats before 16-bit
    // still gets 16-bit; a null list yields none.
    for (const AVSampleFormat wanted : preferred)
        for (const AVSampleFormat* f = codec.sample_fmts; f != nullptr && *f != AV_SAMPLE_FMT_NONE;
             ++f)
            if (*f == wanted) return wanted;
    return AV_SAMPLE_FMT_NONE;
}

void FillTone(const Tone& tone, std::int64_t at, AVFrame& frame) {
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const bool planar = av_sample_fmt_is_planar(format);
    const bool floats = format == AV_SAMPLE_FMT_FLT || format == AV_SAMPLE_FMT_FLTP;
    for (int i = 0; i < frame.nb_samples; ++i) {
        // at is the block's first frame within the whole tone, so the sine continues across
        // blocks.
        const double value = SampleAt(tone, at + i);
        for (int c = 0; c < tone.channels; ++c) {
            // Planar frames keep one plane per channel indexed by frame; packed frames interleave
            // in plane 0, so frame 3 of channel 1 in stereo lands at index 7.
            const int plane = planar ? c : 0;
            const int index = planar ? i : i * tone.channels + c;
            if (floats)
                reinterpret_cast<float*>(frame.data[plane])[index] = static_cast<float>(value);
            else
                reinterpret_cast<std::int16_t*>(frame.data[plane])[index] =
                    static_cast<std::int16_t>(std::lrint(value * 32767));
        }
    }
}

}  // namespace

std::string SineEncoded(const Tone& tone, const std::string& encoderName,
                        const std::string& container, int bitRate, bool raw) {
    const AVCodec* codec = avcodec_find_encoder_by_name(encoderName.c_str());
    // An empty result means the encoder is missing, takes no usable sample format, or the
    // container cannot be set up; MakeFuzzSeeds skips empty results.
    if (codec == nullptr || PickSampleFormat(*codec) == AV_SAMPLE_FMT_NONE) return {};
    // The encoded file is read back before folder's destructor deletes it, since the return value
    // is built before locals are destroyed.
    TempFolder folder;
    const std::string path = (folder / ("tone." + container)).string();

    AVFormatContext* muxer = nullptr;
    if (avformat_alloc_output_context2(&muxer, nullptr, container.c_str(), path.c_str()) < 0)
        return {};
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    encoder->sample_rate = tone.rate;
    encoder->bit_rate = bitRate;
    // Quality 4 on the encoder's scale, given in lambda units.
    if (bitRate == 0) {  // variable: each frame as many bits as it needs
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        encoder->global_quality = FF_QP2LAMBDA * 4;
    }
    encoder->sample_fmt = PickSampleFormat(*codec);
    encoder->time_base = AVRational{1, tone.rate};
    if (muxer->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_channel_layout_default(&encoder->ch_layout, tone.channels);
    AVStream* stream = avformat_new_stream(muxer, nullptr);
    bool ok = avcodec_open2(encoder, codec, nullptr) >= 0 &&
              avcodec_parameters_from_context(stream->codecpar, encoder) >= 0 &&
              avio_open(&muxer->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
    // avformat_write_header may change this time base, which is why drain rescales each packet
    // into whatever the stream holds afterwards.
    stream->time_base = AVRational{1, tone.rate};
    AVDictionary* options = nullptr;
    // For a bare MP3: no Xing header frame and no ID3v2 tag, so the file starts with audio frames.
    if (raw) {
        av_dict_set(&options, "write_xing", "0", 0);
        av_dict_set(&options, "id3v2_version", "0", 0);
    }
    ok = ok && avformat_write_header(muxer, &options) >= 0;
    av_dict_free(&options);

    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const auto total = static_cast<std::int64_t>(tone.seconds * tone.rate);
    // Encoders that take any block size say 0.
    const int block = encoder->frame_size > 0 ? encoder->frame_size : 1024;
    auto drain = [&] {
        while (avcodec_receive_packet(encoder, packet) == 0) {
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = 0;
            av_interleaved_write_frame(muxer, packet);
        }
    };
    for (std::int64_t at = 0; ok && at < total; at += block) {
        // The last block may be short: 800 frames with a 1152-frame block go out as one frame of
        // 800.
        frame->nb_samples = static_cast<int>(std::min<std::int64_t>(block, total - at));
        frame->format = encoder->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
        frame->sample_rate = tone.rate;
        ok = av_frame_get_buffer(frame, 0) >= 0;
        if (ok) FillTone(tone, at, *frame);
        frame->pts = at;
        ok = ok && avcodec_send_frame(encoder, frame) >= 0;
        // Releases the buffer so the next av_frame_get_buffer allocates one sized for the new
        // block.
        av_frame_unref(frame);
        drain();
    }
    // A null frame tells the encoder to flush, and the last drain writes what it held back.
    avcodec_send_frame(encoder, nullptr);
    drain();
    if (ok) av_write_trailer(muxer);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    avio_closep(&muxer->pb);
    avformat_free_context(muxer);
    return ok ? FileContents(path) : std::string{};
}

std::string SineMp3(const Tone& tone, int bitRate, bool raw) {
    return SineEncoded(tone, "libmp3lame", "mp3", bitRate, raw);
}

std::string OneNoteMidi(double seconds) {
    // At 960 ticks a second, 0.1 s gives a note 96 ticks long.
    constexpr int kTicksPerQuarter = 480;  // at 120 beats a minute: 960 ticks a second
    const auto ticks = static_cast<std::uint32_t>(seconds * 960);
    std::string track;
    // Seven bits a byte, highest first, with the top bit set on all but the last: 200 becomes 0x81
    // 0x48.
    auto delta = [&track](std::uint32_t value) {  // a variable-length quantity
        std::string bytes(1, static_cast<char>(value & 0x7F));
        while (value >>= 7) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
        track += bytes;
    };
    delta(0);
    track += std::string("\xFF\x51\x03\x07\xA1\x20", 6);  // 500,000 us a quarter
    delta(0);
    track += std::string("\xC0\x00", 2);  // piano
    delta(0);
    track += std::string("\x90\x45\x64", 3);  // A4 on
    delta(ticks);
    track += std::string("\x80\x45\x00", 3);  // off
    delta(0);
    track += std::string("\xFF\x2F\x00", 3);

    std::string out = "MThd";
    PutBig(out, 6, 4);
    PutBig(out, 0, 2);
    PutBig(out, 1, 2);
    PutBig(out, kTicksPerQuarter, 2);
    out += "MTrk";
    PutBig(out, static_cast<std::uint32_t>(track.size()), 4);
    return out + track;
}

// Stretches time as far as the format allows: one tick a quarter, the longest tempo a tempo event
// can hold, and deltas of the largest four-byte variable-length value, each followed by a bare
// data byte that repeats the program change under running status.
std::string SlowestMidi(int longestDeltas) {
    std::string track("\x00\xFF\x51\x03\xFF\xFF\xFF", 7);  // 0xFFFFFF us a quarter
    track += std::string("\x00\xC0\x00", 3);                 // piano, as the running status
    for (int i = 0; i < longestDeltas; ++i)
        track += std::string("\xFF\xFF\xFF\x7F\x00", 5);  // 0x0FFFFFFF ticks later: piano again
    track += std::string("\x00\xFF\x2F\x00", 4);

    std::string out = "MThd";
    PutBig(out, 6, 4);
    PutBig(out, 0, 2);
    PutBig(out, 1, 2);
    PutBig(out, 1, 2);  // one tick a quarter
    out += "MTrk";
    PutBig(out, static_cast<std::uint32_t>(track.size()), 4);
    return out + track;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TempFolder::TempFolder() {
    std::random_device random;
    // Two random draws make the name unlikely to clash with another run.
    path_ = std::filesystem::temp_directory_path() /
            ("melovia-audio-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool RecordingOutput::Start(RenderBlock render) {
    return silent_.Start(
        [this, render = std::move(render)](std::int16_t* out, int frames, std::int64_t first) {
            const bool playing = render(out, frames, first);
            // Every sample of the block is checked, frames times kOutputChannels, after render has
            // filled it.
            const bool sound = std::any_of(out, out + frames * kOutputChannels,
                                           [](std::int16_t sample) { return sample != 0; });
            // Zero means no sound yet, so only the first audible block stamps the steady-clock
            // time.
            if (sound && firstSoundNs_.load() == 0)
                firstSoundNs_.store(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
            return playing;
        });
}

}  // namespace audio::testing
