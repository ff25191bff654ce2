// The download worker's body and the size request it makes.
//
// Threads: DownloadWorker runs on the worker thread and owns its copies of the
// URL and the name, its buffer, its sessions and its scratch file. It changes
// the dialog only through the hand-off, which runs each change on the GUI
// thread and waits for it; a stop wakes every wait (the hand-off's and the
// network's) and the worker then returns without touching the dialog again.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>

#include "platform/gui/HandOff.h"
#include "platform/net/StreamedDownload.h"

struct DownloadJob {
    std::string url;       // Windows-1251
    std::string nameText;  // the row's first column followed by ".mp3"
};

// The Content-Length of a second request for url, through the system's proxy
// settings; 0 when there is none or the request fails. The body is never read.
std::int64_t QueryContentLength(net::StreamedDownload& internet, const std::string& url, std::stop_token stop);

void DownloadWorker(const DownloadJob& job, net::StreamedDownload& internet, const gui::HandOff& handOff,
                    std::stop_token stop);
