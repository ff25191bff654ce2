// Starting a stream, the one way search results, local files and stations all
// do it: the old stream goes, the new one opens and plays at the knob's
// volume, and the caption of MainWindow names it.
#pragma once

#include <string>

#include "state/AppState.h"
#include "state/Platform.h"

enum class StreamSource { Url, File };

// Nothing is checked: a stream that fails to open leaves handle 0, and the
// auto-advance moves past it on its next pass.
void StartStream(AppState& app, Platform& platform, StreamSource source, const std::string& address,
                 const std::string& caption);

// A row's text as a caption: its first length characters and "...".
std::string ShortTitle(const std::string& text, int length);
