// Threads: the actions run on the GUI thread. StartDownload starts the one
// worker thread (DownloadWorker.h) with its own copies of the URL and name;
// EndDownload stops it, which wakes every wait of the worker at once, and
// joins it, so its connection, buffer and scratch file are gone on return.
#include "download/Download.h"

#include "download/DownloadText.h"
#include "download/DownloadWorker.h"
#include "platform/gui/HandOff.h"
#include "platform/text/Cp1251.h"
#include "state/Controls.h"

using text::operator""_cp1251;

void OpenDownloadDialog(AppState& app, Platform& platform) {
    platform.gui.ShowWindow(ui::DownloadWindow, true);
    app.currentUrl = app.trackUrls[app.currentIndex];
    app.workText = StripRowNumber(platform.gui.ListRowText(ui::TrackList, app.currentIndex));
    platform.gui.SetControlText(ui::DownloadTitle, app.workText);
}

void StartDownload(AppState& app, Platform& platform) {
    app.currentUrl = app.trackUrls[app.currentIndex];
    app.workText = platform.gui.ListRowText(ui::TrackList, app.currentIndex) + ".mp3";
    if (DownloadRunning(app)) {
        platform.gui.ShowWarning("", "Программа занята!"_cp1251);
        return;
    }
    DownloadThread& worker = app.downloadThread;
    if (worker.thread.joinable()) worker.thread.join();  // a finished body: nothing to wait for
    worker.running = true;
    worker.thread = std::jthread(
        [job = DownloadJob{app.currentUrl, app.workText}, &internet = platform.trackDownload,
         handOff = gui::HandOff(platform.gui), &running = worker.running](std::stop_token stop) {
            DownloadWorker(job, internet, handOff, stop);
            running = false;
        });
}

bool DownloadRunning(AppState& app) { return app.downloadThread.running; }

void EndDownload(AppState& app) {
    DownloadThread& worker = app.downloadThread;
    if (!worker.thread.joinable()) return;
    worker.thread.request_stop();
    worker.thread.join();
}
