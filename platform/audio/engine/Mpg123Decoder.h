// MPEG audio (layers I to III) through libmpg123, from any ByteSource: a file
// or an http(s) stream. Gapless: an encoder's delay and padding are cut when
// a LAME header names them, so lengths and positions count what is heard.
//
// Threads: as for every Decoder. mpg123 reads through callbacks on whichever
// thread calls Read or Seek; Interrupt (any thread) makes those callbacks fail.
// A network stream's NetworkGuard is the one piece other threads touch
// (Interrupt, CancelSeek), as the source it shares with polls it.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/audio/engine/ByteSource.h"
#include "platform/audio/engine/Decoder.h"
#include "platform/audio/engine/NetworkGuard.h"
#include "platform/audio/engine/StereoConverter.h"

struct mpg123_handle_struct;

namespace audio {

class FileByteSource;

// A local MP3 file; null and the reason when mpg123 finds no MPEG audio in it.
std::unique_ptr<Decoder> OpenMp3File(const std::filesystem::path& path, int outputRate,
                                     std::string& error);

// An MP3 stream from the network over a source already open at its first
// byte, which polls guard (interrupts, cancelled seeks). A source of unknown
// size (-1) is taken as live: it is never sought and has no length.
std::unique_ptr<Decoder> OpenMp3Stream(std::unique_ptr<ByteSource> source,
                                       std::shared_ptr<NetworkGuard> guard, int outputRate,
                                       std::string& error);

class Mpg123Decoder final : public Decoder {
public:
    // A file when guard is null; interrupt, when given, is called by Interrupt
    // to end a blocking read.
    Mpg123Decoder(std::unique_ptr<ByteSource> source, std::shared_ptr<NetworkGuard> guard,
                  int outputRate, std::function<void()> interrupt);
    ~Mpg123Decoder() override;
    bool Open(std::string& error);

    SourceFormat Format() const override { return format_; }
    bool IsNetworkStream() const override { return network_; }
    std::int64_t LengthFrames() const override { return lengthFrames_; }
    DecodeResult Read(PcmChunk& chunk) override;
    bool Seek(std::int64_t sourceFrame) override;
    void Interrupt() override;
    void CancelSeek() override;
    std::string StreamTitle() const override { return source_->StreamTitle(); }

private:
    static ssize_t ReadCallback(void* self, void* buffer, std::size_t size);
    static off_t SeekCallback(void* self, off_t offset, int whence);
    bool TakeFormat();  // the decoder's current output format into converter_

    struct Deleter {
        void operator()(mpg123_handle_struct* handle) const;
    };
    // Before the source, which polls it until it goes.
    const std::shared_ptr<NetworkGuard> guard_;  // null for a file
    const std::unique_ptr<ByteSource> source_;
    std::unique_ptr<mpg123_handle_struct, Deleter> handle_;
    const bool network_;
    const bool live_;
    const int outputRate_;
    const std::function<void()> interrupt_;
    std::atomic<bool> interrupted_{false};
    SourceFormat format_;
    StereoConverter converter_;
    bool direct16_ = false;  // mpg123 gives 16 bits at the output's rate; else float
    std::vector<unsigned char> decoded_;  // float samples are 4-byte aligned by the allocator
    std::int64_t lengthFrames_ = -1;
    std::int64_t nextFrame_ = 0;  // source frames handed out so far, from the start
};

}  // namespace audio
