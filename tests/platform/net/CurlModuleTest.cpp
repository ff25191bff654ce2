// curl as the player loads it: its module on the first transfer, and without
// it one line and every transfer failing at once. This process links no curl,
// so its own maps tell when the module came in.
#include "platform/net/module/CurlModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stop_token>
#include <string>

#include "platform/text/Cp1251.h"
#include "tests/support/FileContents.h"
#include "tests/support/LoopbackServers.h"
#include "tests/support/MappedLibraries.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// Nothing is mapped before the first transfer. The first HttpGetToFile loads both the wrapper
// library and libcurl, and the streamed interface then works through the same CurlModule; "8" is
// the length of "the body".
TEST(CurlModule, TheFirstTransferLoadsItAndBothInterfacesWork) {
    const loopback::HttpServer server({{"/page", {"the body", "text/html"}}});
    const ScratchFolder scratch("curl-module");
    const std::string file = text::Cp1251FromPath(scratch.path() / "page.html");

    // The module is searched for only in the folders listed here.
    net::CurlModule curl({fs::path(MODULE_FOLDER)});
    net::ModuleGetToFile page(curl);
    net::ModuleStreamedDownload tracks(curl);
    EXPECT_FALSE(Mapped("libcurl"));

    EXPECT_NE(page.HttpGetToFile(server.Url("/page"), file), 0);
    EXPECT_EQ(FileContents(scratch.path() / "page.html"), "the body");
    EXPECT_TRUE(Mapped("libmelovia-curl.so"));
    EXPECT_TRUE(Mapped("libcurl"));

    const auto session = tracks.OpenSession(net::Access::Direct, "", std::stop_token());
    ASSERT_NE(session, nullptr);
    const auto transfer = session->OpenUrl(server.Url("/page"));
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->ContentLengthText(20), "8");
}

TEST(CurlModule, WithoutItEveryTransferFailsAfterOneLine) {
    const ScratchFolder empty("no-curl-module");
    net::CurlModule curl({empty.path()});
    net::ModuleGetToFile page(curl);
    net::ModuleStreamedDownload tracks(curl);

    // Stderr is captured across all three calls, so the single newline shows that the second
    // download and the session open add no further line.
    testing::internal::CaptureStderr();
    const std::string file = text::Cp1251FromPath(empty.path() / "page.html");
    EXPECT_EQ(page.HttpGetToFile("http://127.0.0.1:9/page", file), 0);
    EXPECT_EQ(page.HttpGetToFile("http://127.0.0.1:9/page", file), 0);
    EXPECT_EQ(tracks.OpenSession(net::Access::Direct, "", std::stop_token()), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    // A failing call creates no file.
    EXPECT_FALSE(fs::exists(empty.path() / "page.html"));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("libmelovia-curl.so not found"), std::string::npos) << said;
}

}  // namespace
