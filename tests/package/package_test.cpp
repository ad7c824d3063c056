// The game's Debian package, made and unpacked once by build-package.sh: its
// dependencies, where its files land, its names and licences, the validators
// and lintian, how its programs are built, and the installed game played from
// "/" and other folders with the user's folders in a temporary home.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Screenshot.h"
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

// The names in a folder, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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
          "usr/share/doc/pinwheel/README.md"}) {
        EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
    }
    // The documentation is the player's guide: how to play, the controls and
    // the player's files, not how to build or test the game.
    EXPECT_EQ(names_in(root / "usr/share/doc/pinwheel"), (std::vector<std::string>{"README.md", "changelog.gz", "copyright"}));
    const std::string guide = test_support::read_file(root / "usr/share/doc/pinwheel/README.md");
    for (const char* part : {"## How to play", "## Controls", "## Your files", "~/.config/pinwheel/pinwheel.config"}) {
        EXPECT_NE(guide.find(part), std::string::npos) << part;
    }
    for (const char* developers : {"./test.sh", "cmake", "autoplay", "fuzz"}) {
        EXPECT_EQ(guide.find(developers), std::string::npos) << developers;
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

TEST(Package, LintianReportsNoErrorNoWarningAndNoHardeningNote) {
    if (!has_program("lintian")) GTEST_SKIP() << "lintian is not installed (tools/setup/prepare.sh installs it)";
    auto report = run_in(package_folder, "lintian --display-info --fail-on error,warning pinwheel.deb");
    EXPECT_EQ(report.exit_code, 0) << report.output;
    for (const char* tag : {"\nE: ", "\nW: ", "hardening-", "binary-has-unneeded-section"}) {
        EXPECT_EQ(("\n" + report.output).find(tag), std::string::npos) << tag << " in:\n" << report.output;
    }
    // What lintian still notes is shown for whoever reads the log.
    std::printf("lintian:\n%s", report.output.c_str());
}

// Each program as Debian hardens its own: position-independent, relocations
// bound at start and then read-only, a stack protector and fortified
// functions; and stripped of the compilers' .comment notes.
TEST(Package, ProgramsAreHardenedAndStripped) {
    for (const char* program : {"usr/games/pinwheel", "usr/games/pinwheel-autoplay"}) {
        SCOPED_TRACE(program);
        auto header = run_in(root, std::string("readelf --file-header --program-headers --dynamic --wide ") + program);
        ASSERT_EQ(header.exit_code, 0) << header.output;
        EXPECT_NE(header.output.find("DYN (Position-Independent Executable file)"), std::string::npos) << header.output;
        EXPECT_NE(header.output.find("GNU_RELRO"), std::string::npos);
        EXPECT_NE(header.output.find("BIND_NOW"), std::string::npos);
        auto symbols = run_in(root, std::string("readelf --dyn-syms --wide ") + program);
        EXPECT_NE(symbols.output.find("__stack_chk_fail"), std::string::npos);
        EXPECT_TRUE(std::regex_search(symbols.output, std::regex(R"(__[a-z]+_chk@)"))) << "no fortified function";
        auto sections = run_in(root, std::string("readelf --section-headers --wide ") + program);
        EXPECT_EQ(sections.output.find(" .comment "), std::string::npos) << sections.output;
        EXPECT_EQ(sections.output.find(" .symtab "), std::string::npos) << sections.output;
    }
}

// The paragraphs of a machine-readable copyright file: fields by name, a
// field's continuation lines joined to it.
std::vector<std::map<std::string, std::string>> copyright_paragraphs(const std::string& text) {
    std::vector<std::map<std::string, std::string>> paragraphs(1);
    std::istringstream lines(text);
    std::string line, field;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            if (!paragraphs.back().empty()) paragraphs.emplace_back();
        } else if (line.front() == ' ' || line.front() == '\t') {
            paragraphs.back()[field] += "\n" + line;
        } else if (const size_t colon = line.find(':'); colon != std::string::npos) {
            field = line.substr(0, colon);
            const size_t value = line.find_first_not_of(' ', colon + 1);
            paragraphs.back()[field] = value == std::string::npos ? "" : line.substr(value);
        } else {
            ADD_FAILURE() << "not a field: " << line;
        }
    }
    if (paragraphs.back().empty()) paragraphs.pop_back();
    return paragraphs;
}

