// Picture controls as assistive technology sees them: a button, a slider
// with its value, a text, or nothing at all. GUI thread only.
#pragma once

namespace gui::qt {

// While it lives, picture controls answer through their own accessible
// interface. One per application object.
class PictureAccessibility {
public:
    PictureAccessibility();
    ~PictureAccessibility();
    PictureAccessibility(const PictureAccessibility&) = delete;
    PictureAccessibility& operator=(const PictureAccessibility&) = delete;
};

}  // namespace gui::qt
