// `wc -l` over a file as the yardstick for our line scans, process start
// included.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

inline void CountLinesWithWc(benchmark::State& state, const std::string& path, std::int64_t bytes) {
    const std::string command = "wc -l < '" + path + "'";
    for (auto _ : state) {
        std::FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[64];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) benchmark::DoNotOptimize(buffer);
        if (pipe) ::pclose(pipe);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
