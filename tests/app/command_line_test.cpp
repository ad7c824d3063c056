// pinwheel --help, --version and what else the command line may hold; the
// autoplay harness answers the same options.

#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"
#include "support/TestSupport.h"

namespace {

// Each case feeds one command line to read_command_line. When the game is expected to run, no
// other field is checked, so the first two cases only show that an empty or blank line starts the
// game.
TEST(CommandLine, AnswersHelpAndVersionAndRefusesAnythingElse) {
    // text_holds must appear somewhere in the answer's text, not necessarily at its start.
    struct Case {
        const char* command_line;
        bool run_game;
        int exit_code;
        bool is_error;
        const char* text_holds;
    };
    const Case cases[] = {
        {"", true, 0, false, ""},
        {"  \t ", true, 0, false, ""},
        {"--help", false, 0, false, "Usage: pinwheel"},
        {"-h", false, 0, false, "$XDG_DATA_HOME/pinwheel/save/"},
        {"-h", false, 0, false, "wherever it is started"},
        {"--version", false, 0, false, "pinwheel "},
        {"--version --help", false, 0, false, "Usage: pinwheel"},
        {"--fullscreen", false, 2, true, "pinwheel: unknown option '--fullscreen'\n"},
        {"--help --fullscreen", false, 2, true, "unknown option '--fullscreen'"},
        {"-", false, 2, true, "unknown option '-'"},
        {"0-1", false, 2, true, "pinwheel: unexpected argument '0-1'\n"},
        {"\"my stage\"", false, 2, true, "unexpected argument 'my stage'"},
        {"\"\"", false, 2, true, "unexpected argument ''"},
        {"--edit mine --help", false, 2, true, "--edit takes one stage name"},
        {"--edit -h", false, 2, true, "unexpected argument '-h' after --edit"},
        {"--help --edit", false, 2, true, "--edit takes one stage name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command_line);
        const pinwheel::CommandLineAnswer answer = pinwheel::read_command_line(c.command_line);
        EXPECT_EQ(answer.run_game, c.run_game);
        // A line that starts the game has no exit code or text to compare.
        if (c.run_game) continue;
        EXPECT_EQ(answer.exit_code, c.exit_code);
        EXPECT_EQ(answer.is_error, c.is_error);
        EXPECT_NE(answer.text.find(c.text_holds), std::string::npos) << answer.text;
        // Every refusal also points the user to --help, whatever option or argument caused it.
        if (c.is_error) {
            EXPECT_NE(answer.text.find("Try 'pinwheel --help'"), std::string::npos);
        }
    }
    // --version prints exactly the version text and one newline, with nothing before or after.
    EXPECT_EQ(pinwheel::read_command_line("--version").text, pinwheel::version_text() + "\n");
}

// A quoted name keeps its space, and --edit without a name still runs the game, with an empty
// edit_stage.
TEST(CommandLine, EditOpensTheEditorOnAStageOrANewOne) {
    const struct {
        const char* command_line;
        const char* stage;
    } cases[] = {{"--edit mine", "mine"}, {"--edit", ""}, {"--edit \"my stage\"", "my stage"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command_line);
        const pinwheel::CommandLineAnswer answer = pinwheel::read_command_line(c.command_line);
        EXPECT_TRUE(answer.run_game);
        EXPECT_TRUE(answer.edit);
        EXPECT_EQ(answer.edit_stage, c.stage);
    }
}

// The real program: answers on the right stream, exits, and needs no display.
TEST(CommandLine, TheProgramAnswersWithoutStartingTheGame) {
    test_support::TempFolder folder;
    // The path is wrapped in single quotes so that the shell takes it as one word even if it holds
    // spaces.
    const std::string game = std::string("'") + PINWHEEL_GAME + "'";
    // DISPLAY is emptied for this one command to show that the answer needs no display. Standard
    // error is discarded, so the captured output is standard output alone.
    auto version = test_support::run_in(folder.path(), "{ DISPLAY= " + game + " --version 2>/dev/null; }");
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.output, pinwheel::version_text() + "\n");
    auto help = test_support::run_in(folder.path(), "{ DISPLAY= " + game + " --help 2>/dev/null; }");
    EXPECT_EQ(help.exit_code, 0);
    // The help text must start with the usage line, not merely contain it.
    EXPECT_EQ(help.output.rfind("Usage: pinwheel", 0), 0u) << help.output;
    // Here standard output is discarded, so the refusal seen came on standard error. The first bad
    // argument, 'two words', is the one reported, ahead of the unknown --x.
    auto unknown = test_support::run_in(folder.path(), "{ DISPLAY= " + game + " 'two words' --x >/dev/null; }");
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_EQ(unknown.output.rfind("pinwheel: unexpected argument 'two words'\n", 0), 0u) << unknown.output;
    // Answering its options wrote no file into the folder the game started in.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The autoplay harness answers its options as the game does: help and version
// on standard output with exit 0, a refusal on standard error; its refusals
// share the exit status of a bad script.
TEST(CommandLine, TheHarnessAnswersItsOptionsAsTheGameDoes) {
    struct Case {
        const char* arguments;
        int exit_code;
        bool on_standard_output;
        std::string output_starts;
    };
    // The harness refuses with exit 3, unlike the game's 2, and asks for a script when none is
    // given.
    const Case cases[] = {
        {"--help", 0, true, "Usage: pinwheel-autoplay SCRIPT\n"},
        {"-h", 0, true, "Usage: pinwheel-autoplay SCRIPT\n"},
        {"--version", 0, true, "pinwheel-autoplay " + pinwheel::version_number() + "\n"},
        {"missing.script --help", 0, true, "Usage: pinwheel-autoplay"},
        {"", 3, false, "pinwheel-autoplay: no script given\nTry 'pinwheel-autoplay --help'"},
        {"--fullscreen", 3, false, "pinwheel-autoplay: unknown option '--fullscreen'\n"},
        {"a.script b.script", 3, false, "pinwheel-autoplay: unexpected argument 'b.script'\n"},
    };
    test_support::TempFolder folder;
    // The trailing space lets the arguments follow directly, and an empty argument list leaves the
    // harness with none.
    const std::string harness = std::string("'") + PINWHEEL_AUTOPLAY + "' ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The other stream goes nowhere, so the output shows which stream was used.
        const std::string silenced = c.on_standard_output ? " 2>/dev/null" : " >/dev/null";
        auto answer = test_support::run_in(folder.path(), "{ DISPLAY= " + harness + c.arguments + silenced + "; }");
        EXPECT_EQ(answer.exit_code, c.exit_code);
        EXPECT_EQ(answer.output.rfind(c.output_starts, 0), 0u) << answer.output;
    }
    // The full help text also names the --version option and a pinwheel-autoplay(6) manual
    // reference.
    auto help = test_support::run_in(folder.path(), "DISPLAY= " + harness + "--help");
    EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("pinwheel-autoplay(6)"), std::string::npos) << help.output;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
