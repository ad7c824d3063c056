#include <gtest/gtest.h>

#include <algorithm>

#include "base/FileWriteReport.h"
#include "support/TestSupport.h"

namespace {

using test_support::TempFolder;
using test_support::WorkingFolder;

// Each failure of a file is said once; after a write of it succeeds, the next
// failure is said again. Every line said also goes to the log.
TEST(FileWriteReport, AFailureIsSaidOnceUntilTheFileIsWrittenAgain) {
    TempFolder folder;
    folder.write("log/.keep", "");
    folder.write("save/.keep", "");
    WorkingFolder working(folder.path());
    struct Step {
        const char* path;
        bool written;
        bool said;
    };
    const Step steps[] = {
        {"save/pinwheel.save", false, true},  {"save/pinwheel.save", false, false},
        {"pinwheel.config", false, true},     {"save/pinwheel.save", true, false},
        {"save/pinwheel.save", false, true},  {"absent/pinwheel.save", false, false},  // no folder: no such file kept
    };
    int said = 0;
    for (const Step& step : steps) {
        testing::internal::CaptureStderr();
        pinwheel::report_file_write(step.path, step.written, "cannot create x.tmp: Permission denied");
        const std::string text = testing::internal::GetCapturedStderr();
        EXPECT_EQ(!text.empty(), step.said) << step.path << ": " << text;
        if (step.said) {
            ++said;
            EXPECT_EQ(text, std::string("pinwheel: could not write \"") + step.path +
                                "\" (cannot create x.tmp: Permission denied); the file keeps what it held before\n");
        }
    }
    const std::string log = folder.read("log/write_failures.log");
    EXPECT_EQ(static_cast<int>(std::count(log.begin(), log.end(), '\n')), said) << log;
}

}  // namespace
