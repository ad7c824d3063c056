#pragma once

// What the stage select tells the player when a replay cannot be shown or
// stopped on the way, in both languages.

#include <string>

#include "base/Message.h"

namespace pinwheel {

// The file could not be read; `error` says why (in English only: it is the reader's own word).
Message unreadable_replay_notice(const std::string& error);
// The replay's stage file is gone, or is no longer the one it was made on.
Message missing_stage_notice(const std::string& stage_name);
Message changed_stage_notice(const std::string& stage_name);
// The run left its record at `time` (m:ss.cc); an empty stage name is the random city.
Message off_run_notice(const std::string& stage_name, const std::string& time);

}  // namespace pinwheel
