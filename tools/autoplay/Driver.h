#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Measurement.h"

#include "Script.h"
#include "platform/autoplay.h"

namespace autoplay {

// Plays a script into the running game, one step before each frame.
class Driver : public platform::autoplay::Driver {
public:
    // Files the script names are found from the folder the harness starts in,
    // also once the installed game has moved into its data folder.
    explicit Driver(std::vector<Command> commands);

    void before_frame() override;

    // Empty unless an expectation failed or a step could not be carried out.
    const std::string& failure() const { return failure_; }

private:
    // Runs commands until one lets frames pass; false when the script stopped.
    void run_commands();
    void fail(const Command& command, const std::string& why);
    void end_measurement();
    void finish();
    bool take_shot(const Command& command);
    // Whether what an "until" line waits for has come.
    bool has_come(const Command& command) const;
    std::string describe_wait(const Command& command) const;
    bool write_report(const Command& command);
    bool write_pointer_report(const Command& command);
    // Plugs in, pulls out or works a virtual pad; false (the script failed) when it cannot.
    bool drive_pad(const Command& command);
    // Carries out an "edit" line in the editor; false when it failed the script.
    bool run_edit(const Command& command);

    std::string in_starting_folder(const std::string& file) const;

    std::vector<Command> commands_;
    size_t next_ = 0;
    int frames_to_skip_ = 0;
    int button_to_release_ = 0;
    // A pad button pressed for one frame: the pad and the button.
    int pad_to_release_ = 0;
    std::string pad_button_to_release_;
    const Command* waiting_until_ = nullptr;
    int frames_waited_ = 0;
    // The measure command running, and what it started from.
    const Command* measuring_ = nullptr;
    std::unique_ptr<Measurement> measurement_;
    bool finished_ = false;
    std::string failure_;
};

}  // namespace autoplay
