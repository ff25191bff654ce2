// Float PCM of one or two channels at a source's rate, to interleaved 16-bit
// stereo at the output rate: what our own decoders hand to a channel. Mono
// plays at full level on both sides. Rates that differ go through syn123's
// resampler (the library that comes with libmpg123): at least 108 dB of
// dynamic range at a few percent of one core.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct syn123_struct;

namespace audio {

// The rounding of a float sample to 16 bits that FFmpeg's converter uses, so
// both paths give the same samples.
std::int16_t FloatToS16(float sample);

class StereoConverter {
public:
    // False for a rate or channel count it cannot take (channels 1 or 2).
    bool Setup(int sourceRate, int channels, int outputRate);
    int Channels() const { return channels_; }
    bool Resamples() const { return sourceRate_ != outputRate_; }
    // frames of interleaved float at the source's rate, appended to out.
    void Convert(const float* in, std::size_t frames, std::vector<std::int16_t>& out);
    // Forget the filter's history: the next input does not follow the last.
    void Reset();

private:
    struct Deleter {
        void operator()(syn123_struct* handle) const;
    };
    std::unique_ptr<syn123_struct, Deleter> resampler_;
    int sourceRate_ = 0;
    int channels_ = 0;
    int outputRate_ = 0;
    std::vector<float> resampled_;
};

}  // namespace audio
