// HttpGetToFile of a 256 MiB body from a scripted server on loopback, with a
// Content-Length and chunked, beside `curl -s -o` on the same server: the
// parser, the socket reads and the scratch file's writes together.
// Counter curl_ratio: curl's time over ours (above 1: we are faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/support/CurlCommand.h"
#include "platform/net/socket/SocketHttpGet.h"
#include "platform/text/Cp1251.h"
#include "tests/support/LoopbackServers.h"
#include "tests/support/ScratchFolder.h"

namespace {

// 256 MiB is 268,435,456 bytes, and the scripted answer also holds the whole body in memory.
constexpr std::int64_t kBody = 256ll * 1024 * 1024;
// The chunk holds 1 MiB, which is 0x100000, the size line BM_Chunked writes literally, so the two
// must change together.
constexpr std::size_t kPiece = 1024 * 1024;

// Times each HttpGetToFile by hand with steady_clock and checks the file comes to exactly kBody
// bytes. The client's body limit equals kBody.
void Fetch(benchmark::State& state, const std::string& answer) {
    loopback::ScriptedServer server(loopback::Answer{loopback::Send(answer)});
    ScratchFolder folder("melovia-socket-bench");
    const std::filesystem::path body = folder.path() / "body.bin";
    net::SocketHttpGet client(net::SocketHttpLimits{.body = static_cast<std::uint64_t>(kBody)});
    double ours = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int fetched = client.HttpGetToFile(server.Url("/big"), text::Cp1251FromPath(body));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        ours += seconds;
        // Any failure or short file ends the whole run, not only the iteration, so no byte rate is
        // reported for a partial transfer.
        if (fetched == 0 || std::filesystem::file_size(body) != static_cast<std::uintmax_t>(kBody)) {
            state.SkipWithError("transfer failed or short");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kBody);
    // Divides curl's single timed fetch by our mean per iteration: curl at 0.6 s against three
    // iterations totalling 1.5 s (a mean of 0.5 s) gives 1.2. The counter is left out when
    // CurlCommandSeconds yields nothing.
    if (const auto curl = CurlCommandSeconds(server.Url("/big"), folder.path() / "curl.bin"))
        state.counters["curl_ratio"] = *curl / (ours / static_cast<double>(state.iterations()));
}

void BM_ContentLength(benchmark::State& state) {
    Fetch(state, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kBody) + "\r\n\r\n" +
                     std::string(kBody, 'a'));
}

void BM_Chunked(benchmark::State& state) {
    std::string answer = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string chunk = "100000\r\n" + std::string(kPiece, 'b') + "\r\n";
    // kBody is an exact multiple of kPiece, so this appends 256 whole chunks, and the zero-size
    // chunk then ends the body.
    for (std::int64_t sent = 0; sent < kBody; sent += kPiece) answer += chunk;
    Fetch(state, answer + "0\r\n\r\n");
}

}  // namespace

// Three iterations each, since every one moves 256 MiB. UseManualTime reports the per-fetch times
// set in Fetch.
BENCHMARK(BM_ContentLength)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Chunked)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

BENCHMARK_MAIN();
