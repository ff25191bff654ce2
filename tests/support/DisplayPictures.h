// The pictures the display refresh draws into, blank at their sizes, so a
// test or benchmark can tick the refresh without the whole start-up.
#pragma once

#include "platform/gui/Gui.h"
#include "state/Controls.h"

inline void CreateDisplayPictures(gui::Gui& gui) {
    gui.CreatePicture(ui::TimeImage, 60, 15);
    gui.CreatePicture(ui::VolumeImage, 117, 16);
    gui.CreatePicture(ui::BarImage, 1, 15);
    gui.CreatePicture(ui::SeekImage, 340, 2);
    gui.CreatePicture(ui::VolumeTrackImage, 117, 16);
    gui.CreatePicture(ui::KnobImage, 15, 16);
}
