// libFuzzer target: any bytes as an HTTP answer. The parser must not crash,
// must give the same result however the bytes are split, must keep the body
// within its bound and must hand out nothing for a rejected answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/net/socket/HttpResponseParser.h"

namespace {

// The default bounds scaled down, line to section as 1 to 3, so inputs reach them.
constexpr net::HttpParserLimits kLimits{.headerSection = 3072, .headerLine = 1024, .body = 8192};

struct Run {
    net::HttpOutcome outcome;
    std::string body;
};

// step 0 feeds everything at once; otherwise pieces of that many bytes.
Run Parse(std::string_view answer, std::size_t step) {
    Run run{};
    net::HttpResponseParser parser(
        [&run](std::string_view bytes) {
            run.body.append(bytes);
            return true;
        },
        kLimits);
    if (step == 0) {
        parser.Feed(answer);
    } else {
        for (std::size_t at = 0; at < answer.size(); at += step)
            parser.Feed(answer.substr(at, step));
    }
    parser.Finish();
    run.outcome = parser.outcome();
    return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t step = data[0] % 17 + 1;
    const std::string_view answer(reinterpret_cast<const char*>(data) + 1, size - 1);

    const Run whole = Parse(answer, 0);
    const Run pieces = Parse(answer, step);
    if (whole.outcome != pieces.outcome || whole.body != pieces.body) std::abort();
    if (whole.outcome == net::HttpOutcome::kPending) std::abort();
    if (whole.body.size() > kLimits.body) std::abort();
    if (whole.outcome == net::HttpOutcome::kRejected && !whole.body.empty()) std::abort();
    return 0;
}