// The package names the project's own home and maintainer, never a
// placeholder, and says what licences cover it: the game's MIT (Expat)
// licence and the font's own, in the machine-readable copyright format.
TEST(Package, NamesTheProjectAndItsLicences) {
    auto placeholders = run_in(package_folder, "{ dpkg-deb --field pinwheel.deb; "
                                               "find root -type f -name '*.gz' -exec zcat {} +; "
                                               "find root -type f ! -name '*.gz' -exec cat {} +; } "
                                               "| grep -a -o -i -E 'example\\.(org|com|net)|org\\.example' | sort -u");
    EXPECT_EQ(placeholders.output, "");

    const auto paragraphs = copyright_paragraphs(test_support::read_file(root / "usr/share/doc/pinwheel/copyright"));
    ASSERT_GE(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0].at("Format"), "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
    EXPECT_EQ(paragraphs[0].at("Upstream-Name"), "pinwheel");
    std::map<std::string, std::string> licence_of_files;
    std::set<std::string> licence_texts;
    for (size_t i = 1; i < paragraphs.size(); ++i) {
        const auto& paragraph = paragraphs[i];
        ASSERT_TRUE(paragraph.count("License")) << "paragraph " << i;
        const std::string licence = paragraph.at("License");
        const std::string short_name = licence.substr(0, licence.find('\n'));
        if (paragraph.count("Files")) {
            EXPECT_TRUE(paragraph.count("Copyright")) << paragraph.at("Files");
            licence_of_files[paragraph.at("Files")] = short_name;
        } else {
            EXPECT_NE(licence.find('\n'), std::string::npos) << short_name << " has no text";
            licence_texts.insert(short_name);
        }
    }
    EXPECT_EQ(licence_of_files["*"], "Expat");
    EXPECT_EQ(licence_of_files["media/font/uzura.ttf"], "M+Font and SazanamiFont and BSD-3-Clause");
    // Every licence a Files paragraph names without its text has a paragraph of its own.
    for (const auto& [files, licence] : licence_of_files) {
        std::istringstream names(std::regex_replace(licence, std::regex(" (and|or) "), " "));
        for (std::string name; names >> name;) EXPECT_TRUE(licence_texts.count(name)) << files << ": " << name;
    }

    // The source carries the same licence at its root.
    EXPECT_EQ(test_support::read_file(fs::path(PINWHEEL_SOURCE_DIR) / "LICENSE").rfind("MIT License\n", 0), 0u);
}

