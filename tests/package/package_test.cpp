// The game's Debian package, made and unpacked once by build-package.sh: its
// dependencies, where its files land, the validators and lintian, and the
// installed game played from an empty folder with the user's folders in a
// temporary home.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using test_support::run_in;
using test_support::TempFolder;

const fs::path package_folder = PINWHEEL_PACKAGE_TEST_FOLDER;
const fs::path root = package_folder / "root";
const fs::path deb = package_folder / "pinwheel.deb";
const fs::path data = root / "usr/share/pinwheel";

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

bool has_program(const std::string& name) { return run_in("/", "command -v " + name + " >/dev/null").exit_code == 0; }

// Width and height from a PNG file's header.
std::pair<int, int> png_size(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    auto big_endian = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    return {big_endian(16), big_endian(20)};
}

TEST(Package, DependsOnTheRuntimeLibrariesAndTheFontPackage) {
    auto fields = run_in(package_folder, "dpkg-deb -f pinwheel.deb Package Version Section Depends");
    ASSERT_EQ(fields.exit_code, 0) << fields.output;
    EXPECT_NE(fields.output.find("Package: pinwheel\n"), std::string::npos) << fields.output;
    EXPECT_NE(fields.output.find("Section: games\n"), std::string::npos) << fields.output;
    for (const char* runtime : {"fonts-vlgothic", "libgl1", "libsdl2-2.0-0", "libopenal1", "libvorbisfile3",
                                "libfreetype6", "libepoxy0", "libc6"}) {
        EXPECT_NE(fields.output.find(runtime), std::string::npos) << runtime << " missing:\n" << fields.output;
    }
    EXPECT_EQ(fields.output.find("-dev"), std::string::npos) << fields.output;
}

TEST(Package, PutsEveryFileWhereTheSystemLooksForIt) {
    for (const char* program : {"usr/games/pinwheel", "usr/games/pinwheel-autoplay"}) {
        EXPECT_EQ(access((root / program).c_str(), X_OK), 0) << program;
    }
    for (const char* file :
         {"usr/share/applications/pinwheel.desktop", "usr/share/icons/hicolor/scalable/apps/pinwheel.svg",
          "usr/share/man/man6/pinwheel.6.gz", "usr/share/man/man6/pinwheel-autoplay.6.gz",
          "usr/share/doc/pinwheel/copyright", "usr/share/doc/pinwheel/changelog.gz",
          "usr/share/doc/pinwheel/README.md", "usr/share/doc/pinwheel/README.media.md"}) {
        EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon = root / "usr/share/icons/hicolor" / folder / "apps/pinwheel.png";
        EXPECT_EQ(png_size(icon), std::make_pair(size, size)) << icon;
    }
    int metainfo_files = 0;
    for (const auto& entry : fs::directory_iterator(root / "usr/share/metainfo")) {
        metainfo_files += entry.path().string().ends_with(".metainfo.xml");
    }
    EXPECT_EQ(metainfo_files, 1);

    // Every media file of the game, the stage previews and hidden random-city
    // stage among them; the font is the font package's.
    const fs::path media = fs::path(PINWHEEL_SOURCE_DIR) / "media";
    for (const auto& entry : fs::recursive_directory_iterator(media)) {
        if (!entry.is_regular_file()) continue;
        const fs::path name = entry.path().lexically_relative(media);
        const std::string file = name.filename().string();
        if (file == ".gitkeep" || file == "uzura.ttf" || name == "README.md") continue;
        EXPECT_TRUE(fs::is_regular_file(data / "media" / name)) << name;
    }
    EXPECT_TRUE(fs::is_regular_file(data / "media/stage/0-1.png"));
    EXPECT_TRUE(fs::is_regular_file(data / "media/stage_ext/.stage"));
    EXPECT_FALSE(fs::exists(data / "media/README.md"));
    const fs::path font = data / "media/font/uzura.ttf";
    ASSERT_TRUE(fs::is_symlink(font));
    const fs::path target = fs::read_symlink(font);
    EXPECT_TRUE(target.is_relative()) << target;
    EXPECT_EQ(("/usr/share/pinwheel/media/font" / target).lexically_normal(),
              "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf");
}

TEST(Package, MenuEntryAndAppStreamMetadataValidate) {
    for (const char* program : {"desktop-file-validate", "appstreamcli"}) {
        if (!has_program(program)) GTEST_SKIP() << program << " is not installed (tools/setup/prepare.sh installs it)";
    }
    auto desktop = run_in(root, "desktop-file-validate usr/share/applications/pinwheel.desktop");
    EXPECT_EQ(desktop.exit_code, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");
    auto metainfo = run_in(root, "appstreamcli validate --no-net --pedantic usr/share/metainfo/*.metainfo.xml");
    EXPECT_EQ(metainfo.exit_code, 0) << metainfo.output;
    auto tree = run_in(root, "appstreamcli validate-tree --no-net .");
    EXPECT_EQ(tree.exit_code, 0) << tree.output;
}

TEST(Package, LintianReportsNoError) {
    if (!has_program("lintian")) GTEST_SKIP() << "lintian is not installed (tools/setup/prepare.sh installs it)";
    auto report = run_in(package_folder, "lintian --fail-on error pinwheel.deb");
    EXPECT_EQ(report.exit_code, 0) << report.output;
    EXPECT_EQ(("\n" + report.output).find("\nE: "), std::string::npos) << report.output;
    // Warnings do not fail the package, but are shown for whoever reads the log.
    std::printf("lintian:\n%s", report.output.c_str());
}

// The installed game run from an empty folder, with the user's folders in a
// temporary home.
class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"home", "config", "data", "state", "runtime", "play", "elsewhere"}) {
            fs::create_directories(home_ / folder);
        }
        fs::permissions(home_ / "runtime", fs::perms::owner_all);
    }

    std::string environment() const {
        return "env HOME=" + quoted(home_ / "home") + " XDG_CONFIG_HOME=" + quoted(home_ / "config") +
               " XDG_DATA_HOME=" + quoted(home_ / "data") + " XDG_STATE_HOME=" + quoted(home_ / "state") +
               " XDG_RUNTIME_DIR=" + quoted(home_ / "runtime") + " ";
    }

    test_support::RunResult run_installed(const std::string& folder, const std::string& script) const {
        std::ofstream(home_ / folder / "run.script") << script;
        return run_in(home_ / folder, environment() + quoted(root / "usr/games/pinwheel-autoplay") + " run.script");
    }

    TempFolder home_;
};

