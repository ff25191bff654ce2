// The texts of the download dialog and of the file it writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A result row's first column without its number: the first two characters
// dropped, then the leading spaces.
std::string StripRowNumber(std::string_view rowText);

// Bytes as megabytes, "%.6f" of the single-precision quotient.
std::string MegabyteFigure(std::int64_t bytes);

// "Размер файла :  3.296651    Мбайт" and "Получено байт :  ...    Мбайт".
std::string SizeLabelText(std::int64_t bytes);
std::string ReceivedLabelText(std::int64_t bytes);

// A Content-Length header's text as a number: leading blanks and tabs, an
// optional sign, then decimal digits up to the first other character; 0 for
// none. Values past the 64-bit range stop at its end.
std::int64_t ReadContentLength(std::string_view text);

// A file name built from a web page's title that stays in the current folder:
// "/" and NUL become "_", "." and ".." become "_", and a name too long for
// the file system is shortened, keeping its ".mp3".
std::string SafeFileName(std::string_view name);
