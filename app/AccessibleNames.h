// What a screen reader announces for each control: its role and its Russian
// name. The live ones (play/pause, time, seek bar, volume) are kept up to date
// by the display refresh.
#pragma once

#include "platform/gui/Gui.h"

void DescribeMainWindow(gui::Gui& gui);
void DescribeDownloadWindow(gui::Gui& gui);
