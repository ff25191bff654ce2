// HttpGetToFile of a 256 MiB body from a scripted server on loopback, with a
// Content-Length and chunked: the parser, the socket reads and the scratch
// file's writes together. The chunked answer never ends; the body bound,
// set to 256 MiB here, ends it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/net/socket/SocketHttpGet.h"
#include "platform/text/Cp1251.h"
#include "tests/support/LoopbackServers.h"
#include "tests/support/ScratchFolder.h"

namespace {

constexpr std::int64_t kBody = 256ll * 1024 * 1024;
constexpr std::size_t kPiece = 1024 * 1024;

void Fetch(benchmark::State& state, const std::string& header, const std::string& piece) {
    loopback::ScriptedServer server(
        loopback::Answer{loopback::Send(header), loopback::Repeat(piece)});
    ScratchFolder folder("melovia-socket-bench");
    const std::string target = text::Cp1251FromPath(folder.path() / "body.bin");
    net::SocketHttpGet client(net::SocketHttpLimits{.body = static_cast<std::uint64_t>(kBody)});
    for (auto _ : state) {
        if (client.HttpGetToFile(server.Url("/big"), target) == 0) {
            state.SkipWithError("transfer failed");
            break;
        }
        if (std::filesystem::file_size(folder.path() / "body.bin") !=
            static_cast<std::uintmax_t>(kBody)) {
            state.SkipWithError("wrong size");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kBody);
}

void BM_ContentLength(benchmark::State& state) {
    Fetch(state, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kBody) + "\r\n\r\n",
          std::string(kPiece, 'a'));
}

void BM_Chunked(benchmark::State& state) {
    Fetch(state, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
          "100000\r\n" + std::string(kPiece, 'b') + "\r\n");
}

}  // namespace

BENCHMARK(BM_ContentLength)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Chunked)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