// Files at or below `path` changed since `since` (links not followed).
std::vector<std::string> changed_since(const fs::path& path, fs::file_time_type since) {
    std::vector<std::string> changed;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) return changed;
    auto check = [&](const fs::path& file) {
        std::error_code time_error;
        if (!fs::is_symlink(file, time_error) && fs::last_write_time(file, time_error) > since) {
            changed.push_back(file.string());
        }
    };
    check(path);
    if (!fs::is_directory(fs::symlink_status(path, error))) return changed;
    for (const auto& entry : fs::recursive_directory_iterator(path)) check(entry.path());
    return changed;
}

TEST_F(InstalledGame, AnswersHelpAndVersionOnStandardOutput) {
    auto version = run_in(home_ / "play", "{ " + environment() + quoted(root / "usr/games/pinwheel") + " --version 2>/dev/null; }");
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.output.rfind("pinwheel ", 0), 0u) << version.output;
    auto help = run_in(home_ / "play", "{ " + environment() + quoted(root / "usr/games/pinwheel") + " --help 2>/dev/null; }");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
}

TEST_F(InstalledGame, PlaysAndClearsAStageKeepingSettingsAndSaveInTheUsersFolders) {
    if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::string route = test_support::read_file(fs::path(PINWHEEL_SOURCE_DIR) / "tests/stages/routes/0-1.route");
    ASSERT_FALSE(route.empty());
    const fs::path marker = home_ / "marker";
    std::ofstream(marker) << "before the run";
    const fs::file_time_type before = fs::last_write_time(marker);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    auto result = run_installed("play",
                                "frames 2\n"
                                "expect scene title\n"
                                "shot title.png\n"
                                "click left\n"
                                "frames 1\n"
                                "click left\n"
                                "until scene stage_select 5\n"
                                "frames 1\n"
                                "shot stage_select.png\n"
                                "play 0-1\n"
                                "frames 1\n" +
                                    route +
                                    "until scene stage_outro 1000\n"
                                    "frames 60\n"
                                    "shot outro.png\n"
                                    "button right down\n"
                                    "until scene stage_select 400\n"
                                    "button right up\n"
                                    "frames 2\n"
                                    "shot stage_select_after.png\n");
    test_support::keep_screenshots(home_ / "play", "installed-");
    ASSERT_EQ(result.exit_code, 0) << result.output;

    // The title shows: its opening flash is nearly white.
    int width = 0, height = 0, channels = 0;
    unsigned char* title = stbi_load((home_ / "play/title.png").c_str(), &width, &height, &channels, 3);
    ASSERT_NE(title, nullptr);
    EXPECT_GE(title[(5 * width + 5) * 3], 0xF0);
    stbi_image_free(title);

    const std::string save = test_support::read_file(home_ / "data/pinwheel/save/pinwheel.save");
    EXPECT_TRUE(save.find("stage.0-1 1\n") != std::string::npos || save.find("stage.0-1 2\n") != std::string::npos)
        << save;
    EXPECT_NE(test_support::read_file(home_ / "config/pinwheel/pinwheel.config").find("video.width 640\n"),
              std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(home_ / "state/pinwheel/log/d3d.log"));
    EXPECT_TRUE(fs::is_directory(home_ / "data/pinwheel/stage_ext"));
    EXPECT_TRUE(fs::is_empty(home_ / "home"));

    // The run folder holds the script and its pictures alone; neither the
    // installed files nor what the game keeps in its source folder changed.
    std::vector<std::string> in_play;
    for (const auto& entry : fs::directory_iterator(home_ / "play")) in_play.push_back(entry.path().filename().string());
    std::sort(in_play.begin(), in_play.end());
    EXPECT_EQ(in_play, (std::vector<std::string>{"outro.png", "run.script", "stage_select.png",
                                                 "stage_select_after.png", "title.png"}));
    EXPECT_EQ(changed_since(root, before), std::vector<std::string>{});
    for (const char* own : {"pinwheel.config", "save", "log", "media"}) {
        EXPECT_EQ(changed_since(fs::path(PINWHEEL_SOURCE_DIR) / own, before), std::vector<std::string>{});
    }
}

// The harness's single-instance lock is kept per folder the game was started
// in, also after the installed game moved into its data folder.
TEST_F(InstalledGame, ASecondCopyInTheSameFolderExitsWhileOneElsewhereRuns) {
    if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    test_support::RunResult second, elsewhere;
    {
        test_support::HeldGameLock first(home_ / "play", (home_ / "runtime").string());
        second = run_installed("play", "frames 2\nshot never.png\n");
        elsewhere = run_installed("elsewhere", "frames 2\nshot started.png\n");
    }

    EXPECT_EQ(second.exit_code, 0) << second.output;
    EXPECT_FALSE(fs::exists(home_ / "play/never.png"));
    EXPECT_EQ(elsewhere.exit_code, 0) << elsewhere.output;
    EXPECT_TRUE(fs::exists(home_ / "elsewhere/started.png"));
}

}  // namespace
