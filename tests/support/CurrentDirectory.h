// Runs a test inside another current directory and goes back on every way
// out, a failed assertion included.
#pragma once

#include <filesystem>
#include <system_error>

class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::filesystem::path& where)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(where);
    }
    ~CurrentDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::filesystem::path previous_;
};
