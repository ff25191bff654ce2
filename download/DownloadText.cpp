/*
 * Builds the download dialog's texts and the name of the file it writes. Both labels share one
 * megabyte figure. The Content-Length reader saturates instead of wrapping. SafeFileName measures
 * names by their UTF-8 length, because they are held in Windows-1251 but stored on a UTF-8 file
 * system.
 */
#include "download/DownloadText.h"

#include <cstdio>
#include <limits>

#include "platform/text/Cp1251.h"
#include "platform/text/TextOperations.h"

using text::operator""_cp1251;

namespace {
// This is 2^20, so 3,456,789 bytes print as "3.296651".
constexpr double kBytesPerMegabyte = 1048576.0;
constexpr std::size_t kMaxNameBytes = 255;  // one name in a Linux file system, UTF-8 bytes
constexpr std::string_view kExtension = ".mp3";

// A Cyrillic letter is one byte in Windows-1251 but two in UTF-8, so lengths are checked on the
// converted text.
std::size_t Utf8Length(std::string_view cp1251) { return text::Utf8FromCp1251(cp1251).size(); }
}  // namespace

std::string StripRowNumber(std::string_view rowText) {
    return StripLeadingSpaces(TextFromPosition(rowText, 3));
}

std::string MegabyteFigure(std::int64_t bytes) {
    // The quotient is narrowed to float before printing, so digits beyond float precision follow
    // the float's value.
    const float megabytes = static_cast<float>(static_cast<double>(bytes) / kBytesPerMegabyte);
    char figure[64];
    std::snprintf(figure, sizeof figure, "%.6f", static_cast<double>(megabytes));
    return figure;
}

std::string SizeLabelText(std::int64_t bytes) {
    return std::string("Размер файла :  "_cp1251) + MegabyteFigure(bytes) + std::string("    Мбайт"_cp1251);
}

std::string ReceivedLabelText(std::int64_t bytes) {
    return std::string("Получено байт :  "_cp1251) + MegabyteFigure(bytes) + std::string("    Мбайт"_cp1251);
}

std::int64_t ReadContentLength(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    constexpr std::uint64_t kLimit = std::numeric_limits<std::int64_t>::max();
    std::uint64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Checked before it grows: twenty digits would wrap an unsigned 64-bit value.
        const auto digit = static_cast<std::uint64_t>(text[at] - '0');
        // This is value*10 + digit ≤ kLimit, rearranged so it cannot overflow. With value
        // 922337203685477580 and digit 8, the bound is 922337203685477579, so the value saturates;
        // with digit 7 it reaches kLimit exactly.
        if (value > (kLimit - digit) / 10) {
            value = kLimit;
            break;
        }
        value = value * 10 + digit;
    }
    const auto result = static_cast<std::int64_t>(value);
    // The magnitude never exceeds kLimit, so negating it cannot overflow.
    return negative ? -result : result;
}

std::string SafeFileName(std::string_view name) {
    std::string safe(name);
    for (char& c : safe)
        if (c == '/' || c == '\0') c = '_';
    if (safe == "." || safe == ".." || safe.empty()) safe = "_";
    if (Utf8Length(safe) <= kMaxNameBytes) return safe;
    // Cut the stem byte by byte (a Windows-1251 character is one byte) until
    // the name with its extension fits.
    std::string stem = safe;
    // Only a ".mp3" suffix survives the cut; any other name is shortened from its end.
    const bool hasExtension = stem.ends_with(kExtension);
    if (hasExtension) stem.resize(stem.size() - kExtension.size());
    const std::string extension = hasExtension ? std::string(kExtension) : std::string();
    while (!stem.empty() && Utf8Length(stem + extension) > kMaxNameBytes) stem.pop_back();
    return stem + extension;
}
