/*
 * Streams a station as an endless MP3 body. Each call of the content provider sends up to a
 * quarter second of the current track. After a two second head start it waits so bytes leave no
 * faster than they play. A shared Cursor keeps the position between calls, and with metadata on, a
 * title block comes after every second of audio.
 */
#include "tools/demo-service/StationStream.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace demo {
namespace {

// At 128 kbit/s this is 16000 bytes, so the head start is 32000 and a piece is 4000.
constexpr std::size_t kBytesPerSecond = kMp3KilobitsPerSecond * 1000 / 8;
constexpr std::size_t kHeadStartBytes = kBytesPerSecond * 2;
constexpr std::size_t kPieceBytes = kBytesPerSecond / 4;
constexpr std::size_t kMetaInterval = kBytesPerSecond;  // audio bytes between two blocks
// The length byte counts sixteens, so 4080 bytes is the longest text.
constexpr std::size_t kMetaMax = 255 * 16;

struct Cursor {
    std::size_t track = 0;  // position in the station's list
    std::size_t offset = 0; // within that track's MP3
    std::size_t sinceBlock = 0;  // audio bytes since the last metadata block
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// A metadata block naming the track: its length byte in sixteens, then the
// text padded with NULs.
std::string TitleBlock(const Track& track) {
    std::string text = "StreamTitle='" + track.artist + " - " + track.title + "';";
    // A 40-byte text pads to 48 with length byte 3; longer texts are cut at 4080.
    text.resize(std::min(kMetaMax, (text.size() + 15) / 16 * 16), '\0');
    return static_cast<char>(text.size() / 16) + text;
}

}  // namespace

void ServeStation(TrackStore& store, const Station& station, bool metadata,
                  const std::atomic<bool>& stopping, httplib::Response& res) {
    res.set_header("icy-name", station.name);
    res.set_header("icy-genre", station.genre.empty() ? "Mixed" : station.genre);
    res.set_header("icy-br", std::to_string(kMp3KilobitsPerSecond));
    res.set_header("icy-pub", "0");
    res.set_header("icy-description", "Melovia demo station");
    if (metadata) res.set_header("icy-metaint", std::to_string(kMetaInterval));
    // The cursor carries track, offset and pacing from one provider call to the next.
    auto cursor = std::make_shared<Cursor>();
    const std::vector<std::size_t> tracks = station.tracks;
    res.set_content_provider(
        "audio/mpeg",
        [&store, &stopping, cursor, tracks, metadata](std::size_t sent, httplib::DataSink& sink) {
            if (tracks.empty()) return false;
            // Wait until the listener has heard what was sent beyond the head start.
            if (sent > kHeadStartBytes) {
                // At 16000 bytes a second, sent 48000 is 16000 past the head start, so the call
                // waits until one second after the stream began.
                const auto due = cursor->started + std::chrono::milliseconds(
                                                       (sent - kHeadStartBytes) * 1000 / kBytesPerSecond);
                while (std::chrono::steady_clock::now() < due) {
                    if (stopping) return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }
            if (stopping) return false;
            const std::size_t index = tracks[cursor->track % tracks.size()];
            const auto mp3 = store.Mp3(index);
            if (!mp3 || mp3->empty()) return false;
            // Capping count below stops sinceBlock from passing the interval, so blocks fall
            // exactly on it, even across track changes.
            if (metadata && cursor->sinceBlock == kMetaInterval) {
                const std::string block = TitleBlock(store.tracks()[index]);
                if (!sink.write(block.data(), block.size())) return false;
                cursor->sinceBlock = 0;
            }
            std::size_t count = std::min(kPieceBytes, mp3->size() - cursor->offset);
            if (metadata) count = std::min(count, kMetaInterval - cursor->sinceBlock);
            if (!sink.write(mp3->data() + cursor->offset, count)) return false;
            cursor->offset += count;
            cursor->sinceBlock += count;
            // The next call starts the following track; the modulo above wraps back to the first.
            if (cursor->offset >= mp3->size()) {
                cursor->offset = 0;
                ++cursor->track;
            }
            return true;
        });
}

}  // namespace demo
