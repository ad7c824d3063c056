#include "Driver.h"

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/GameMain.h"
#include "app/Scene.h"

namespace autoplay {

void Driver::before_frame() {
    if (finished_) return;
    if (button_to_release_) {
        platform::autoplay::set_key(button_to_release_, false);
        button_to_release_ = 0;
    }
    if (frames_to_skip_ > 0) {
        --frames_to_skip_;
        return;
    }
    if (waiting_until_) {
        if (pinwheel::GameMain::get_instance()->get_scene_name() != waiting_until_->text) {
            if (frames_waited_ >= waiting_until_->a) {
                fail(*waiting_until_, "scene \"" + waiting_until_->text + "\" not reached within " +
                                          std::to_string(waiting_until_->a) + " frames (now \"" +
                                          pinwheel::GameMain::get_instance()->get_scene_name() + "\")");
                return;
            }
            ++frames_waited_;
            return;
        }
        waiting_until_ = nullptr;
    }
    run_commands();
}

void Driver::run_commands() {
    while (next_ < commands_.size()) {
        const Command& command = commands_[next_++];
        switch (command.kind) {
            case Command::Kind::frames:
                if (command.a == 0) break;
                frames_to_skip_ = command.a - 1;  // this frame is the first of them
                return;
            case Command::Kind::key:
                platform::autoplay::set_key(command.virtual_key, command.down);
                break;
            case Command::Kind::click:
                platform::autoplay::set_key(command.virtual_key, true);
                button_to_release_ = command.virtual_key;
                return;
            case Command::Kind::move:
                platform::autoplay::move_mouse(command.a, command.b);
                break;
            case Command::Kind::cursor:
                platform::autoplay::set_cursor(command.a, command.b);
                break;
            case Command::Kind::wheel:
                platform::autoplay::post_wheel(command.a);
                break;
            case Command::Kind::focus:
                platform::autoplay::set_focus(command.down);
                break;
            case Command::Kind::shot:
                if (!take_shot(command)) return;
                break;
            case Command::Kind::expect_scene: {
                std::string scene = pinwheel::GameMain::get_instance()->get_scene_name();
                if (scene != command.text) {
                    fail(command, "expected scene \"" + command.text + "\", found \"" + scene + "\"");
                    return;
                }
                break;
            }
            case Command::Kind::expect_file: {
                // Read as it is on disk now, not as the game will leave it at exit.
                std::ifstream file(command.file, std::ios::binary);
                std::ostringstream content;
                content << file.rdbuf();
                if (!file || content.str().find(command.text) == std::string::npos) {
                    fail(command, "\"" + command.text + "\" not in \"" + command.file + "\"");
                    return;
                }
                break;
            }
            case Command::Kind::until_scene:
                if (pinwheel::GameMain::get_instance()->get_scene_name() == command.text) break;
                if (command.a == 0) {
                    fail(command, "scene \"" + command.text + "\" not reached within 0 frames");
                    return;
                }
                waiting_until_ = &command;
                frames_waited_ = 1;
                return;
            case Command::Kind::play: {
                // As if the stage select had chosen the stage: the switch
                // happens at the end of this frame.
                pinwheel::Scene* scene = pinwheel::GameMain::get_instance()->scene_;
                scene->stage_name_ = command.text;
                scene->next_scene_ = "game_play";
                break;
            }
            case Command::Kind::quit:
                finish();
                return;
        }
    }
    finish();
}

Driver::Driver(std::vector<Command> commands) : commands_(std::move(commands)) {
    std::error_code error;
    starting_folder_ = std::filesystem::current_path(error).string();
}

std::string Driver::in_starting_folder(const std::string& file) const {
    return (std::filesystem::path(starting_folder_) / file).string();
}

bool Driver::take_shot(const Command& command) {
    platform::Picture picture;
    if (!platform::read_back_buffer(picture)) {
        fail(command, "no presented picture to save in \"" + command.text + "\"");
        return false;
    }
    if (!stbi_write_png(in_starting_folder(command.text).c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4)) {
        fail(command, "cannot write \"" + command.text + "\"");
        return false;
    }
    return true;
}

void Driver::fail(const Command& command, const std::string& why) {
    failure_ = "line " + std::to_string(command.line) + ": " + why;
    finish();
}

void Driver::finish() {
    finished_ = true;
    platform::autoplay::close_window();
}

}  // namespace autoplay
