// A large page written once for a run of scan benchmarks and removed after
// it; the subclass says what the page holds.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

class GeneratedPage : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        if (!path_.empty()) return;
        path_ = (std::filesystem::temp_directory_path() /
                 ("melovia-page-" + std::to_string(::getpid()) + ".txt"))
                    .string();
        std::ofstream out(path_, std::ios::binary);
        Write(out);
        out.close();
        bytes_ = static_cast<std::int64_t>(std::filesystem::file_size(path_));
    }
    // Benchmark fixtures are never destroyed, so the page goes after each run.
    void TearDown(const benchmark::State&) override {
        if (!path_.empty()) std::filesystem::remove(path_);
        path_.clear();
    }

protected:
    virtual void Write(std::ofstream& out) = 0;

    std::string path_;
    std::int64_t bytes_ = 0;
};
