// Where the game reads and writes: the program in its build folder in the
// working folder, the installed one in its data folder and the user's XDG
// folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "base/GameFolderChoice.h"
#include "base/GameFolders.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using pinwheel::GameFolderLayout;
using test_support::TempFolder;

// Builds an Environment from a fixed map. The lambda captures the map by value, so the function
// outlives its argument. Any name absent from the map reads as an empty string, so an unset
// variable and one set to "" look the same to the code under test.
pinwheel::Environment environment_of(std::map<std::string, std::string> variables) {
    return [variables](const std::string& name) {
        auto found = variables.find(name);
        return found == variables.end() ? std::string() : found->second;
    };
}

// Each case pairs an environment with the four user paths it must yield. A set XDG variable is
// used as given, so XDG_DATA_HOME "/d" gives the save folder "/d/pinwheel/save/". An unset one
// falls back under HOME, giving "/home/p/.local/share/pinwheel/save/".
TEST(GameFolders, InstalledLayoutFollowsTheXdgVariablesAndTheirFallBacks) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        const char* settings_file;
        const char* save_folder;
        const char* log_folder;
        const char* user_stage_folder;
    };
    // Empty and relative XDG values ("", "data", "./s") fall back to HOME as if unset. A trailing
    // slash, on HOME or on an XDG value, never yields a doubled slash in the result.
    const Case cases[] = {
        {"all set",
         {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}},
         "/c/pinwheel/pinwheel.config", "/d/pinwheel/save/", "/s/pinwheel/log/", "/d/pinwheel/stage_ext/"},
        {"none set",
         {{"HOME", "/home/p"}},
         "/home/p/.config/pinwheel/pinwheel.config", "/home/p/.local/share/pinwheel/save/",
         "/home/p/.local/state/pinwheel/log/", "/home/p/.local/share/pinwheel/stage_ext/"},
        {"empty and relative values are ignored",
         {{"HOME", "/home/p/"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", "data"}, {"XDG_STATE_HOME", "./s"}},
         "/home/p/.config/pinwheel/pinwheel.config", "/home/p/.local/share/pinwheel/save/",
         "/home/p/.local/state/pinwheel/log/", "/home/p/.local/share/pinwheel/stage_ext/"},
        {"trailing slashes",
         {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "/c/"}, {"XDG_DATA_HOME", "/d/"}, {"XDG_STATE_HOME", "/s/"}},
         "/c/pinwheel/pinwheel.config", "/d/pinwheel/save/", "/s/pinwheel/log/", "/d/pinwheel/stage_ext/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The data folder is passed without a trailing slash; the layout must add one.
        const GameFolderLayout layout = pinwheel::installed_layout("/usr/share/pinwheel", environment_of(c.environment));
        EXPECT_EQ(layout.data_folder, "/usr/share/pinwheel/");
        EXPECT_EQ(layout.settings_file, c.settings_file);
        EXPECT_EQ(layout.save_folder, c.save_folder);
        EXPECT_EQ(layout.log_folder, c.log_folder);
        EXPECT_EQ(layout.user_stage_folder, c.user_stage_folder);
    }
}

