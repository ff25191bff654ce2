// Decoding one minute of MP3 to the output's 16-bit stereo, through libmpg123
// (our path for MP3s) and through FFmpeg (the path it replaces), at the
// source's rate and resampled to 48 kHz. The counter x_realtime is seconds of
// audio decoded per second of CPU. decode-speed.sh puts `ffmpeg -f null`
// beside it on the same file.
//   decode_benchmark [FILE.mp3] [benchmark flags]   (without FILE: the minute of make-minute-mp3)
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>

#include "platform/audio/engine/FfmpegDecoder.h"
#include "platform/audio/engine/Mpg123Decoder.h"
#include "tests/platform/audio/AudioFixtures.h"
#include "tools/demo-service/Mp3Encoder.h"
#include "tools/demo-service/Music.h"

extern "C" {
#include <libavutil/log.h>
}

namespace audio::testing {
namespace {

using Open = std::function<std::unique_ptr<Decoder>(const std::filesystem::path&, int, std::string&)>;

std::filesystem::path& InputFile() {
    static std::filesystem::path file;
    return file;
}

// The same piece make-minute-mp3 writes.
std::string MinuteMp3() {
    demo::PieceSpec spec;
    spec.seconds = 60;
    spec.rootNote = 57;
    spec.minor = true;
    spec.beatsPerMinute = 88;
    spec.seed = 7;
    spec.progression = {0, 5, 2, 6};
    spec.softKick = true;
    return demo::EncodeMp3(demo::RenderPiece(spec), demo::kSampleRate, 128);
}

void DecodeAll(benchmark::State& state, const Open& open, int rate) {
    std::string error;
    double seconds = 0;
    for (auto _ : state) {
        auto decoder = open(InputFile(), rate, error);
        if (!decoder) {
            state.SkipWithError(error.c_str());
            return;
        }
        PcmChunk chunk;
        std::int64_t frames = 0;
        while (decoder->Read(chunk) == DecodeResult::Data) frames += static_cast<std::int64_t>(chunk.samples.size() / 2);
        benchmark::DoNotOptimize(frames);
        seconds = static_cast<double>(frames) / rate;
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}

const Open kMpg123 = [](const std::filesystem::path& p, int rate, std::string& error) {
    return OpenMp3File(p, rate, error);
};
const Open kFfmpeg = [](const std::filesystem::path& p, int rate, std::string& error) {
    return FfmpegDecoder::OpenFile(p, rate, error);
};

BENCHMARK_CAPTURE(DecodeAll, mpg123_44100, kMpg123, 44100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeAll, ffmpeg_44100, kFfmpeg, 44100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeAll, mpg123_48000, kMpg123, 48000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeAll, ffmpeg_48000, kFfmpeg, 48000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace audio::testing

int main(int argc, char** argv) {
    av_log_set_level(AV_LOG_QUIET);
    std::optional<audio::testing::TempFolder> folder;
    if (argc > 1 && std::strncmp(argv[1], "--", 2) != 0) {
        audio::testing::InputFile() = argv[1];
        argv[1] = argv[0];
        ++argv;
        --argc;
    } else {
        folder.emplace();
        audio::testing::InputFile() = *folder / "minute.mp3";
        audio::testing::WriteFile(audio::testing::InputFile(), audio::testing::MinuteMp3());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
