// The scripted layers, the Platform over them and a fresh state record: what
// a test of the program's procedures starts from. GuiT lets a test watch the
// toolkit more closely through a ScriptedGui of its own.
#pragma once

#include <utility>

#include "app/AppState.h"
#include "app/Platform.h"
#include "tests/support/ScriptedAudio.h"
#include "tests/support/ScriptedGui.h"
#include "tests/support/ScriptedHttpGet.h"
#include "tests/support/ScriptedInternet.h"
#include "tests/support/ScriptedWeb.h"

template <typename GuiT = ScriptedGui>
struct BasicTestPlatform {
    template <typename... GuiArgs>
    explicit BasicTestPlatform(GuiArgs&&... guiArgs) : gui(std::forward<GuiArgs>(guiArgs)...) {}

    GuiT gui;
    ScriptedAudio audio;
    ScriptedWeb web;
    ScriptedHttpGet http;
    ScriptedInternet internet;
    Platform platform{gui, audio, web, http, internet};
    AppState app;
};

using TestPlatform = BasicTestPlatform<>;
