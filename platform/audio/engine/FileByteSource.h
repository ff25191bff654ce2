// A local file as a ByteSource.
//
// Threads: as for every ByteSource; Interrupt may be called from any thread.
#pragma once

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/audio/engine/ByteSource.h"

namespace audio {

class FileByteSource final : public ByteSource {
public:
    // Null when the file cannot be opened.
    static std::unique_ptr<FileByteSource> Open(const std::filesystem::path& path);

    std::int64_t Read(std::uint8_t* buffer, std::int64_t size) override;
    bool Seek(std::int64_t offset) override;
    std::int64_t Position() const override { return position_; }
    std::int64_t Size() const override { return size_; }
    // Reads fail from now on: a decoder stuck on a slow disk gives up.
    void Interrupt() { interrupted_.store(true); }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    FileByteSource(std::FILE* file, std::int64_t size) : file_(file), size_(size) {}

    std::unique_ptr<std::FILE, Closer> file_;
    const std::int64_t size_;
    std::int64_t position_ = 0;
    std::atomic<bool> interrupted_{false};
};

}  // namespace audio
