// The program's entry point and the one place every failure is reported:
// an error log, a message box and exit code -1. Before the game starts it
// answers --help and --version and settles where this run keeps its files.

#include <cstdio>
#include <ctime>
#include <string>

#include "app/CommandLine.h"
#include "app/SceneFactory.h"
#include "base/ErrorReport.h"
#include "base/Exception.h"
#include "base/GameFolderChoice.h"
#include "game/GameMain.h"
#include "platform/dxerr.h"
#include "platform/win32.h"
#include "window/App.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show_command) {
    const pinwheel::CommandLineAnswer answer = pinwheel::read_command_line(command_line ? command_line : "");
    if (!answer.run_game) {
        std::fputs(answer.text.c_str(), answer.is_error ? stderr : stdout);
        return answer.exit_code;
    }

    const char* file = "";
    int line = 0;
    std::string message;
    try {
        pinwheel::settle_game_folders();
        App* app = App::get_instance();
        if (!app->create_window(instance)) {
            // Said as failures are, so that a second start from a menu is not met with nothing.
            if (app->is_another_copy_running()) {
                MessageBoxA(nullptr, "pinwheel is already running.", "pinwheel", MB_OK);
            }
            return 0;
        }
        // Every device and the first scene are built while the window exists but is not yet shown.
        pinwheel::GameMain::set_scene_maker(pinwheel::create_scene);
        if (answer.edit) pinwheel::GameMain::set_first_scene("editor", answer.edit_stage);
        app->set_client(pinwheel::GameMain::get_instance());
        app->show_window(show_command);
        return app->run_message_loop();
    } catch (const common::exception<long>& e) {
        file = e.file_;
        line = e.line_;
        HRESULT hr = static_cast<HRESULT>(e.value_);
        message = std::string(DXGetErrorString(hr)) + " : " + DXGetErrorDescription(hr);
    } catch (const common::exception<std::string>& e) {
        file = e.file_;
        line = e.line_;
        message = e.value_;
    } catch (...) {
        MessageBoxA(App::get_instance()->window_, "Unknown Error", "ERROR", MB_OK);
        return -1;
    }

    if (file && *file) {
        std::string report = pinwheel::make_report_text(file, line, message);
        std::time_t now = std::time(nullptr);
        std::tm local_time{};
        localtime_r(&now, &local_time);
        pinwheel::append_error_log(pinwheel::make_error_log_name(local_time), report);
        MessageBoxA(App::get_instance()->window_, report.c_str(), "ERROR", MB_OK);
    }
    return -1;
}
