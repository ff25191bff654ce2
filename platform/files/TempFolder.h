// Where the program keeps its scratch files and finds the genre file.
#pragma once

#include <string>

namespace files {

// The folder the system reports for temporary files, ending with a separator,
// as Windows-1251 text, so file names are appended directly.
std::string TempFolder();

}  // namespace files
