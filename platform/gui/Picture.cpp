/*
 * Tests opacity and draws into the buffer: a clipped solid fill and an alpha-blended copy of
 * another picture, each counting a change even when nothing lands inside.
 */
#include "platform/gui/Picture.h"

#include <algorithm>

namespace gui {

bool Picture::Opaque() const {
    // An empty picture counts as opaque, since all_of holds when there are no pixels.
    return std::all_of(pixels_.begin(), pixels_.end(), [](Rgba p) { return p.a == 255; });
}

void Picture::FillRectangle(int x, int y, int w, int h, Rgb colour) {
    ++changes_;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    // Widen before adding so huge rectangles cannot overflow.
    const int right = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, width_));
    const int bottom =
        static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, height_));
    for (int row = top; row < bottom; ++row)
        for (int col = left; col < right; ++col)
            pixels_[Index(col, row)] = {colour.r, colour.g, colour.b, 255};
}

void Picture::DrawPicture(const Picture& source, int x, int y) {
    ++changes_;
    for (int sy = 0; sy < source.height(); ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= height_) continue;
        for (int sx = 0; sx < source.width(); ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= width_) continue;
            const Rgba s = source.At(sx, sy);
            const Rgba d = At(dx, dy);
            const auto blend = [a = s.a](std::uint8_t top, std::uint8_t below) {
                // Rounds to the nearest value: top 255 over below 0 at alpha 128 gives (32640 +
                // 127) / 255 = 128.
                return static_cast<std::uint8_t>((top * a + below * (255 - a) + 127) / 255);
            };
            pixels_[Index(dx, dy)] = {
                blend(s.r, d.r), blend(s.g, d.g), blend(s.b, d.b),
                static_cast<std::uint8_t>(s.a + (d.a * (255 - s.a) + 127) / 255)};
        }
    }
}

}  // namespace gui
