// libFuzzer target with its own oracle: the lines the reader gives, joined,
// are the input without its line ends, and there is one line per line end
// (CR LF counting once) plus a last one without an end.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/files/LineReader.h"
#include "tests/fuzz/InputFile.h"

namespace {

bool IsEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string path = WriteInputFile("lines", data, size);
    if (path.empty()) return 0;

    std::string joined, expectedJoined;
    std::size_t lines = 0, expectedLines = 0;
    files::LineReader reader(path);
    for (std::string line; reader.Next(line); line.clear()) {
        joined += line;
        ++lines;
    }
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (!IsEnd(input[i])) {
            expectedJoined += input[i];
            continue;
        }
        ++expectedLines;
        if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n') ++i;
    }
    if (!input.empty() && !IsEnd(input.back())) ++expectedLines;
    if (joined != expectedJoined || lines != expectedLines) std::abort();
    return 0;
}
