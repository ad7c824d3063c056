/*
 * Turns a StageDescription back into stage-file text and saves it. write_stage_text keeps each
 * line's original bytes when rereading them says the same as the line. Otherwise it emits
 * plain_stage_line's form, which uses value_text to print the values in the order the reader takes
 * them. save_stage_file rereads the produced text with read_stage_text and compares the line count
 * and every line with says_the_same. Only then does it hand the text to
 * platform::write_file_atomically.
 */
#include "stages/StageWriter.h"

#include <algorithm>
#include <charconv>

#include "platform/file.h"
#include "stages/StageReader.h"

namespace pinwheel {

namespace {

std::string number_text(float value) {
    char text[32];
    // With no format given, to_chars writes the shortest text that reads back to the same float
    // (0.1f gives "0.1"), and result.ptr marks where that text ends.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string number_text(int value) { return std::to_string(value); }

// Value `number` (from 1, in the line's order) as written.
std::string value_text(const StageLine& line, int number) {
    // The index is zero-based. On a piece line, number 5 is the turn and numbers 6 to 8 are
    // colour[0..2].
    const int i = number - 1;
    switch (line.kind) {
    case StageLineKind::start: return i < 3 ? number_text(line.position[i]) : number_text(line.pitch);
    case StageLineKind::goal: return number_text(line.position[i]);
    case StageLineKind::item: return i < 3 ? number_text(line.position[i]) : number_text(line.heading);
    case StageLineKind::piece:
        if (i == 0) return line.name;
        if (i < 4) return number_text(line.place[i - 1]);
        if (i == 4) return number_text(line.turn);
        return number_text(line.colour[i - 5]);
    case StageLineKind::sky: return i == 0 ? line.name : line.extension;
    case StageLineKind::music:
    case StageLineKind::lens: return line.name;
    case StageLineKind::ambient_light: return number_text(line.colour[i]);
    // Other lines have no values: they are written from their text.
    case StageLineKind::other: break;
    }
    return "";
}

// How many values come before the optional ones, for the lines that have them.
int values_before_optional(StageLineKind kind) { return kind == StageLineKind::start ? 3 : 5; }

}  // namespace

std::string plain_stage_line(const StageLine& line) {
    if (line.kind == StageLineKind::other) return line.text;
    std::string text = stage_line_key(line.kind, line.item);
    // The min drops values past what the line asks for; a line with given 4 but only 3 asked
    // writes 3.
    const int written = std::min(line.given, values_asked(line));
    for (int number = 1; number <= written; ++number) text += " " + value_text(line, number);
    if (asks_optional_values(line)) {
        const int before = values_before_optional(line.kind);
        // The reader asks for the optional values only when something follows the last value read.
        // If the line stops early (written 2 of 3), " ?" is a word that fails to read without
        // reaching the end. If it stops just before them, a trailing blank does the same.
        if (written < before) text += " ?";
        else if (written == before) text += " ";
    }
    return text;
}

std::string write_stage_text(const StageDescription& stage) {
    std::string text;
    for (std::size_t i = 0; i < stage.lines.size(); ++i) {
        const StageLine& line = stage.lines[i];
        // Reparsing the stored text shows whether the fields still match it; if they do, the
        // original bytes, spacing included, are kept.
        const bool unchanged = says_the_same(read_stage_line(line.text), line);
        text += unchanged ? line.text : plain_stage_line(line);
        std::string ending = line.ending;
        const bool last = i + 1 == stage.lines.size();
        // Every line but the last gets a line feed, so an added line, or one read without an
        // ending, does not merge into the next. The last line keeps its ending as read, possibly
        // none.
        if (!last && (ending.empty() || ending.back() != '\n')) ending += '\n';
        text += ending;
    }
    return text;
}

bool save_stage_file(const std::string& path, const StageDescription& stage, std::string& failure) {
    const std::string text = write_stage_text(stage);
    const StageDescription read_back = read_stage_text(text);
    // A line feed inside a line's text or name splits it when read back, and that changes the
    // count.
    if (read_back.lines.size() != stage.lines.size()) {
        failure = "not saved: a line of " + path + " holds a line feed";
        return false;
    }
    for (std::size_t i = 0; i < stage.lines.size(); ++i) {
        if (!says_the_same(read_back.lines[i], stage.lines[i])) {
            failure = "not saved: line " + std::to_string(i + 1) + " of " + path + " would read back otherwise: \"" +
                      read_back.lines[i].text + "\"";
            return false;
        }
    }
    // Reached only when every line reads back the same; the writer fills `failure` when it returns
    // false.
    return platform::write_file_atomically(path, text, &failure);
}

}  // namespace pinwheel
