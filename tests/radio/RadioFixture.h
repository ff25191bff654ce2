// The scripted layers in a scratch folder that is both the current directory
// (for "Spisok.txt" and "Temp.pls") and the temporary folder (for the genre
// file), so no test sees another's files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/Cp1251.h"
#include "state/Controls.h"
#include "state/WebAddresses.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestPlatform.h"

class RadioFixture : public ::testing::Test, protected TestPlatform {
protected:
    void WriteFile(const std::string& cp1251Name, const std::string& bytes) {
        std::ofstream(folder_ / text::PathFromCp1251(cp1251Name), std::ios::binary) << bytes;
    }
    void WriteGenreFile(const std::string& bytes);

    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (const auto& row : gui.control(ui::TrackList).rows) rows.push_back(row.column0);
        return rows;
    }
    static std::string DirectoryUrl(const std::string& tail) {
        return CompiledInWebAddresses().radioDirectoryBaseUrl + tail;
    }

    ScratchFolder scratch_{"radio-test"};
    const std::filesystem::path folder_ = scratch_.path();
    CurrentDirectory inside_{folder_};
    ScopedEnv tmpdir_{"TMPDIR", folder_.string()};
};

inline void RadioFixture::WriteGenreFile(const std::string& bytes) {
    using text::operator""_cp1251;
    WriteFile("стили.txt"_cp1251, bytes);
}
