// RIFF WAVE files of integer PCM (8, 16, 24 or 32 bits) or float (32 or 64
// bits), mono or stereo, read by our own parser. Anything else (other codecs,
// more channels, RF64) is refused and left to FFmpeg.
//
// Threads: as for every Decoder; Interrupt may be called from any thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/engine/Decoder.h"
#include "platform/audio/engine/FileByteSource.h"
#include "platform/audio/engine/StereoConverter.h"

namespace audio {

class WavDecoder final : public Decoder {
public:
    // Null and the reason when the file is no WAVE this reader takes.
    static std::unique_ptr<Decoder> Open(const std::filesystem::path& path, int outputRate,
                                         std::string& error);

    SourceFormat Format() const override { return format_; }
    bool IsNetworkStream() const override { return false; }
    std::int64_t LengthFrames() const override { return lengthFrames_; }
    DecodeResult Read(PcmChunk& chunk) override;
    bool Seek(std::int64_t sourceFrame) override;
    void Interrupt() override { file_->Interrupt(); }

    enum class Sample { U8, S16, S24, S32, F32, F64 };

private:
    WavDecoder(std::unique_ptr<FileByteSource> file, int outputRate)
        : file_(std::move(file)), outputRate_(outputRate) {}
    bool ReadHeader(std::string& error);

    const std::unique_ptr<FileByteSource> file_;
    const int outputRate_;
    SourceFormat format_;
    Sample sample_ = Sample::S16;
    int blockAlign_ = 0;
    std::int64_t dataOffset_ = 0;
    std::int64_t lengthFrames_ = 0;
    std::int64_t nextFrame_ = 0;
    StereoConverter converter_;  // only when the rates differ
    std::vector<std::uint8_t> bytes_;
    std::vector<float> floats_;
};

}  // namespace audio
