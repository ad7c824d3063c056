#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/FrontEndFolder.h"
#include "support/TestSupport.h"

namespace front_end_test {

// A test that runs the real game through the harness in a FrontEndFolder.
// Skipped without a display; with PINWHEEL_KEEP_SHOTS=FOLDER every screenshot
// is kept there, named after the test (behind `shot_prefix`).
class FrontEndRun : public ::testing::Test {
protected:
    explicit FrontEndRun(std::string shot_prefix = "") : shot_prefix_(std::move(shot_prefix)) {}

    void SetUp() override {
        if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    }
    void TearDown() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        test_support::keep_screenshots(game_.folder().path(), shot_prefix_ + test + "-");
    }

    // Where the harness writes the screenshot `name`.
    std::string shot(const std::string& name) const { return (game_.folder() / name).string(); }
    test_support::RunResult run(const std::string& script) const {
        return test_support::run_autoplay(game_.folder(), script);
    }

    FrontEndFolder game_;

private:
    std::string shot_prefix_;
};

}  // namespace front_end_test