// With only the XDG variables set, HOME is never needed. Each of the loop's environments leaves
// XDG_STATE_HOME unset and gives HOME as empty or relative. The log folder then cannot be formed,
// and installed_layout must throw a message naming both variables.
TEST(GameFolders, WithoutAHomeFolderOnlyTheXdgVariablesServe) {
    const auto all_set = environment_of({{"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}});
    EXPECT_EQ(pinwheel::installed_layout("/usr/share/pinwheel", all_set).save_folder, "/d/pinwheel/save/");
    for (const char* home : {"", "relative/home"}) {
        SCOPED_TRACE(home);
        try {
            pinwheel::installed_layout("/usr/share/pinwheel",
                                       environment_of({{"HOME", home}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}}));
            // Reached only when installed_layout returned instead of throwing.
            ADD_FAILURE() << "no failure";
        } catch (const common::exception<std::string>& e) {
            EXPECT_NE(e.value_.find("HOME"), std::string::npos) << e.value_;
            EXPECT_NE(e.value_.find("XDG_STATE_HOME"), std::string::npos) << e.value_;
        }
    }
}

// An empty expected data folder means the working-folder layout with relative paths. A program in
// its build folder takes the working folder when it holds media/. Otherwise it takes the installed
// data folder when that holds media/, and else falls back to the working folder. An installed
// program always takes the data folder, with or without media.
TEST(GameFolders, TheWorkingFolderWhenItHoldsMediaElseTheInstalledDataFolder) {
    TempFolder here, installed, empty;
    fs::create_directories(here / "media");
    fs::create_directories(installed / "media");
    const auto environment = environment_of({{"HOME", "/home/p"}});
    using pinwheel::ProgramPlace;
    struct Case {
        const char* what;
        ProgramPlace place;
        fs::path working;
        fs::path data;
        std::string expected_data_folder;
    };
    // In the fourth case the working folder is the installed data folder. That case expects the
    // absolute installed layout, not the relative working one.
    const Case cases[] = {
        {"source folder, game also installed", ProgramPlace::build_folder, here.path(), installed.path(), ""},
        {"source folder, nothing installed", ProgramPlace::build_folder, here.path(), "", ""},
        {"anywhere else, game installed", ProgramPlace::build_folder, empty.path(), installed.path(),
         installed.path().string() + "/"},
        {"in the installed data folder itself", ProgramPlace::build_folder, installed.path(), installed.path(),
         installed.path().string() + "/"},
        {"nothing anywhere: the working folder reports the missing media", ProgramPlace::build_folder, empty.path(),
         empty.path() / "x", ""},
        // Installed, the game never asks whether the folder it was started in
        // holds a media/ folder ("/" does on every Debian system). The package
        // tests start the installed game from "/".
        {"installed, started in a folder that holds media/", ProgramPlace::installed, here.path(), installed.path(),
         installed.path().string() + "/"},
        {"installed, started in /", ProgramPlace::installed, "/", installed.path(), installed.path().string() + "/"},
        {"installed, started anywhere else", ProgramPlace::installed, empty.path(), installed.path(),
         installed.path().string() + "/"},
        {"installed without its media: the missing media is reported from there", ProgramPlace::installed,
         here.path(), empty.path(), empty.path().string() + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameFolderLayout layout =
            pinwheel::choose_game_folders(c.place, c.working.string(), c.data.string(), environment);
        EXPECT_EQ(layout.data_folder, c.expected_data_folder);
        // The environment holds only HOME, so any installed layout's settings file comes from
        // HOME's fall-back.
        if (c.expected_data_folder.empty()) {
            EXPECT_EQ(layout.settings_file, "pinwheel.config");
            EXPECT_EQ(layout.save_folder, "save/");
            EXPECT_EQ(layout.log_folder, "log/");
        } else {
            EXPECT_EQ(layout.settings_file, "/home/p/.config/pinwheel/pinwheel.config");
        }
    }
}

// The game and the harness are made at the top of the build folder, beside
// CMake's cache; a copy of them anywhere else counts as installed.
TEST(GameFolders, AProgramIsInItsBuildFolderBesideCMakesCache) {
    using pinwheel::ProgramPlace;
    // The installed folder holds a directory named CMakeCache.txt, not a file. It must still count
    // as installed, so a directory of that name is not taken for CMake's cache. An empty folder
    // string counts as the build folder.
    TempFolder build, installed;
    build.write("CMakeCache.txt", "# the build's cache\n");
    fs::create_directories(installed / "games/CMakeCache.txt");
    EXPECT_EQ(pinwheel::program_place(build.path().string()), ProgramPlace::build_folder);
    EXPECT_EQ(pinwheel::program_place((installed / "games").string()), ProgramPlace::installed);
    EXPECT_EQ(pinwheel::program_place(""), ProgramPlace::build_folder);
    EXPECT_EQ(pinwheel::program_place(fs::path(PINWHEEL_GAME).parent_path().string()), ProgramPlace::build_folder);
    // program_folder must agree with the kernel's link to the running executable.
    EXPECT_EQ(pinwheel::program_folder(), fs::read_symlink("/proc/self/exe").parent_path().string());
}

// "home" gets mode 0755 so the test can show that create_user_folder leaves an existing parent's
// permissions alone. Every folder it creates, from .local down to log, must be owner-only (0700).
TEST(GameFolders, UserFoldersAreMadeWithTheirParentsPrivateAndExistingOnesKept) {
    TempFolder folder;
    fs::create_directories(folder / "home");
    fs::permissions(folder / "home", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
    std::string error;
    const fs::path made = folder / "home/.local/state/pinwheel/log/";
    ASSERT_TRUE(pinwheel::create_user_folder(made.string(), error)) << error;
    EXPECT_TRUE(fs::is_directory(made));
    for (const char* created : {"home/.local", "home/.local/state/pinwheel", "home/.local/state/pinwheel/log"}) {
        EXPECT_EQ(fs::status(folder / created).permissions() & fs::perms::all, fs::perms::owner_all) << created;
    }
    EXPECT_NE(fs::status(folder / "home").permissions() & fs::perms::others_read, fs::perms::none);
    // Made again: nothing to do.
    EXPECT_TRUE(pinwheel::create_user_folder(made.string(), error)) << error;

    // A regular file stands where a parent folder should be. Creation must fail and fill in the
    // error text.
    folder.write("home/blocked", "a file where a folder should be");
    EXPECT_FALSE(pinwheel::create_user_folder((folder / "home/blocked/save").string(), error));
    EXPECT_FALSE(error.empty());
}

// set_game_folder_layout changes process-wide state read by settings_file_path, save_file_path,
// log_folder and extension_stage_folders. TearDown puts the working-folder layout back, so no
// later test sees the installed one.
class LayoutInForce : public ::testing::Test {
protected:
    void TearDown() override { pinwheel::set_game_folder_layout(pinwheel::working_folder_layout()); }
};

// The first block checks the default working-folder layout in force at the start; the second swaps
// in an installed one. The built-in "media/stage_ext/" stays relative and second in both. Only the
// user stage folder moves.
TEST_F(LayoutInForce, NamesEveryFileTheGameWrites) {
    EXPECT_EQ(pinwheel::settings_file_path(), "pinwheel.config");
    EXPECT_EQ(pinwheel::save_file_path(), "save/pinwheel.save");
    EXPECT_EQ(pinwheel::log_folder(), "log/");
    EXPECT_EQ(pinwheel::extension_stage_folders(), (std::vector<std::string>{"stage_ext/", "media/stage_ext/"}));

    pinwheel::set_game_folder_layout(pinwheel::installed_layout("/opt/pw", environment_of({{"HOME", "/home/p"}})));
    EXPECT_EQ(pinwheel::settings_file_path(), "/home/p/.config/pinwheel/pinwheel.config");
    EXPECT_EQ(pinwheel::save_file_path(), "/home/p/.local/share/pinwheel/save/pinwheel.save");
    EXPECT_EQ(pinwheel::log_folder(), "/home/p/.local/state/pinwheel/log/");
    EXPECT_EQ(pinwheel::extension_stage_folders(),
              (std::vector<std::string>{"/home/p/.local/share/pinwheel/stage_ext/", "media/stage_ext/"}));
}

// The data folder is the program's folder joined with "../share/pinwheel" and normalized. For a
// program in /usr/bin this gives /usr/share/pinwheel.
TEST(GameFolders, TheInstalledDataFolderIsFoundFromTheProgramsFolder) {
    // This test program is not installed: the path leads beside its folder.
    const fs::path expected = (fs::read_symlink("/proc/self/exe").parent_path() / "../share/pinwheel").lexically_normal();
    EXPECT_EQ(pinwheel::installed_data_folder(), expected.string());
}

}  // namespace
