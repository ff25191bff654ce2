/*
 * Turns float PCM of one or two channels into interleaved 16-bit stereo. Setup records the rates
 * and channel count, and it creates or re-prepares a syn123 resampler only when the rates differ.
 * Convert then either converts the samples directly or feeds them through the resampler in pieces,
 * appending each result to out. Reset repeats Setup with the same values, which drops the filter's
 * history.
 */
#include "platform/audio/engine/StereoConverter.h"

#include <algorithm>
#include <cmath>

#include <syn123.h>

namespace audio {

std::int16_t FloatToS16(float sample) {
    // Example: 1.0 gives 32768, which is clamped to 32767, while -1.0 gives -32768 exactly.
    const long scaled = std::lrintf(sample * 32768.0f);
    return static_cast<std::int16_t>(std::clamp<long>(scaled, -32768, 32767));
}

void StereoConverter::Deleter::operator()(syn123_struct* handle) const {
    syn123_del(handle);
}

bool StereoConverter::Setup(int sourceRate, int channels, int outputRate) {
    // A rejected call returns before anything is stored, so the earlier settings stay.
    if (sourceRate <= 0 || outputRate <= 0 || channels < 1 || channels > 2) return false;
    sourceRate_ = sourceRate;
    channels_ = channels;
    outputRate_ = outputRate;
    if (!Resamples()) {
        // With equal rates no resampler is kept, and Convert only converts and interleaves.
        resampler_.reset();
        return true;
    }
    // The handle is created once; later Setups reuse it and only set its resampling up anew.
    if (!resampler_) {
        int error = 0;
        resampler_.reset(syn123_new(outputRate, channels, MPG123_ENC_FLOAT_32, 0, &error));
        if (!resampler_) return false;
    }
    // Setting it up anew with other channels clears the history; only the
    // rates changing would keep it.
    syn123_setup_resample(resampler_.get(), 0, 0, 0, 0, 0);
    return syn123_setup_resample(resampler_.get(), sourceRate, outputRate, channels, 0, 0) ==
           SYN123_OK;
}

void StereoConverter::Reset() {
    if (Resamples()) Setup(sourceRate_, channels_, outputRate_);
}

void StereoConverter::Convert(const float* in, std::size_t frames, std::vector<std::int16_t>& out) {
    auto append = [&out, this](const float* samples, std::size_t count) {
        const std::size_t at = out.size();
        out.resize(at + count * 2);
        std::int16_t* to = out.data() + at;
        if (channels_ == 1) {
            // Mono: each value is written to both the left and the right slot.
            for (std::size_t i = 0; i < count; ++i) to[2 * i] = to[2 * i + 1] = FloatToS16(samples[i]);
        } else {
            for (std::size_t i = 0; i < count * 2; ++i) to[i] = FloatToS16(samples[i]);
        }
    };
    if (!Resamples()) {
        append(in, frames);
        return;
    }
    // Input goes in pieces no larger than syn123 accepts for these rates; the floor of 1 keeps the
    // loop advancing.
    const std::size_t most = std::max<std::size_t>(
        syn123_resample_maxincount(sourceRate_, outputRate_), 1);
    // The resampler takes no const input; it does not write to it.
    float* input = const_cast<float*>(in);
    while (frames > 0) {
        const std::size_t take = std::min(frames, most);
        // Sized for the most output syn123 predicts for take frames; made, the count actually
        // produced, decides what is appended.
        resampled_.resize(syn123_resample_count(sourceRate_, outputRate_, take) *
                          static_cast<std::size_t>(channels_));
        const std::size_t made = syn123_resample(resampler_.get(), resampled_.data(), input, take);
        append(resampled_.data(), made);
        // The input is interleaved, so it advances by take frames times the channel count.
        input += take * static_cast<std::size_t>(channels_);
        frames -= take;
    }
}

}  // namespace audio
