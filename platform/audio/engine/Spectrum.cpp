#include "platform/audio/engine/Spectrum.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace audio {

struct Spectrum::Transform {
    struct ConfigFree {
        void operator()(kiss_fftr_state* config) const { kiss_fftr_free(config); }
    };
    std::unique_ptr<kiss_fftr_state, ConfigFree> config{kiss_fftr_alloc(kPoints, 0, nullptr, nullptr)};
    std::vector<float> input = std::vector<float>(kPoints);
    std::vector<kiss_fft_cpx> output = std::vector<kiss_fft_cpx>(kBins + 1);
};

Spectrum::Spectrum() : transform_(std::make_unique<Transform>()) {
    if (!transform_->config) transform_.reset();
    for (int n = 0; n < kPoints; ++n)
        window_[n] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / kPoints));
}

Spectrum::~Spectrum() = default;

void Spectrum::Compute(const float* samples, float* bins) {
    if (!Ready()) {
        std::fill(bins, bins + kBins, 0.0f);
        return;
    }
    Transform& t = *transform_;
    for (int n = 0; n < kPoints; ++n) t.input[n] = samples[n] * window_[n];
    kiss_fftr(t.config.get(), t.input.data(), t.output.data());
    // The Hann window's gain is 1/2, so a sine of amplitude 1 peaks at N/4: 2/N brings it to 0.5.
    // Magnitudes stay within N/2, so the plain root cannot overflow and costs half of hypot.
    constexpr float kScale = 2.0f / kPoints;
    for (int k = 0; k < kBins; ++k) {
        const kiss_fft_cpx& c = t.output[k];
        bins[k] = std::sqrt(c.r * c.r + c.i * c.i) * kScale;
    }
}

}  // namespace audio
