// The program's real start-up on the offscreen Qt layer, without a skin
// library, its main window shown.
#pragma once

#include "app/StartUp.h"
#include "resources/StoredPictures.h"
#include "state/AppState.h"
#include "state/Controls.h"
#include "state/Platform.h"
#include "tests/platform/gui/QtGuiFixture.h"
#include "tests/support/ScriptedAudio.h"
#include "tests/support/ScriptedGetToFile.h"
#include "tests/support/ScriptedStreamedDownload.h"

class QtStartUpFixture : public QtGuiFixture {
protected:
    void SetUp() override {
        StartUpSources sources;
        sources.pictures = {resources::BackgroundImagePng(), resources::KnobImagePng(),
                            resources::VolumeTrackImagePng(), resources::PlayPauseImagePng()};
        shell_ = StartUp(app_, platform_, sources);
        ASSERT_TRUE(shell_.mainWindowOpened);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget(ui::MainWindow)));
    }
    QRect InMainWindow(int control) {
        QWidget* w = Widget(control);
        // The control's top-left mapped into the main window, paired with its own size, so nested
        // controls compare against client-area rectangles.
        return {w->mapTo(Widget(ui::MainWindow), QPoint(0, 0)), w->size()};
    }
    // Turns the loop until the display timer has ticked once.
    void FirstRefresh() {
        // Events before the first Other-kind event are discarded; WaitEvent blocks until each one
        // arrives.
        while (gui.WaitEvent().kind != gui::EventKind::Other) {
        }
    }
    QImage Grab() { return Widget(ui::MainWindow)->grab().toImage(); }

    AppState app_;
    ScriptedAudio audio_;
    ScriptedGetToFile web_;
    ScriptedGetToFile http_;
    ScriptedStreamedDownload internet_;
    Platform platform_{gui, audio_, web_, http_, internet_};
    Shell shell_;
};
