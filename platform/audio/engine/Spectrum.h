// Magnitudes of a 2,048-point real FFT (KISS FFT) over a Hann window:
// 1,024 bins, lowest first, scaled so a full-scale sine centred on a bin
// reads 0.5 and nothing reads above 1.
#pragma once

#include <array>
#include <memory>

namespace audio {

class Spectrum {
public:
    static constexpr int kPoints = 2048;
    static constexpr int kBins = kPoints / 2;

    Spectrum();
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    bool Ready() const { return transform_ != nullptr; }
    // samples: kPoints mono values in [-1, 1], oldest first; fills kBins values.
    void Compute(const float* samples, float* bins);

private:
    // The FFT library's state and buffers, kept out of this header.
    struct Transform;
    std::unique_ptr<Transform> transform_;
    std::array<float, kPoints> window_{};
};

}  // namespace audio
