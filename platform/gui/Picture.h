// A picture is our own pixel buffer: 8-bit RGBA, rows top to bottom. Created
// pictures are opaque black; stored pictures keep their transparency. Every
// way of changing the pixels counts a change, so a shown copy knows whether it
// is stale without comparing pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gui {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

class Picture {
public:
    Picture() = default;
    Picture(int width, int height)
        : width_(width), height_(height), pixels_(Count(width, height)) {}
    Picture(const Picture&) = default;
    Picture(Picture&&) noexcept = default;
    // Replacing a picture is a change too, even when the new one has drawn less.
    Picture& operator=(const Picture& other) { return Replace(Picture(other)); }
    Picture& operator=(Picture&& other) noexcept { return Replace(std::move(other)); }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }

    Rgba At(int x, int y) const { return pixels_[Index(x, y)]; }
    void Set(int x, int y, Rgba p) {
        pixels_[Index(x, y)] = p;
        ++changes_;
    }
    // Writable access counts as a change: the caller may draw through it.
    Rgba* data() {
        ++changes_;
        return pixels_.data();
    }
    const Rgba* data() const { return pixels_.data(); }
    // Grows with every drawing call; equal counts mean equal pixels.
    std::uint64_t changes() const { return changes_; }
    // No pixel lets what lies beneath show through.
    bool Opaque() const;

    // Clipped to the picture; a rectangle with nothing left inside draws nothing.
    void FillRectangle(int x, int y, int w, int h, Rgb colour);
    // Draws source with its top-left at (x, y), blending by the source's alpha.
    void DrawPicture(const Picture& source, int x, int y);

private:
    Picture& Replace(Picture&& other) noexcept {
        if (&other == this) return *this;
        const std::uint64_t next = std::max(changes_, other.changes_) + 1;
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = std::move(other.pixels_);
        changes_ = next;
        return *this;
    }
    static std::size_t Count(int w, int h) {
        return w > 0 && h > 0 ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) : 0;
    }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
    std::uint64_t changes_ = 0;
};

}  // namespace gui
