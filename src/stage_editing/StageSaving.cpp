/*
 * Decides whether a stage may be written, and writes it: stage_name_refusal() checks the name,
 * then save_own_stage() refuses a stage with problems or one not cleared, and only then calls
 * save_stage_file(). Every refusal, failure and success comes back as a SaveOutcome with a
 * two-text message.
 */
#include "stage_editing/StageSaving.h"

#include <filesystem>

#include "base/GameFolders.h"
#include "stages/StageWriter.h"

namespace pinwheel {

Message stage_name_refusal(const std::string& name, const std::vector<std::string>& installed_folders) {
    if (name.empty()) {
        // ステージ名がありません
        return {"The stage has no name.",
                "\x83\x58\x83\x65\x81\x5B\x83\x57\x96\xBC\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1"};
    }
    // Read as unsigned char so bytes above 0x7F stay positive and pass; c <= ' ' catches the blank
    // and every control character, and 0x7F is refused too.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c == '.' || c <= ' ' || c == 0x7F) {
            // ステージ名に「/」「\」「.」や空白は使えません
            return {"A stage name may not hold a slash, a backslash, a dot or a blank.",
                    "\x83\x58\x83\x65\x81\x5B\x83\x57\x96\xBC\x82\xC9\x81\x75\x2F\x81\x76\x81\x75\x5C\x81\x76\x81\x75"
                    "\x2E\x81\x76\x82\xE2\x8B\xF3\x94\x92\x82\xCD\x8E\x67\x82\xA6\x82\xDC\x82\xB9\x82\xF1"};
        }
    }
    for (const std::string& folder : installed_folders) {
        std::error_code error;
        // The error_code overload treats a path that cannot be checked as not existing.
        if (std::filesystem::exists(folder + name + ".stage", error)) {
            // 同じ名前のステージが既にあります。別の名前にしてください
            return {"\"" + name + "\" is an installed stage; save under another name.",
                    "\x93\xAF\x82\xB6\x96\xBC\x91\x4F\x82\xCC\x83\x58\x83\x65\x81\x5B\x83\x57\x82\xAA\x8A\xF9\x82\xC9"
                    "\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81\x42\x95\xCA\x82\xCC\x96\xBC\x91\x4F\x82\xC9\x82\xB5\x82\xC4"
                    "\x82\xAD\x82\xBE\x82\xB3\x82\xA2"};
        }
    }
    return {};
}

std::string own_stage_file(const std::string& name) { return own_stage_folder() + name + ".stage"; }

namespace {

SaveOutcome refused(const Message& why) { return SaveOutcome{false, why, ""}; }

}  // namespace

SaveOutcome save_own_stage(const std::string& name, const StageDescription& stage, int problems, bool cleared,
                           const std::string& folder) {
    // The checks run name, problems, cleared, then the write, and the first to fail decides the
    // message.
    const Message refusal = stage_name_refusal(name);
    if (!refusal.empty()) return refused(refusal);
    if (problems > 0) {
        // 問題を直してから保存できます
        return refused(
                {"Mend the problems listed before saving.",
                 "\x96\xE2\x91\xE8\x82\xF0\x92\xBC\x82\xB5\x82\xC4\x82\xA9\x82\xE7\x95\xDB\x91\xB6\x82\xC5\x82\xAB\x82"
                 "\xDC\x82\xB7"});
    }
    if (!cleared) {
        // テストプレイでクリアしてから保存できます
        return refused(
                {"Clear the stage in test-play from its start before saving.",
                 "\x83\x65\x83\x58\x83\x67\x83\x76\x83\x8C\x83\x43\x82\xC5\x83\x4E\x83\x8A\x83\x41\x82\xB5\x82\xC4\x82"
                 "\xA9\x82\xE7\x95\xDB\x91\xB6\x82\xC5\x82\xAB\x82\xDC\x82\xB7"});
    }
    // An empty folder means the player's own. The path always ends in ".stage", whose six
    // characters the preview path replaces; for example, "town.stage" gives "town.png".
    const std::string path = (folder.empty() ? own_stage_folder() : folder) + name + ".stage";
    std::string failure;
    // save_stage_file() fills `failure` with its reason when it returns false.
    if (!save_stage_file(path, stage, failure)) {
        // 保存できませんでした
        return refused(
                {"Not saved: " + failure, "\x95\xDB\x91\xB6\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5"
                                          "\x82\xBD"});
    }
    // 保存しました
    return {true, {"Saved as " + path + ".", "\x95\xDB\x91\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD"},
            path.substr(0, path.size() - 6) + ".png"};
}

}  // namespace pinwheel
