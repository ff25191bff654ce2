/*
 * Reads uncompressed RIFF WAVE files of integer or float PCM in one or two channels, and hands
 * them out as interleaved 16-bit stereo at the output rate. Open opens the file, and ReadHeader
 * walks the chunks to fill sample_, blockAlign_, format_, dataOffset_ and lengthFrames_, leaving
 * the file at the first sample. Read converts up to 4,096 frames per call: directly when the rates
 * match, or through floats and converter_ when they differ. Seek moves by whole frames and resets
 * the converter. A refused encoding ends the open with an error rather than guessing.
 */
#include "platform/audio/engine/WavDecoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace audio {

namespace {

constexpr int kMaxSampleRate = 768000;  // as FFmpeg's path allows
constexpr int kMaxChunks = 1000;        // walked before the data; a header of more is refused
// Frames read from the file per step of Read.
constexpr std::int64_t kReadFrames = 4096;
constexpr std::uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;

// RIFF fields are little-endian; building them from bytes keeps the host's byte order out of it.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The three bytes go to the top of a 32-bit value, and the arithmetic shift carries the sign down:
// FF FF FF gives -1, and 00 00 80 gives -8388608.
std::int32_t S24(const std::uint8_t* p) {
    return static_cast<std::int32_t>(Le32(std::array<std::uint8_t, 4>{0, p[0], p[1], p[2]}.data())) >> 8;
}

// Loops until count bytes have arrived; a read of zero or less returns false, with into only
// partly filled.
bool ReadFully(ByteSource& source, std::uint8_t* into, std::int64_t count) {
    while (count > 0) {
        const std::int64_t got = source.Read(into, count);
        if (got <= 0) return false;
        into += got;
        count -= got;
    }
    return true;
}

// Bytes of one channel's sample; times the channel count it must equal blockAlign_.
int BytesOf(WavDecoder::Sample sample) {
    using S = WavDecoder::Sample;
    switch (sample) {
        case S::U8: return 1;
        case S::S16: return 2;
        case S::S24: return 3;
        case S::S32: case S::F32: return 4;
        case S::F64: return 8;
    }
    return 0;
}

// The same 16 bits FFmpeg's decoder and converter give for each, so both
// paths hand out identical samples at the output's rate.
std::int16_t ToS16(WavDecoder::Sample sample, const std::uint8_t* p) {
    using S = WavDecoder::Sample;
    switch (sample) {
        // 8-bit PCM is unsigned with silence at 0x80: 0x00 gives -32768 and 0xFF gives 32512.
        case S::U8: return static_cast<std::int16_t>((p[0] - 0x80) * 256);
        case S::S16: return static_cast<std::int16_t>(Le16(p));
        // Keeps the top 16 of the 24 bits, so 0x7FFFFF gives 32767.
        case S::S24: return static_cast<std::int16_t>(S24(p) >> 8);
        case S::S32: return static_cast<std::int16_t>(static_cast<std::int32_t>(Le32(p)) >> 16);
        case S::F32: {
            float value;
            std::memcpy(&value, p, 4);
            return FloatToS16(value);
        }
        case S::F64: {
            double value;
            std::memcpy(&value, p, 8);
            // The same rounding and clamp as FloatToS16, done in double.
            return static_cast<std::int16_t>(std::clamp<long>(std::lrint(value * 32768.0), -32768, 32767));
        }
    }
    return 0;
}

float ToFloat(WavDecoder::Sample sample, const std::uint8_t* p) {
    using S = WavDecoder::Sample;
    switch (sample) {
        // Integer samples are divided by 2 to the power of bits minus 1, so the most negative
        // value reads exactly -1 and the largest just under 1.
        case S::U8: return static_cast<float>(p[0] - 0x80) / 128.0f;
        case S::S16: return static_cast<float>(static_cast<std::int16_t>(Le16(p))) / 32768.0f;
        case S::S24: return static_cast<float>(S24(p)) / 8388608.0f;
        case S::S32: return static_cast<float>(static_cast<std::int32_t>(Le32(p))) / 2147483648.0f;
        case S::F32: {
            float value;
            std::memcpy(&value, p, 4);
            // NaN or infinity becomes silence before it can reach the resampler.
            return std::isfinite(value) ? value : 0.0f;
        }
        case S::F64: {
            double value;
            std::memcpy(&value, p, 8);
            // Clamped before narrowing, so a huge double cannot overflow float.
            return std::isfinite(value) ? static_cast<float>(std::clamp(value, -8.0, 8.0)) : 0.0f;
        }
    }
    return 0.0f;
}

// Only PCM of 8, 16, 24 or 32 bits and float of 32 or 64 bits are taken; on false, sample is left
// unchanged.
bool PickSample(std::uint16_t tag, int bits, WavDecoder::Sample& sample) {
    using S = WavDecoder::Sample;
    if (tag == kFormatPcm) {
        switch (bits) {
            case 8: sample = S::U8; return true;
            case 16: sample = S::S16; return true;
            case 24: sample = S::S24; return true;
            case 32: sample = S::S32; return true;
            default: return false;
        }
    }
    if (tag == kFormatFloat && (bits == 32 || bits == 64)) {
        sample = bits == 32 ? S::F32 : S::F64;
        return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<Decoder> WavDecoder::Open(const std::filesystem::path& path, int outputRate,
                                          std::string& error) {
    std::unique_ptr<FileByteSource> file = FileByteSource::Open(path);
    if (!file) {
        error = "cannot open the file";
        return nullptr;
    }
    std::unique_ptr<WavDecoder> decoder(new WavDecoder(std::move(file), outputRate));
    if (!decoder->ReadHeader(error)) return nullptr;
    return decoder;
}

bool WavDecoder::ReadHeader(std::string& error) {
    ByteSource& source = *file_;
    // 40 bytes is the longest fmt body read: the extensible form up to its subformat.
    std::array<std::uint8_t, 40> buffer{};
    // The first 12 bytes are RIFF, a 32-bit size that goes unused here, and WAVE.
    if (!ReadFully(source, buffer.data(), 12) || std::memcmp(buffer.data(), "RIFF", 4) != 0 ||
        std::memcmp(buffer.data() + 8, "WAVE", 4) != 0) {
        error = "no RIFF WAVE header";
        return false;
    }
    bool haveFormat = false;
    std::int64_t at = 12;
    // Each chunk header is found by seeking, so bodies are never read through; a failed seek or a
    // short header ends the walk with the error below.
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        if (!source.Seek(at) || !ReadFully(source, buffer.data(), 8)) break;
        // The 32-bit size is held in 64 bits, so at plus size cannot overflow.
        const std::int64_t size = Le32(buffer.data() + 4);
        const std::int64_t body = at + 8;
        if (std::memcmp(buffer.data(), "fmt ", 4) == 0) {
            // Only the first 40 bytes of a longer fmt body are read; the next seek skips the rest.
            if (size < 16 || !ReadFully(source, buffer.data(), std::min<std::int64_t>(size, 40))) break;
            std::uint16_t tag = Le16(buffer.data());
            const int channels = Le16(buffer.data() + 2);
            const std::uint32_t rate = Le32(buffer.data() + 4);
            // Example: 16-bit stereo has a block align of 2 times 2, which is 4; a header giving
            // any other value is refused below.
            blockAlign_ = Le16(buffer.data() + 12);
            const int bits = Le16(buffer.data() + 14);
            // The extensible form names the codec in its subformat's first two bytes.
            if (tag == kFormatExtensible && size >= 40) tag = Le16(buffer.data() + 24);
            if (!PickSample(tag, bits, sample_) || channels < 1 || channels > 2 || rate == 0 ||
                rate > kMaxSampleRate || blockAlign_ != channels * BytesOf(sample_)) {
                error = "a WAVE encoding this reader leaves to FFmpeg";
                return false;
            }
            format_ = {static_cast<int>(rate), channels};
            haveFormat = true;
        } else if (std::memcmp(buffer.data(), "data", 4) == 0) {
            // A data chunk before any fmt chunk ends the walk as a failure.
            if (!haveFormat) break;
            // Writers that could not come back to fill in the size leave 0 or
            // all ones: the data runs to the end of the file.
            const std::int64_t there = std::max<std::int64_t>(source.Size() - body, 0);
            // Example: a size of 1,000 with only 600 bytes left in the file gives 600.
            const std::int64_t bytes = size == 0 || size == 0xFFFFFFFF ? there : std::min(size, there);
            dataOffset_ = body;
            // A partial frame at the end is not counted.
            lengthFrames_ = bytes / blockAlign_;
            if (lengthFrames_ == 0) {
                error = "no audio in it";
                return false;
            }
            if (format_.sampleRate != outputRate_ &&
                !converter_.Setup(format_.sampleRate, format_.channels, outputRate_)) {
                error = "cannot resample it";
                return false;
            }
            // Leaves the file at the first sample for Read; a failed seek fails the open.
            return source.Seek(dataOffset_);
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    error = "no format and data in the WAVE file";
    return false;
}

DecodeResult WavDecoder::Read(PcmChunk& chunk) {
    // Cleared first, so a call that returns End or Failed hands out no samples.
    chunk.samples.clear();
    while (nextFrame_ < lengthFrames_) {
        const std::int64_t frames = std::min(kReadFrames, lengthFrames_ - nextFrame_);
        // Example: 4,096 frames at a block align of 4 is 16,384 bytes.
        bytes_.resize(static_cast<std::size_t>(frames * blockAlign_));
        std::int64_t got = 0;
        while (got < static_cast<std::int64_t>(bytes_.size())) {
            const std::int64_t n = file_->Read(bytes_.data() + got, static_cast<std::int64_t>(bytes_.size()) - got);
            if (n < 0) return DecodeResult::Failed;
            // A short read at the end of the file still converts the whole frames received so far.
            if (n == 0) break;
            got += n;
        }
        const std::int64_t whole = got / blockAlign_;
        if (whole == 0) {
            lengthFrames_ = nextFrame_;  // the file got shorter under us
            break;
        }
        const int step = BytesOf(sample_);
        // One value per channel per frame, each converted on its own for the resampler.
        const std::size_t values = static_cast<std::size_t>(whole * format_.channels);
        chunk.sourceFrame = nextFrame_;
        nextFrame_ += whole;
        if (converter_.Resamples()) {
            floats_.resize(values);
            for (std::size_t i = 0; i < values; ++i) floats_[i] = ToFloat(sample_, bytes_.data() + i * step);
            converter_.Convert(floats_.data(), static_cast<std::size_t>(whole), chunk.samples);
            if (chunk.samples.empty()) continue;  // the resampler fills up first
        } else {
            chunk.samples.resize(static_cast<std::size_t>(whole) * 2);
            for (std::size_t i = 0; i < static_cast<std::size_t>(whole); ++i) {
                const std::uint8_t* frame = bytes_.data() + i * static_cast<std::size_t>(blockAlign_);
                chunk.samples[2 * i] = ToS16(sample_, frame);
                // Mono duplicates the left sample into the right slot.
                chunk.samples[2 * i + 1] = format_.channels == 1 ? chunk.samples[2 * i] : ToS16(sample_, frame + step);
            }
        }
        if (got % blockAlign_ != 0) lengthFrames_ = nextFrame_;  // a cut frame: nothing follows it
        return DecodeResult::Data;
    }
    return DecodeResult::End;
}

bool WavDecoder::Seek(std::int64_t sourceFrame) {
    // A sourceFrame equal to the length is accepted; the next Read then returns End.
    if (sourceFrame < 0 || sourceFrame > lengthFrames_) return false;
    if (!file_->Seek(dataOffset_ + sourceFrame * blockAlign_)) return false;
    nextFrame_ = sourceFrame;
    // The resampler's history from before the jump must not blend into the audio at the new
    // position.
    converter_.Reset();
    return true;
}

}  // namespace audio
