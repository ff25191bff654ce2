// An in-memory radio client for tests.
#pragma once

#include "platform/net/HttpGet.h"
#include "tests/support/ServedBodies.h"

class ScriptedHttpGet : public net::HttpGet, public ServedBodies {
public:
    int HttpGetToFile(const std::string& url, const std::string& path) override {
        return Fetch(url, path) ? 1 : 0;
    }
};