// What a software centre shows of the game, read the way it reads it: the
// licence, the content rating, the description, and the Japanese name and
// summary, as the menu entry has them too.
TEST(Package, SoftwareCentresShowLicenceRatingDescriptionAndJapaneseNames) {
    if (!has_program("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed (tools/setup/prepare.sh installs it)";
    TempFolder converted;
    auto yaml = run_in(root, "appstreamcli convert --format=yaml usr/share/metainfo/*.metainfo.xml " +
                                 quoted(converted / "pinwheel.yml") + " && cat " + quoted(converted / "pinwheel.yml"));
    ASSERT_EQ(yaml.exit_code, 0) << yaml.output;
    for (const char* field : {"ProjectLicense: MIT", "ja: ピンホイール", "ja: ブロックの街を走り、跳び、よじ登る",
                              "violence-cartoon: mild", "first-person 3-D action game"}) {
        EXPECT_NE(yaml.output.find(field), std::string::npos) << field << " missing from:\n" << yaml.output;
    }
    const std::string desktop = test_support::read_file(root / "usr/share/applications/pinwheel.desktop");
    for (const char* field : {"\nName[ja]=ピンホイール\n", "\nComment[ja]=ブロックの街を走り、跳び、よじ登る\n"}) {
        EXPECT_NE(desktop.find(field), std::string::npos) << field;
    }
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

// Both programs answer --help and --version alike, from "/" as from anywhere.
TEST_F(InstalledGame, BothProgramsAnswerHelpAndVersionOnStandardOutput) {
    for (const std::string program : {"pinwheel", "pinwheel-autoplay"}) {
        SCOPED_TRACE(program);
        const std::string run = environment() + quoted(root / "usr/games" / program);
        auto version = run_in("/", "{ " + run + " --version 2>/dev/null; }");
        EXPECT_EQ(version.exit_code, 0);
        EXPECT_EQ(version.output, program + " " + PINWHEEL_VERSION + "\n");
        auto help = run_in("/", "{ " + run + " --help 2>/dev/null; }");
        EXPECT_EQ(help.exit_code, 0);
        EXPECT_EQ(help.output.rfind("Usage: " + program, 0), 0u) << help.output;
        EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
        EXPECT_NE(help.output.find("wherever it is started"), std::string::npos) << help.output;
    }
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
    const test_support::Screenshot title = test_support::read_screenshot(home_ / "play/title.png");
    ASSERT_FALSE(title.pixels.empty());
    EXPECT_GE(title.at(5, 5) >> 16, 0xF0u);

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

// The names in `folder` and, a level down, in its folders (for "/", only those
// of its own), to see that a run wrote nothing there.
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
        std::error_code error;
        if (folder != "/" && entry.is_directory(error) && !entry.is_symlink(error)) {
            for (const auto& inner : fs::directory_iterator(entry.path())) {
                names.push_back((entry.path().filename() / inner.path().filename()).string());
            }
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A desktop launcher may start the game in any folder: "/", which holds a
// media/ folder on every Debian system, or a folder that holds one of its
// own. The installed game plays its installed data there and writes only to
// the user's folders.
TEST_F(InstalledGame, StartsInAnyFolderEvenOneThatHoldsAMediaFolder) {
    if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    fs::create_directories(home_ / "elsewhere/media/font");
    for (const fs::path& start : {fs::path("/"), home_ / "elsewhere"}) {
        SCOPED_TRACE(start);
        fs::remove_all(home_ / "config/pinwheel");
        const std::vector<std::string> before = listing(start);
        const fs::path title = home_ / "play/title.png";
        std::ofstream(home_ / "play/run.script") << "frames 2\nexpect scene title\nshot " << title.string() << "\n";
        auto result = run_in(start, environment() + quoted(root / "usr/games/pinwheel-autoplay") + " " +
                                        quoted(home_ / "play/run.script"));
        ASSERT_EQ(result.exit_code, 0) << result.output;
        test_support::keep_screenshots(home_ / "play", "installed-from-" + std::string(start == "/" ? "root-" : "media-"));

        // The title's opening flash is nearly white.
        const test_support::Screenshot picture = test_support::read_screenshot(title);
        ASSERT_FALSE(picture.pixels.empty());
        EXPECT_GE(picture.at(5, 5) >> 16, 0xF0u);
        fs::remove(title);

        EXPECT_TRUE(fs::is_regular_file(home_ / "config/pinwheel/pinwheel.config"));
        EXPECT_EQ(listing(start), before);
    }
}

// The game itself, started in "/" as a launcher would, runs until logging out
// ends it (SIGTERM, once its first start-up report is written) and ends
// normally, keeping its settings.
TEST_F(InstalledGame, TheGameStartedInTheRootFolderRunsUntilItIsEnded) {
    if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::string report = quoted(home_ / "state/pinwheel/log/d3d.log");
    // At most a minute to start, then 30 seconds to end before it is killed.
    auto result = run_in("/", "{ " + environment() + quoted(root / "usr/games/pinwheel") + " & game=$!; "
                              "i=0; while [ $i -lt 600 ] && [ ! -s " + report + " ] && kill -0 $game 2>/dev/null; "
                              "do sleep 0.1; i=$((i+1)); done; "
                              "kill -TERM $game 2>/dev/null; "
                              "i=0; while [ $i -lt 300 ] && kill -0 $game 2>/dev/null; do sleep 0.1; i=$((i+1)); done; "
                              "kill -KILL $game 2>/dev/null; wait $game; }");
    EXPECT_EQ(result.exit_code, 0) << result.output;
    EXPECT_EQ(result.output.find("exception"), std::string::npos) << result.output;
    EXPECT_TRUE(fs::is_regular_file(home_ / "state/pinwheel/log/d3d.log"));
    EXPECT_NE(test_support::read_file(home_ / "config/pinwheel/pinwheel.config").find("video.width "), std::string::npos);
}

// Which folders a program uses is decided by where it is: a copy away from its
// build folder is an installed one, and without its data folder it says so
// rather than take the media/ of the folder it was started in.
TEST_F(InstalledGame, AnInstalledProgramWithoutItsDataFolderSaysSo) {
    fs::create_directories(home_ / "moved/games");
    fs::copy_file(root / "usr/games/pinwheel-autoplay", home_ / "moved/games/pinwheel-autoplay");
    fs::create_directories(home_ / "play/media");
    std::ofstream(home_ / "play/run.script") << "frames 2\n";
    auto result = run_in(home_ / "play", environment() + quoted(home_ / "moved/games/pinwheel-autoplay") + " run.script");
    EXPECT_EQ(result.exit_code, 2) << result.output;
    EXPECT_NE(result.output.find("the installed data folder " + (home_ / "moved/share/pinwheel/").string() +
                                 " holds no media/ folder"),
              std::string::npos)
        << result.output;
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
