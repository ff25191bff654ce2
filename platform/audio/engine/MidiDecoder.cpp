/*
 * Renders a MIDI file as interleaved 16-bit stereo PCM through FluidSynth. Open parses the file
 * with MidiTiming, creates settings, synth and player in that order, and starts the player, which
 * advances with the samples Read renders. Read renders kRenderFrames frames per call and stamps
 * each chunk with its first source frame. Once the player passes the last tick, Read renders
 * kTailSeconds more and then reports End. Seek maps a frame to a tick through MidiTiming and
 * silences whatever still sounds.
 */
#include "platform/audio/engine/MidiDecoder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace audio {

namespace {

// Frames per Read; each chunk holds twice as many int16 values, left and right interleaved.
constexpr int kRenderFrames = 1024;
// After the last event the player idles for seconds; play this much of the
// notes' release and end there.
constexpr double kTailSeconds = 0.2;
// Checked before the whole file is read into memory.
constexpr std::uintmax_t kMaxMidiFileBytes = 16 * 1024 * 1024;

}  // namespace

std::unique_ptr<Decoder> MidiDecoder::Open(const std::filesystem::path& path,
                                           const std::filesystem::path& soundFont, int outputRate,
                                           std::string& error) {
    // Our own one line says what failed; the synthesiser's chatter stays out of stderr.
    for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    if (soundFont.empty()) {
        error = "no General MIDI soundfont installed";
        return nullptr;
    }
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    // A file that cannot be sized and one that is too big get the same message.
    if (sizeError || size > kMaxMidiFileBytes) {
        error = "cannot read the file";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto timing = MidiTiming::Parse(bytes);
    if (!timing) {
        error = "not a readable MIDI file";
        return nullptr;
    }

    // The decoder is owned from here on, so each early return frees whatever FluidSynth objects
    // exist through the destructor.
    std::unique_ptr<MidiDecoder> decoder(new MidiDecoder(std::move(*timing), outputRate));
    decoder->settings_ = new_fluid_settings();
    if (decoder->settings_ == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    fluid_settings_setnum(decoder->settings_, "synth.sample-rate", outputRate);
    fluid_settings_setnum(decoder->settings_, "synth.gain", 0.5);
    // Driven by the samples we render, so no timer thread of the player's own.
    fluid_settings_setstr(decoder->settings_, "player.timing-source", "sample");
    decoder->synth_ = new_fluid_synth(decoder->settings_);
    if (decoder->synth_ == nullptr ||
        fluid_synth_sfload(decoder->synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
        error = "cannot load the soundfont " + soundFont.string();
        return nullptr;
    }
    decoder->player_ = new_fluid_player(decoder->synth_);
    // The player loads the file bytes from memory: the name may be any encoding.
    if (decoder->player_ == nullptr ||
        fluid_player_add_mem(decoder->player_, bytes.data(), bytes.size()) != FLUID_OK ||
        fluid_player_play(decoder->player_) != FLUID_OK) {
        error = "the MIDI player refused the file";
        return nullptr;
    }
    // An estimate: the last tick's time plus the tail. For 120 s at 44100 Hz that is 120.2 × 44100
    // = 5300820 frames; Read replaces it with the exact count at End.
    decoder->lengthFrames_ = static_cast<std::int64_t>(
        (decoder->timing_.SecondsAt(decoder->timing_.TotalTicks()) + kTailSeconds) * outputRate);
    return decoder;
}

MidiDecoder::MidiDecoder(MidiTiming timing, int outputRate)
    : timing_(std::move(timing)), outputRate_(outputRate) {}

MidiDecoder::~MidiDecoder() {
    if (player_ != nullptr) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
    }
    if (synth_ != nullptr) delete_fluid_synth(synth_);
    if (settings_ != nullptr) delete_fluid_settings(settings_);
}

DecodeResult MidiDecoder::Read(PcmChunk& chunk) {
    chunk.samples.clear();
    // tailLeft_ is -1 while the tail has not started.
    const std::int64_t totalTicks = fluid_player_get_total_ticks(player_);  // 0 until loaded
    // The tail starts once, when the player reaches the last tick. 0.2 s at 48000 Hz is 9600
    // frames: nine renders leave 384, the tenth clamps to 0, and the call after that returns End.
    if (totalTicks > 0 && fluid_player_get_current_tick(player_) >= totalTicks && tailLeft_ < 0)
        tailLeft_ = static_cast<std::int64_t>(kTailSeconds * outputRate_);
    if (fluid_player_get_status(player_) == FLUID_PLAYER_DONE || tailLeft_ == 0) {
        lengthFrames_ = nextFrame_;
        return DecodeResult::End;
    }
    chunk.samples.resize(kRenderFrames * 2);
    std::int16_t* out = chunk.samples.data();
    // Left goes to the even indices and right to the odd ones of the same buffer (offsets 0 and 1,
    // stride 2).
    if (fluid_synth_write_s16(synth_, kRenderFrames, out, 0, 2, out, 1, 2) != FLUID_OK) {
        chunk.samples.clear();
        return DecodeResult::Failed;
    }
    chunk.sourceFrame = nextFrame_;
    nextFrame_ += kRenderFrames;
    // Clamped at 0, so the next call ends the stream.
    if (tailLeft_ > 0) tailLeft_ = std::max<std::int64_t>(tailLeft_ - kRenderFrames, 0);
    return DecodeResult::Data;
}

bool MidiDecoder::Seek(std::int64_t sourceFrame) {
    // Frame to seconds to tick: frame 441000 at 44100 Hz is 10 s.
    const std::int64_t tick = timing_.TickAt(static_cast<double>(sourceFrame) / outputRate_);
    // A player that has stopped, for example one that is done after the end, is started again
    // before it seeks.
    if (fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING &&
        fluid_player_play(player_) != FLUID_OK)
        return false;
    // The tick is clamped to the int range that fluid_player_seek takes.
    if (fluid_player_seek(player_, static_cast<int>(std::min<std::int64_t>(tick, INT32_MAX))) !=
        FLUID_OK)
        return false;
    // Notes sounding at the old place are cut so they do not ring on at the new one.
    fluid_synth_all_sounds_off(synth_, -1);
    nextFrame_ = sourceFrame;
    // Resets the tail, so seeking back from the end plays on.
    tailLeft_ = -1;
    return true;
}

}  // namespace audio
