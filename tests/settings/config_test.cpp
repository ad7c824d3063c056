/*
 * Tests `game::Config`, a store of "key value" lines. `load` reads a file, `get<T>` returns the
 * stored value or stores and returns the default, `set` stores a value, and `save` writes every
 * entry in key order. A value that does not read as the asked type gives the default, and that
 * default is what `save` writes back. Saving goes through a ".tmp" file beside the target, which
 * then replaces the target, so a failed save reports why and keeps the old file. `config_from` and
 * `saved_text` round-trip through files in each test's own `TempFolder`.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "settings/Config.h"
#include "support/TestSupport.h"

namespace {

using test_support::TempFolder;

// Loads `text` as a settings file.
game::Config config_from(const TempFolder& folder, const std::string& text) {
    folder.write("pinwheel.config", text);
    game::Config config;
    // `load` takes a C string path. Its result, true even for a missing file, is ignored here.
    config.load((folder / "pinwheel.config").c_str());
    return config;
}

std::string saved_text(const TempFolder& folder, const game::Config& config) {
    // Saves under another name and reads it back, so the test sees exactly what `save` writes,
    // including defaults that `get` stored.
    config.save((folder / "out.config").c_str());
    return folder.read("out.config");
}

TEST(Config, IntReadsAndTheLineTheyLeave) {
    struct Case {
        const char* file_line;
        int expected;
        const char* saved_line;
    };
    // A value with trailing letters, a fraction or one past the largest int (2147483648) reads as
    // the default 640, and 640 is saved. A second word after a number is dropped, "\r" and
    // surrounding blanks and tabs are trimmed, and a repeated key keeps its last line.
    const Case cases[] = {
        {"video.width abc\n", 640, "video.width 640\n"},
        {"video.width 800 600\n", 800, "video.width 800\n"},
        {"video.width\n", 640, "video.width 640\n"},
        {"video.width -12\n", -12, "video.width -12\n"},
        {"video.width 8.5\n", 640, "video.width 640\n"},
        {"video.width 2147483648\n", 640, "video.width 640\n"},
        {"video.width 1024\r\n", 1024, "video.width 1024\n"},
        {"  video.width \t 720  \n", 720, "video.width 720\n"},
        {"video.width 1\nvideo.width 2\n", 2, "video.width 2\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        game::Config config = config_from(folder, c.file_line);
        EXPECT_EQ(config.get<int>("video.width", 640), c.expected) << c.file_line;
        EXPECT_EQ(saved_text(folder, config), c.saved_line) << c.file_line;
    }
}

// The whole value must be a number: "1,5", "0.5x" and the empty value give the default 1.0, while
// ".5" and "2e-1" read.
TEST(Config, FloatReadsNeedTheWholeText) {
    struct Case {
        const char* value;
        float expected;
    };
    const Case cases[] = {{"0.5", 0.5f}, {".5", 0.5f}, {"1,5", 1.0f}, {"2e-1", 0.2f}, {"", 1.0f}, {"0.5x", 1.0f}};
    for (const Case& c : cases) {
        TempFolder folder;
        game::Config config = config_from(folder, std::string("audio.volume ") + c.value + "\n");
        // Exact float compares hold because the parsed text and the literal round to the same
        // float.
        EXPECT_EQ(config.get<float>("audio.volume", 1.0f), c.expected) << c.value;
    }
}

TEST(Config, FloatWordsAndOutOfRangeNumbersGetTheDefaultWrittenBack) {
    // NaN and infinity in any spelling, overflow to infinity (1e999), hex floats and incomplete
    // notation all give the default and save as "audio.volume 1".
    for (const char* value : {"nan", "NaN", "-nan", "inf", "-inf", "infinity", "-Infinity", "1e999", "0x1p3", "1e",
                              "e5", ".", "-", "+-1", "1.5.2"}) {
        TempFolder folder;
        game::Config config = config_from(folder, std::string("audio.volume ") + value + "\n");
        EXPECT_EQ(config.get<float>("audio.volume", 1.0f), 1.0f) << value;
        EXPECT_EQ(saved_text(folder, config), "audio.volume 1\n") << value;
    }
    // What the notation allows still reads.
    struct Case {
        const char* value;
        float expected;
    };
    // 1e-999 underflows to 0 and is accepted, unlike 1e999. Leading zeros and an explicit "+" are
    // fine.
    const Case cases[] = {{"5.", 5.0f}, {"+0.25", 0.25f}, {"-2.5E1", -25.0f}, {"1e-999", 0.0f}, {"007", 7.0f}};
    for (const Case& c : cases) {
        TempFolder folder;
        game::Config config = config_from(folder, std::string("player.gravity ") + c.value + "\n");
        // A default of 0.01 that none of the expected values share, so a rejected value would fail
        // the compare.
        EXPECT_EQ(config.get<float>("player.gravity", 0.01f), c.expected) << c.value;
    }
}

TEST(Config, CharReadsNeedExactlyOneCharacter) {
    TempFolder folder;
    // "AB" is two characters and gives the default 'A', which is written back. "7" is stored as
    // the character '7', not a number.
    game::Config config = config_from(folder, "input.key.left AB\ninput.key.x 7\n");
    EXPECT_EQ(config.get<char>("input.key.left", 'A'), 'A');
    EXPECT_EQ(config.get<char>("input.key.x", '1'), '7');
    EXPECT_EQ(saved_text(folder, config), "input.key.left A\ninput.key.x 7\n");
}

TEST(Config, NumbersAreWrittenInTheirFixedFormats) {
    game::Config config;
    config.set<float>("player.gravity", 0.01f);
    config.set<float>("audio.volume", 1.0f);
    config.set<float>("video.grid-object-visible-length", 500.0f);
    config.set<int>("video.width", -3);
    config.set<char>("input.key.l", 'Q');
    TempFolder folder;
    // A float is written as its stored value to nine significant digits, so 0.01f shows as
    // 0.00999999978. Whole floats lose their point ("1", "500").
    EXPECT_EQ(saved_text(folder, config),
              "audio.volume 1\ninput.key.l Q\nplayer.gravity 0.00999999978\n"
              "video.grid-object-visible-length 500\nvideo.width -3\n");
}

TEST(Config, MissingKeysAreStoredWithTheirDefaultsInKeyOrder) {
    game::Config config;
    // `get` on a missing key stores the default. The save below lists audio, input,
    // video.adapter_format and video.width in key order, not in the order asked.
    config.get<int>("video.width", 640);
    config.get<int>("input.key.a", 1);
    config.get<int>("audio.mute", 0);
    config.get<std::string>("video.adapter_format", "x8r8g8b8");
    TempFolder folder;
    EXPECT_EQ(saved_text(folder, config),
              "audio.mute 0\ninput.key.a 1\nvideo.adapter_format x8r8g8b8\nvideo.width 640\n");
}

TEST(Config, OddLinesAreKeptAsTheyRead) {
    TempFolder folder;
    // Blank and whitespace-only lines give no entry. "# comment" is not a comment but the key "#"
    // with value "comment". A lone word is a key with an empty value, and a last line without a
    // newline still reads.
    game::Config config = config_from(folder, "\n   \n# comment\nlonely\nlast-line-without-newline 3");
    EXPECT_EQ(config.get<std::string>("#", "x"), "comment");
    EXPECT_EQ(config.get<std::string>("lonely", "x"), "");
    EXPECT_EQ(config.get<int>("last-line-without-newline", 0), 3);
}

TEST(Config, MissingFilesAndFoldersAreNotErrors) {
    TempFolder folder;
    game::Config config;
    EXPECT_TRUE(config.load((folder / "nothing.config").c_str()));
    EXPECT_TRUE(config.entries().empty());
    config.set<int>("stage.0-1", 1);
    // `save` does not create a missing folder. It returns false, and the folder is still absent
    // afterwards.
    EXPECT_FALSE(config.save((folder / "save/pinwheel.save").c_str()));
    EXPECT_FALSE(folder.exists("save"));
}

TEST(Config, AFailedSaveSaysWhyAndLeavesThePreviousFileWhole) {
    enum class Kept { contents, folder };
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> break_it;
        const char* failure;
        Kept kept;
        bool only_permissions;  // the superuser (as whom CI runs) writes anyway
    };
    // First case: a folder at the ".tmp" path stops the temporary file, so the old file is
    // untouched. Second case: the target is a non-empty folder, so the replace fails and the
    // folder survives. Third case: a read-only folder stops the temporary file.
    const Case cases[] = {
        // The temporary file cannot be made: the save is cut off before the old file is touched.
        {"a folder in the temporary file's place",
         [](const TempFolder& f) { std::filesystem::create_directory(f / "save/pinwheel.save.tmp"); }, "cannot create ",
         Kept::contents, false},
        {"a save file that is a folder",
         [](const TempFolder& f) {
             // The file goes first so a folder with contents can take its name.
             std::filesystem::remove(f / "save/pinwheel.save");
             std::filesystem::create_directories(f / "save/pinwheel.save/inside");
         },
         "cannot replace ", Kept::folder, false},
        {"a read-only save folder",
         [](const TempFolder& f) {
             std::filesystem::permissions(f / "save", std::filesystem::perms::owner_write,
                                          std::filesystem::perm_options::remove);
         },
         "cannot create ", Kept::contents, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.write("save/pinwheel.save", "stage.0-1 2\n");
        c.break_it(folder);
        // Under effective uid 0 the read-only folder is still writable, so that case is skipped
        // there.
        if (!(c.only_permissions && geteuid() == 0)) {
            game::Config config;
            config.set<int>("stage.0-2", 1);
            std::string failure;
            EXPECT_FALSE(config.save((folder / "save/pinwheel.save").c_str(), &failure));
            // `rfind` at position 0 tests that the message begins with the expected reason.
            EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << failure;
            EXPECT_NE(failure.find("save/pinwheel.save"), std::string::npos) << failure;
            if (c.kept == Kept::folder) {
                EXPECT_TRUE(folder.exists("save/pinwheel.save/inside"));
            } else {
                EXPECT_EQ(folder.read("save/pinwheel.save"), "stage.0-1 2\n");
            }
        }
        // Write permission is restored in every case so the `TempFolder` can be deleted.
        std::filesystem::permissions(folder / "save", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    }
}

TEST(Config, ASaveReplacesTheFileAndLeavesNoTemporaryBehind) {
    TempFolder folder;
    folder.write("save/pinwheel.save", "stage.0-1 2\nstage.0-2 1\nstage.0-3 1\n");
    game::Config config;
    config.set<int>("stage.0-1", 1);
    config.save((folder / "save/pinwheel.save").c_str());
    // The old stage.0-2 and stage.0-3 lines are gone: a save writes only this config's entries and
    // does not merge with the file.
    EXPECT_EQ(folder.read("save/pinwheel.save"), "stage.0-1 1\n");
    EXPECT_FALSE(folder.exists("save/pinwheel.save.tmp"));
}

}  // namespace
