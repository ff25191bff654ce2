// libFuzzer target: the text operations every scraper relies on, on any bytes
// and any positions. Pieces they return must come from the text they were given.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text/TextOperations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int position = input.ConsumeIntegral<int>();
    const std::string start = input.ConsumeRandomLengthString(16);
    const std::string end = input.ConsumeRandomLengthString(16);
    const std::string text = input.ConsumeRemainingBytesAsString();

    const std::string between = TextBetween(text, start, end);
    if (!between.empty() && text.find(between) == std::string::npos) std::abort();
    const int found = FindText(text, start, position);
    if (found < 0 || static_cast<std::size_t>(found) > text.size()) std::abort();
    if (HeadText(text, position).size() > text.size()) std::abort();
    if (TailText(text, position).size() > text.size()) std::abort();
    if (TextFromPosition(text, position).size() > text.size()) std::abort();
    if (LowerText(text).size() != text.size()) std::abort();
    if (!start.empty() && RemoveAll(text, start).size() > text.size()) std::abort();
    ReplaceAll(text, start, end);
    StripLeadingSpaces(text);
    CleanTitle(text);
    DecimalText(position);
    return 0;
}
