// The real toolkit layer, on Qt 6 Widgets. This header is free of Qt so that
// the program's start-up can create the layer without seeing the toolkit.
#pragma once

#include <memory>
#include <vector>

#include "platform/gui/Gui.h"

namespace gui {

// Owns the Qt application object; create one per process, on the thread that
// will run the event loop, and keep argc/argv alive as long as the result.
// iconPngs: the application icon, one PNG per size.
std::unique_ptr<Gui> CreateQtGui(int& argc, char** argv,
                                 const std::vector<std::vector<unsigned char>>& iconPngs = {});

}  // namespace gui
