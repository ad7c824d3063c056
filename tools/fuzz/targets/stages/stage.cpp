// Stage files, read with the game's pieces from media/object/ (without their
// models), then a few frames played: whatever positions, headings and
// colours a stage gives must play without a crash or an endless loop. What
// is read must also write back: unchanged to the very bytes, and with every
// line in its plain form to a text that reads the same.
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "base/Exception.h"
#include "play/GamePlay.h"
#include "play/StandaloneGamePlay.h"
#include "settings/Config.h"
#include "stages/StageReader.h"
#include "stages/StageWriter.h"

namespace {

void check_written_back(const std::string& text) {
    const pinwheel::StageDescription stage = pinwheel::read_stage_text(text);
    if (pinwheel::write_stage_text(stage) != text) std::abort();
    pinwheel::StageDescription plain = stage;
    for (pinwheel::StageLine& line : plain.lines) line.text = pinwheel::plain_stage_line(line);
    if (!pinwheel::says_the_same(pinwheel::read_stage_text(pinwheel::write_stage_text(plain)), stage)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enter_game_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check_written_back(std::string(reinterpret_cast<const char*>(data), size));
    const std::string& path = fuzz::input_file(data, size, ".stage");
    game::Config save_data;
    pinwheel::StandaloneGamePlay services;
    pinwheel::SilentGamePlay play(services.context(save_data, "fuzz"));
    try {
        play.load_stage_file(path);
        play.restart_all();
        std::string next_scene;
        for (int frame = 0; frame < 3; ++frame) play.step(next_scene);
    } catch (const common::exception<std::string>&) {
    } catch (const common::exception<long>&) {
    }
    return 0;
}
