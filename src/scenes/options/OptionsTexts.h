#pragma once

// The options screen's texts, in both languages (see Labels.h).

#include <string>

#include "scenes/shared/Labels.h"

namespace pinwheel {

namespace text {

inline constexpr Label mouse_tab{"Mouse and pad",
                                 "\x83\x7D\x83\x45\x83\x58\x81\x45\x83\x70\x83\x62\x83\x68"};  // マウス・パッド
inline constexpr Label sound_tab{"Sound", "\x89\xB9"};  // 音
inline constexpr Label display_tab{"Display", "\x89\xE6\x96\xCA"};  // 画面
inline constexpr Label game_play_tab{"Game play", "\x83\x51\x81\x5B\x83\x80"};  // ゲーム
inline constexpr Label controls_tab{"Controls", "\x91\x80\x8D\xEC"};  // 操作
inline constexpr Label horizontal_sensitivity{"Horizontal sensitivity", "\x89\xA1\x82\xCC\x8A\xB4\x93\x78"};  // 横の感度
inline constexpr Label vertical_sensitivity{"Vertical sensitivity", "\x8F\x63\x82\xCC\x8A\xB4\x93\x78"};  // 縦の感度
inline constexpr Label invert_vertical{"Invert vertical", "\x8F\xE3\x89\xBA\x94\xBD\x93\x5D"};  // 上下反転
inline constexpr Label look_speed{"Look speed", "\x8E\x8B\x93\x5F\x82\xCC\x91\xAC\x82\xB3"};  // 視点の速さ
inline constexpr Label rumble{"Rumble", "\x90\x55\x93\xAE"};  // 振動
inline constexpr Label volume{"Volume", "\x89\xB9\x97\xCA"};  // 音量
inline constexpr Label mute{"Mute", "\x8F\xC1\x89\xB9"};  // 消音
inline constexpr Label full_screen{"Full screen", "\x91\x53\x89\xE6\x96\xCA"};  // 全画面
inline constexpr Label window_size{"Window size", "\x89\xE6\x96\xCA\x83\x54\x83\x43\x83\x59"};  // 画面サイズ
inline constexpr Label multisampling{
    "Multisampling", "\x83\x41\x83\x93\x83\x60\x83\x47\x83\x43\x83\x8A\x83\x41\x83\x58"};  // アンチエイリアス
inline constexpr Label show_frame_rate{
    "Show frame rate", "\x83\x74\x83\x8C\x81\x5B\x83\x80\x83\x8C\x81\x5B\x83\x67\x95\x5C\x8E\xA6"};  // フレームレート表示
inline constexpr Label vertical_sync{"Vertical sync", "\x90\x82\x92\xBC\x93\xAF\x8A\xFA"};  // 垂直同期
inline constexpr Label frame_rate_cap{
    "Frame-rate cap",
    "\x83\x74\x83\x8C\x81\x5B\x83\x80\x83\x8C\x81\x5B\x83\x67\x8F\xE3\x8C\xC0"};  // フレームレート上限
inline constexpr Label display_rate{"Display's rate", "\x89\xE6\x96\xCA\x82\xC9\x8D\x87\x82\xED\x82\xB9\x82\xE9"};  // 画面に合わせる
inline constexpr Label render_scale{"Render scale", "\x95\x60\x89\xE6\x89\xF0\x91\x9C\x93\x78"};  // 描画解像度
inline constexpr Label automatic{"Auto", "\x8E\xA9\x93\xAE"};  // 自動
inline constexpr Label draw_distance{"Draw distance", "\x95\x60\x89\xE6\x8B\x97\x97\xA3"};  // 描画距離
inline constexpr Label detail_distance{"Detail distance", "\x8F\xDA\x8D\xD7\x8B\x97\x97\xA3"};  // 詳細距離
inline constexpr Label field_of_view{"Field of view", "\x8E\x8B\x96\xEC\x8A\x70"};  // 視野角
inline constexpr Label ghost{"Ghost", "\x83\x53\x81\x5B\x83\x58\x83\x67"};  // ゴースト
inline constexpr Label keyboard_and_mouse{
    "Keyboard and mouse", "\x83\x4C\x81\x5B\x83\x7B\x81\x5B\x83\x68\x81\x45\x83\x7D\x83\x45\x83\x58"};  // キーボード・マウス
inline constexpr Label joystick{"Joystick", "\x83\x57\x83\x87\x83\x43\x83\x58\x83\x65\x83\x42\x83\x62\x83\x4E"};  // ジョイスティック
inline constexpr Label game_pad{"Game pad", "\x83\x51\x81\x5B\x83\x80\x83\x70\x83\x62\x83\x68"};  // ゲームパッド
inline constexpr Label forward{"Forward", "\x91\x4F\x82\xD6"};  // 前へ
inline constexpr Label walk_back{"Walk back", "\x8C\xE3\x82\xEB\x82\xD6"};  // 後ろへ
inline constexpr Label side_step_left{"Side-step left", "\x8D\xB6\x82\xD6"};  // 左へ
inline constexpr Label side_step_right{"Side-step right", "\x89\x45\x82\xD6"};  // 右へ
inline constexpr Label jump_or_use{"Jump / use", "\x83\x57\x83\x83\x83\x93\x83\x76\x81\x45\x8E\x67\x82\xA4"};  // ジャンプ・使う
inline constexpr Label walk{"Walk (hold)", "\x89\x9F\x82\xB5\x82\xC4\x95\xE0\x82\xAD"};  // 押して歩く
inline constexpr Label button_x{"Button X", "\x58\x83\x7B\x83\x5E\x83\x93"};  // Xボタン
inline constexpr Label button_y{"Button Y", "\x59\x83\x7B\x83\x5E\x83\x93"};  // Yボタン
inline constexpr Label button_l{"Button L", "\x4C\x83\x7B\x83\x5E\x83\x93"};  // Lボタン
inline constexpr Label button_r{"Button R", "\x52\x83\x7B\x83\x5E\x83\x93"};  // Rボタン
inline constexpr Label restore_defaults{
    "Restore defaults", "\x8F\x89\x8A\xFA\x90\xDD\x92\xE8\x82\xC9\x96\xDF\x82\xB7"};  // 初期設定に戻す
inline constexpr Label on{"On", "\x83\x49\x83\x93"};  // オン
inline constexpr Label off{"Off", "\x83\x49\x83\x74"};  // オフ
inline constexpr Label no_joystick{"No joystick is connected.",
                                   "\x83\x57\x83\x87\x83\x43\x83\x58\x83\x65\x83\x42\x83\x62\x83\x4E\x82\xAA\x82\xC2"
                                   "\x82\xC8\x82\xAA\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1"};  // ジョイスティックがつながっていません
inline constexpr Label no_pad{"No game pad is connected.",
                              "\x83\x51\x81\x5B\x83\x80\x83\x70\x83\x62\x83\x68\x82\xAA\x82\xC2\x82\xC8\x82\xAA"
                              "\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1"};  // ゲームパッドがつながっていません
inline constexpr Label confirm_restore{"Press again to put every control back to its default.",
                                       "\x82\xE0\x82\xA4\x88\xEA\x93\x78\x89\x9F\x82\xB7\x82\xC6\x91\x80\x8D\xEC"
                                       "\x82\xF0\x8F\x89\x8A\xFA\x90\xDD\x92\xE8\x82\xC9\x96\xDF\x82\xB5\x82\xDC"
                                       "\x82\xB7"};  // もう一度押すと操作を初期設定に戻します
inline constexpr Label controls_restored{"The controls are back to their defaults.",
                                         "\x91\x80\x8D\xEC\x82\xF0\x8F\x89\x8A\xFA\x90\xDD\x92\xE8\x82\xC9\x96\xDF\x82"
                                         "\xB5\x82\xDC\x82\xB5\x82\xBD"};  // 操作を初期設定に戻しました

// The multiplication sign between a width and a height.
inline constexpr const char* times = "\x81\x7E";  // ×

}  // namespace text

// While a key is awaited for the row: "Press a key for Forward. Esc cancels."
Message press_key_message(const Label& row);
Message press_joystick_button_message(const Label& row);
Message press_pad_button_message(const Label& row);
// The key went to the row and the row's old key to `other`.
Message swapped_message(const Label& other);
// The key cannot be written for the row (a blank, or a mouse button for a letter key).
Message cannot_use_message(const std::string& key_name, const Label& row);
// The key is `other`'s, and `other` cannot take the row's old key (`old_key_name`) in exchange.
Message refused_swap_message(const std::string& key_name, const Label& other, const std::string& old_key_name);

}  // namespace pinwheel
