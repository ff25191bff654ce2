// libFuzzer target: any header text as a Content-Length. A plain number that
// fits is read exactly; nothing overflows.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "download/DownloadText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::int64_t value = ReadContentLength(text);
    const bool plain = !text.empty() && text.size() <= 18 &&
                       text.find_first_not_of("0123456789") == std::string::npos;
    if (plain && value != std::stoll(text)) std::abort();
    return 0;
}
