/*
 * Builds the messages shown for replays that cannot be shown or that left their run. Each is a
 * Message holding an English text and its Japanese counterpart, written as escaped bytes. Stage
 * names and times are inserted unchanged into both texts.
 */
#include "replay/ReplayNotices.h"

namespace pinwheel {
namespace {

// ステージ「name」
std::string japanese_stage(const std::string& stage_name) {
    // The Japanese phrase around a stage name, shared by the three stage notices.
    return "\x83\x58\x83\x65\x81\x5B\x83\x57\x81\x75" + stage_name + "\x81\x76";
}

}  // namespace

// The reader's error goes into the English text only, followed by a full stop.
Message unreadable_replay_notice(const std::string& error) {
    // このリプレイは再生できません：
    // ファイルが壊れています。
    return Message{"This replay cannot be shown:\n" + error + ".",
                   "\x82\xB1\x82\xCC\x83\x8A\x83\x76\x83\x8C\x83\x43\x82\xCD\x8D\xC4\x90\xB6\x82\xC5\x82\xAB\x82\xDC"
                   "\x82\xB9\x82\xF1\x81\x46\n"
                   "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x89\xF3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42"};
}

// Both texts start with the stage name; the Japanese one is built from the shared stage phrase.
Message missing_stage_notice(const std::string& stage_name) {
    // ステージ「name」がなくなりました：
    // リプレイを再生できません。
    return Message{"Stage " + stage_name + " is no longer there:\nits replay cannot be shown.",
                   japanese_stage(stage_name) +
                       "\x82\xAA\x82\xC8\x82\xAD\x82\xC8\x82\xE8\x82\xDC\x82\xB5\x82\xBD\x81\x46\n"
                       "\x83\x8A\x83\x76\x83\x8C\x83\x43\x82\xF0\x8D\xC4\x90\xB6\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1"
                       "\x81\x42"};
}

// Same layout as the missing-stage notice; only the reason differs.
Message changed_stage_notice(const std::string& stage_name) {
    // ステージ「name」はリプレイの記録後に変わりました：
    // 再生できません。
    return Message{"Stage " + stage_name + " has changed since this replay was made:\nit cannot be shown.",
                   japanese_stage(stage_name) +
                       "\x82\xCD\x83\x8A\x83\x76\x83\x8C\x83\x43\x82\xCC\x8B\x4C\x98\x5E\x8C\xE3\x82\xC9\x95\xCF\x82\xED"
                       "\x82\xE8\x82\xDC\x82\xB5\x82\xBD\x81\x46\n"
                       "\x8D\xC4\x90\xB6\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81\x42"};
}

// `time` is inserted as given, so the caller formats it first.
Message off_run_notice(const std::string& stage_name, const std::string& time) {
    // An empty stage name selects the random city wording in both languages.
    const bool random_city = stage_name.empty();
    // Lowercase "stage", because it follows "The replay of".
    const std::string english_stage = random_city ? "the random city" : "stage " + stage_name;
    // ステージ「name」のリプレイは / ランダムな街のリプレイは
    const std::string japanese_replay =
        random_city ? "\x83\x89\x83\x93\x83\x5F\x83\x80\x82\xC8\x8A\x58\x82\xCC\x83\x8A\x83\x76\x83\x8C\x83\x43\x82\xCD"
                    : japanese_stage(stage_name) + "\x82\xCC\x83\x8A\x83\x76\x83\x8C\x83\x43\x82\xCD";
    // …time で記録から外れました：
    // 記録後にステージかゲームが変わっています。
    return Message{"The replay of " + english_stage + " went off its run at " + time +
                       ":\nthe stage or the game has changed since it was made.",
                   japanese_replay + " " + time +
                       " \x82\xC5\x8B\x4C\x98\x5E\x82\xA9\x82\xE7\x8A\x4F\x82\xEA\x82\xDC\x82\xB5\x82\xBD\x81\x46\n"
                       "\x8B\x4C\x98\x5E\x8C\xE3\x82\xC9\x83\x58\x83\x65\x81\x5B\x83\x57\x82\xA9\x83\x51\x81\x5B\x83\x80"
                       "\x82\xAA\x95\xCF\x82\xED\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42"};
}

}  // namespace pinwheel
