#include "platform/audio/engine/Mpg123Decoder.h"

#include <algorithm>
#include <cstring>

#include <mpg123.h>

#include "platform/audio/engine/FileByteSource.h"

namespace audio {

namespace {
// Four layer III frames a read.
constexpr std::size_t kReadFrames = 4 * 1152;
constexpr long kSeekPreframes = 8;
constexpr std::int64_t kMaxScanBytes = std::int64_t{32} << 20;  // some 30 minutes at 128 kbit/s

off_t SeekTarget(const ByteSource& source, off_t offset, int whence) {
    switch (whence) {
        case SEEK_SET: return offset;
        case SEEK_CUR: return source.Position() + offset;
        case SEEK_END: return source.Size() < 0 ? -1 : source.Size() + offset;
        default: return -1;
    }
}

// mpg123's 16-bit samples, mono on both sides.
void AppendStereo16(const unsigned char* pcm, std::size_t frames, std::size_t channels,
                    std::vector<std::int16_t>& out) {
    const std::size_t at = out.size();
    out.resize(at + frames * 2);
    if (channels == 2) {
        std::memcpy(out.data() + at, pcm, frames * 2 * sizeof(std::int16_t));
        return;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t sample;
        std::memcpy(&sample, pcm + i * sizeof sample, sizeof sample);
        out[at + 2 * i] = out[at + 2 * i + 1] = sample;
    }
}

}  // namespace

std::unique_ptr<Decoder> OpenMp3File(const std::filesystem::path& path, int outputRate,
                                     std::string& error) {
    std::unique_ptr<FileByteSource> file = FileByteSource::Open(path);
    if (!file) {
        error = "cannot open the file";
        return nullptr;
    }
    FileByteSource* raw = file.get();
    auto decoder = std::make_unique<Mpg123Decoder>(std::move(file), nullptr, outputRate,
                                                   [raw] { raw->Interrupt(); });
    if (!decoder->Open(error)) return nullptr;
    return decoder;
}

std::unique_ptr<Decoder> OpenMp3Stream(std::unique_ptr<ByteSource> source,
                                       std::shared_ptr<NetworkGuard> guard, int outputRate,
                                       std::string& error) {
    auto decoder =
        std::make_unique<Mpg123Decoder>(std::move(source), std::move(guard), outputRate, nullptr);
    if (!decoder->Open(error)) return nullptr;
    return decoder;
}

void Mpg123Decoder::Deleter::operator()(mpg123_handle_struct* handle) const {
    mpg123_delete(handle);  // closes it too
}

Mpg123Decoder::Mpg123Decoder(std::unique_ptr<ByteSource> source,
                             std::shared_ptr<NetworkGuard> guard, int outputRate,
                             std::function<void()> interrupt)
    : guard_(std::move(guard)),
      source_(std::move(source)),
      network_(guard_ != nullptr),
      live_(network_ && source_->Size() < 0),
      outputRate_(outputRate),
      interrupt_(std::move(interrupt)) {}

Mpg123Decoder::~Mpg123Decoder() = default;

ssize_t Mpg123Decoder::ReadCallback(void* self, void* buffer, std::size_t size) {
    auto& decoder = *static_cast<Mpg123Decoder*>(self);
    if (decoder.interrupted_.load()) return -1;
    return decoder.source_->Read(static_cast<std::uint8_t*>(buffer), static_cast<std::int64_t>(size));
}

off_t Mpg123Decoder::SeekCallback(void* self, off_t offset, int whence) {
    auto& decoder = *static_cast<Mpg123Decoder*>(self);
    if (decoder.live_ || decoder.interrupted_.load()) return -1;
    const off_t target = SeekTarget(*decoder.source_, offset, whence);
    if (target < 0) return -1;
    if (target == decoder.source_->Position()) return target;
    return decoder.source_->Seek(target) ? target : -1;
}

bool Mpg123Decoder::Open(std::string& error) {
    int code = MPG123_OK;
    handle_.reset(mpg123_new(nullptr, &code));
    if (!handle_) {
        error = mpg123_plain_strerror(code);
        return false;
    }
    mpg123_handle* h = handle_.get();
    long flags = MPG123_QUIET | MPG123_GAPLESS;
    // Over the network a jump back lands by mpg123's index of the frames read
    // (the source's recent bytes or a range request); a jump ahead reads the
    // frames up to it, as the FFmpeg path does, so a server whose ranges fail
    // is not asked for one, and a newer seek can end that reading.
    if (network_) flags |= MPG123_NO_PEEK_END;
    // Not peeking at the end, mpg123 takes a stream as one it cannot seek; one
    // of known size can (by range requests or the source's recent bytes). Its
    // peek-ahead buffer is for a live one alone: over a seekable stream that
    // buffer's relative seeks start from its own place, not the source's.
    flags |= live_ ? MPG123_SEEKBUFFER : (network_ ? MPG123_FORCE_SEEKABLE : 0);
    mpg123_param(h, MPG123_ADD_FLAGS, flags, 0.0);
    // A layer III frame may take its bits from the frames before it, a low
    // variable rate from several: decode that far back, so the first samples
    // after a seek are whole.
    mpg123_param(h, MPG123_PREFRAMES, kSeekPreframes, 0.0);
    // At the output's rate mpg123's own 16-bit synthesis is the quickest way
    // there, and rounds as FFmpeg's converter does; other rates come out as
    // float for the resampler.
    mpg123_format_none(h);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO,
                      rates[i] == outputRate_ ? MPG123_ENC_SIGNED_16 : MPG123_ENC_FLOAT_32);
    if (mpg123_replace_reader_handle(h, &ReadCallback, &SeekCallback, nullptr) != MPG123_OK ||
        mpg123_open_handle(h, this) != MPG123_OK) {
        error = mpg123_strerror(h);
        return false;
    }
    if (!live_ && source_->Size() >= 0) mpg123_set_filesize(h, static_cast<off_t>(source_->Size()));
    if (!TakeFormat()) {
        error = interrupted_.load() ? "interrupted" : "no MPEG audio in it";
        return false;
    }
    // Without a LAME header a length is the first frame's bit rate times the
    // size, far off for a variable rate: a local file is walked frame by frame
    // instead (no decoding), which also indexes it for seeks.
    long encoderDelay = -1;
    double unused = 0;
    if (!network_ && mpg123_getstate(h, MPG123_ENC_DELAY, &encoderDelay, &unused) == MPG123_OK &&
        encoderDelay < 0 && source_->Size() <= kMaxScanBytes)
        mpg123_scan(h);
    if (!live_) {
        const off_t length = mpg123_length(h);
        lengthFrames_ = length > 0 ? length : -1;
    }
    return true;
}

