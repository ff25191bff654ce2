// libFuzzer target: any header text as a Content-Length. A plain number that
// fits is read exactly, a larger one as the largest value; nothing overflows.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "download/DownloadText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::int64_t value = ReadContentLength(text);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    // Plain digits: read exactly while they fit, the largest value past that.
    const std::string digits = text.substr(std::min(text.find_first_not_of('0'), text.size()));
    const std::string largest = std::to_string(INT64_MAX);
    const bool fits = digits.size() < largest.size() ||
                      (digits.size() == largest.size() && digits <= largest);
    if (value != (fits ? (digits.empty() ? 0 : std::stoll(digits)) : INT64_MAX)) std::abort();
    return 0;
}
