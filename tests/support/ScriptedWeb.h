// An in-memory search page download for tests.
#pragma once

#include "platform/net/Web.h"
#include "tests/support/ServedBodies.h"

class ScriptedWeb : public net::Web, public ServedBodies {
public:
    bool DownloadToFile(const std::string& url, const std::string& path) override {
        return Fetch(url, path);
    }
};
