/*
 * Checks the error report path: the text built from a module, line and message, the log name built
 * from a local time, appending reports to one log file, the error strings for a sign-extended
 * device-lost code, and the exception the scene table throws for an unknown scene name.
 */
#include <gtest/gtest.h>

#include "app/SceneFactory.h"
#include "base/ErrorReport.h"
#include "base/Exception.h"
#include "platform/dxerr.h"
#include "platform/hresult.h"
#include "support/TestSupport.h"

namespace {

TEST(ErrorReport, TextNamesTheModuleAndLineThenTheMessage) {
    EXPECT_EQ(pinwheel::make_report_text("GameMain", 271, "D3DERR_INVALIDCALL : Invalid call"),
              "exception on GameMain:271\n\nD3DERR_INVALIDCALL : Invalid call");
    // An empty message drops the blank line as well, leaving only the module and line.
    EXPECT_EQ(pinwheel::make_report_text("GridData", 12, ""), "exception on GridData:12");
    // The percent sign and the backslashes pass through as written, not read as format or escape
    // characters.
    EXPECT_EQ(pinwheel::make_report_text("StoryTextScene", 3, "100% C:\\path"),
              "exception on StoryTextScene:3\n\n100% C:\\path");
}

TEST(ErrorReport, LogNameIsLocalDateAndTimeZeroPadded) {
    std::tm time{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 31 December 2010; each field of the
    // name is padded to two digits, giving 230509.
    time.tm_year = 2010 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 31;
    time.tm_hour = 23;
    time.tm_min = 5;
    time.tm_sec = 9;
    EXPECT_EQ(pinwheel::make_error_log_name(time), "log/error_20101231_230509.log");
    // Month 0, day 2 and hour 0 show the padding: 0102 and 000509.
    time.tm_mon = 0;
    time.tm_mday = 2;
    time.tm_hour = 0;
    EXPECT_EQ(pinwheel::make_error_log_name(time), "log/error_20100102_000509.log");
}

TEST(ErrorReport, ReportsOfOneSecondAppendWithoutSeparator) {
    test_support::TempFolder folder;
    std::string path = (folder / "error.log").string();
    pinwheel::append_error_log(path, "exception on A:1");
    pinwheel::append_error_log(path, "exception on B:2");
    // Two reports in the same file are joined with no newline or separator between them.
    EXPECT_EQ(folder.read("error.log"), "exception on A:1exception on B:2");
    // No folder: silently nothing.
    pinwheel::append_error_log((folder / "log/error.log").string(), "lost");
    EXPECT_FALSE(folder.exists("log"));
}

TEST(ErrorText, DeviceLostReadsTheSameFromASignExtendedValue) {
    // Carried through a long, the code stays negative and still converts back to the same
    // device-lost value.
    long carried = static_cast<long>(D3DERR_DEVICELOST);
    EXPECT_LT(carried, 0);
    HRESULT hr = static_cast<HRESULT>(carried);
    EXPECT_STREQ(DXGetErrorString(hr), "D3DERR_DEVICELOST");
    EXPECT_STRNE(DXGetErrorDescription(hr), "");
    // A code with no known name is printed as its hexadecimal value.
    EXPECT_STREQ(DXGetErrorString(static_cast<HRESULT>(0x80001234)), "0x80001234");
}

TEST(SceneTable, UnknownNamesEndTheGameWithTheTypo) {
    try {
        // A name missing from the scene table throws before the device argument, here null, is
        // used.
        pinwheel::create_scene(nullptr, "setup");
        FAIL() << "no exception";
    } catch (const common::exception<std::string>& e) {
        EXPECT_STREQ(e.file_, "GameMain");
        EXPECT_EQ(e.line_, 221);
        // The expected message is compared character for character, including its spelling and the
        // requested name after the colon.
        EXPECT_EQ(e.value_, "worng next_scene : setup");
    }
}

}  // namespace
