// In-memory pages and playlists for tests: the search page, the radio directory.
#pragma once

#include "platform/net/GetToFile.h"
#include "tests/support/ServedBodies.h"

class ScriptedGetToFile : public net::GetToFile, public ServedBodies {
public:
    int HttpGetToFile(const std::string& url, const std::string& path) override {
        return Fetch(url, path) ? 1 : 0;
    }
};
