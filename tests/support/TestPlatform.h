// The scripted layers, the Platform over them and a fresh state record: what
// a test of the program's procedures starts from. GuiT lets a test watch the
// toolkit more closely through a ScriptedGui of its own.
#pragma once

#include <utility>

#include "state/AppState.h"
#include "state/Platform.h"
#include "state/WebAddresses.h"
#include "tests/support/ScriptedAudio.h"
#include "tests/support/ScriptedGetToFile.h"
#include "tests/support/ScriptedGui.h"
#include "tests/support/ScriptedStreamedDownload.h"

template <typename GuiT = ScriptedGui>
struct BasicTestPlatform {
    template <typename... GuiArgs>
    explicit BasicTestPlatform(GuiArgs&&... guiArgs) : gui(std::forward<GuiArgs>(guiArgs)...) {
        app.webAddresses = CompiledInWebAddresses();
    }

    GuiT gui;
    ScriptedAudio audio;
    ScriptedGetToFile searchPage;
    ScriptedGetToFile radioDirectory;
    ScriptedStreamedDownload trackDownload;
    Platform platform{gui, audio, searchPage, radioDirectory, trackDownload};
    AppState app;
};

using TestPlatform = BasicTestPlatform<>;