bool Mpg123Decoder::TakeFormat() {
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle_.get(), &rate, &channels, &encoding) != MPG123_OK) return false;
    if (encoding != MPG123_ENC_FLOAT_32 && encoding != MPG123_ENC_SIGNED_16) return false;
    direct16_ = encoding == MPG123_ENC_SIGNED_16;
    if (!converter_.Setup(static_cast<int>(rate), channels, outputRate_)) return false;
    // Positions count frames of the first format; a stream that changes
    // shape later is resampled from its new one.
    if (format_.sampleRate == 0) format_ = {static_cast<int>(rate), channels};
    return true;
}

DecodeResult Mpg123Decoder::Read(PcmChunk& chunk) {
    chunk.samples.clear();
    for (;;) {
        if (interrupted_.load()) return DecodeResult::Failed;
        const std::size_t channels = static_cast<std::size_t>(converter_.Channels());
        const std::size_t sampleBytes = direct16_ ? sizeof(std::int16_t) : sizeof(float);
        decoded_.resize(kReadFrames * channels * sampleBytes);
        std::size_t bytes = 0;
        const int result = mpg123_read(handle_.get(), decoded_.data(), decoded_.size(), &bytes);
        const std::size_t frames = bytes / (sampleBytes * channels);
        if (frames > 0) {
            chunk.sourceFrame = nextFrame_;
            nextFrame_ += static_cast<std::int64_t>(frames);
            if (direct16_)
                AppendStereo16(decoded_.data(), frames, channels, chunk.samples);
            else
                converter_.Convert(reinterpret_cast<const float*>(decoded_.data()), frames, chunk.samples);
            // A resampler fills up before it gives out.
            if (!chunk.samples.empty()) return DecodeResult::Data;
        }
        switch (result) {
            case MPG123_OK:
                continue;
            case MPG123_NEW_FORMAT:
                if (!TakeFormat()) return DecodeResult::Failed;
                continue;
            case MPG123_DONE:
                // Decoded to the end: now the length is exact.
                if (!live_ && nextFrame_ > 0) lengthFrames_ = nextFrame_;
                return DecodeResult::End;
            default:
                if (interrupted_.load()) return DecodeResult::Failed;
                // A source that broke off for good: what was decoded is all there is.
                return nextFrame_ > 0 ? DecodeResult::End : DecodeResult::Failed;
        }
    }
}

bool Mpg123Decoder::Seek(std::int64_t sourceFrame) {
    if (live_ || sourceFrame < 0) return false;
    // Over the network the source's reads and requests give up once a newer
    // seek is asked for.
    if (guard_) guard_->BeginSeek();
    const off_t landed = mpg123_seek(handle_.get(), static_cast<off_t>(sourceFrame), SEEK_SET);
    if (guard_) guard_->EndSeek();
    if (landed < 0) return false;
    converter_.Reset();
    nextFrame_ = landed;
    return true;
}

void Mpg123Decoder::Interrupt() {
    interrupted_.store(true);
    if (guard_) guard_->Interrupt();
    if (interrupt_) interrupt_();
}

void Mpg123Decoder::CancelSeek() {
    if (guard_) guard_->CancelSeek();
}

}  // namespace audio
