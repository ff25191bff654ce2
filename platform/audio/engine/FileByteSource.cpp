/*
 * Reads a local file through stdio, learning its size once when it opens and keeping its own count
 * of the position; once interrupted, every later read or seek fails.
 */
#include "platform/audio/engine/FileByteSource.h"

namespace audio {

std::unique_ptr<FileByteSource> FileByteSource::Open(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return nullptr;
    std::unique_ptr<std::FILE, Closer> owned(file);
    // The size comes from seeking to the end and back; owned closes the file on each early return
    // and gives it up only on success.
    if (std::fseek(file, 0, SEEK_END) != 0) return nullptr;
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return nullptr;
    return std::unique_ptr<FileByteSource>(new FileByteSource(owned.release(), size));
}

std::int64_t FileByteSource::Read(std::uint8_t* buffer, std::int64_t size) {
    if (interrupted_.load() || size < 0) return -1;
    const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(size), file_.get());
    // A short read without an error is the end of the file and returns what was read, possibly 0.
    if (got == 0 && std::ferror(file_.get())) return -1;
    position_ += static_cast<std::int64_t>(got);
    return static_cast<std::int64_t>(got);
}

bool FileByteSource::Seek(std::int64_t offset) {
    if (offset < 0 || interrupted_.load()) return false;
    if (std::fseek(file_.get(), offset, SEEK_SET) != 0) return false;
    position_ = offset;
    return true;
}

}  // namespace audio
