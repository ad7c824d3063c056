#pragma once

// Writing a stage description back as the text of a stage file.

#include <string>

#include "stages/StageDescription.h"

namespace pinwheel {

// The text of a stage file. A line whose text still says what the line says
// is written as it was read, byte for byte with its ending, so an unchanged
// description gives the very bytes it was read from; a changed or new line is
// written in its plain form. Every line but the last ends with a line feed.
std::string write_stage_text(const StageDescription& stage);

// A line's plain form: its key and the values it was given, one blank apart,
// numbers in their shortest form that reads back to the same value. What
// the reader needs to ask for the optional values follows: a blank after z
// or the turn, or "?" (a word that is not a number) when the line stops
// before them. An other line is its text.
std::string plain_stage_line(const StageLine& line);

// Writes the stage to `path` through a temporary file renamed over it, so
// the file holds either what it held or the whole new text. False, with
// `failure` saying why and the file left as it was, when the file cannot be
// written, or when a line cannot be written so that it reads back the same
// (a name with a blank in it, a number that is not finite, a value after one
// not given).
[[nodiscard]] bool save_stage_file(const std::string& path, const StageDescription& stage, std::string& failure);

}  // namespace pinwheel
