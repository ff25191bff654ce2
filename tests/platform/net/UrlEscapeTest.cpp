/*
 * Checks that EscapeUrl percent-escapes spaces, control bytes and bytes above 0x7F in uppercase
 * hex, keeping reserved characters and existing escapes as they are.
 */
#include "platform/net/UrlEscape.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/Cp1251.h"

using text::operator""_cp1251;

namespace {

TEST(EscapeUrl, OnlyWhatAUrlMayNotCarry) {
    EXPECT_EQ(net::EscapeUrl("http://h/a b?q=%20x&y=1#f"), "http://h/a%20b?q=%20x&y=1#f");
    EXPECT_EQ(net::EscapeUrl(std::string("\x01\x7F\x80\xFF\t", 5)), "%01%7F%80%FF%09");
    EXPECT_EQ(net::EscapeUrl("Ёё"_cp1251), "%A8%B8");
}

}  // namespace
