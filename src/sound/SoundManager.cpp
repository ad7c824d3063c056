/*
 * Keeps loaded sounds in a name-to-sound map and builds them on a DirectSound device it owns.
 * load() reuses or replaces the sound under a name. create_sound() measures the decoded size,
 * picks a static or a streaming sound, then sets the 3-D distances. Master mute and volume go to
 * the primary buffer, with the unmuted volume kept in volume_. Listener and sound 3-D settings
 * wait for commit_3d_settings(), and update() must run each frame for streaming sounds to refill.
 */
#include "sound/SoundManager.h"

#include <cstdint>
#include <memory>

#include "base/Exception.h"
#include "graphics/vector3.h"
#include "sound/DirectSound.h"
#include "sound/DirectSoundBuffer.h"
#include "sound/OggVorbisFile.h"
#include "sound/StreamingSound.h"

namespace game {

Sound* SoundManager::load(const char* name, const char* path, bool is_3d) {
    auto found = sound_map_.find(name);
    if (found != sound_map_.end()) {
        Sound* loaded = found->second;
        if (std::string(loaded->get_file_name()) == path && loaded->is_3d() == is_3d) return loaded;
        // The old sound is erased and deleted before the new one is created, so if create_sound
        // throws, the name is left without any sound.
        sound_map_.erase(found);
        delete loaded;
    }
    Sound* sound = create_sound(path, is_3d);
    sound->set_name(name);
    sound->set_file_name(path);
    // The map stores its own copy of the name, so the caller's string need not outlive this call.
    sound_map_[name] = sound;
    return sound;
}

Sound* SoundManager::get_sound(const char* name) {
    auto found = sound_map_.find(name);
    return found == sound_map_.end() ? nullptr : found->second;
}

}  // namespace game

namespace pinwheel {

namespace {

std::string media_path(const char* folder, const char* name, const char* file) {
    // A null file falls back to the name, so ("media/sound/", "door", null) gives
    // "media/sound/door.ogg".
    return std::string(folder) + (file ? file : name) + ".ogg";
}

}  // namespace

SoundManager::SoundManager(HWND window) : direct_sound_(new DirectSound(window)) {}

SoundManager::~SoundManager() {
    // Sounds are deleted first, while the device their buffers came from still exists.
    unload_all_sounds();
    delete direct_sound_;
}

void SoundManager::set_mute(bool mute) {
    mute_ = mute;
    if (mute) {
        // Muting leaves volume_ alone, so unmuting restores the last volume set.
        set_primary_volume(DSBVOLUME_MIN, 36);
    } else {
        set_volume(volume_);
    }
}

void SoundManager::set_volume(float volume) {
    volume_ = volume;
    // While muted, the new volume is only remembered; set_mute(false) applies it.
    if (mute_) return;
    set_primary_volume(Sound::to_direct_sound_volume(volume), 51);
}

void SoundManager::set_primary_volume(long volume, int line) {
    LONG clamped = volume < INT32_MIN ? INT32_MIN : volume > INT32_MAX ? INT32_MAX : static_cast<LONG>(volume);
    HRESULT result = direct_sound_->get_primary_buffer()->SetVolume(clamped);
    if (FAILED(result)) throw common::exception<long>("SoundManager", line, result);
}

game::Sound* SoundManager::load_sound(const char* name, const char* file) {
    // The temporary path lives until load returns, and load copies it into the sound's file name.
    return load(name, media_path("media/sound/", name, file).c_str(), false);
}

game::Sound* SoundManager::load_3d_sound(const char* name, const char* file) {
    return load(name, media_path("media/sound/", name, file).c_str(), true);
}

game::Sound* SoundManager::load_music(const char* name, const char* file) {
    return load(name, media_path("media/music/", name, file).c_str(), false);
}

game::Sound* SoundManager::create_sound(const char* path, bool is_3d) {
    // This temporary decoder is opened only to measure the decoded size; it closes at the end of
    // the statement, and the sound opens the file again. At 44100 Hz stereo, 176400 bytes a
    // second, the 0x80000 threshold is about 2.97 seconds.
    unsigned data_size = OggVorbisFile(path).get_data_size();
    // The unique_ptr deletes the sound if load or the 3-D setup throws.
    std::unique_ptr<Sound> sound;
    if (data_size > streaming_threshold) {
        sound = std::make_unique<StreamingSound>(direct_sound_);
    } else {
        sound = std::make_unique<Sound>(direct_sound_);
    }
    sound->set_3d(is_3d);
    sound->load(path);
    if (is_3d) {
        IDirectSound3DBuffer* buffer_3d = sound->get_direct_sound_buffer()->get_buffer_3d();
        // The sound is at full volume within 2 units of the listener and fades no further beyond
        // 50. Like the other 3-D settings, these are deferred.
        HRESULT result = buffer_3d->SetMinDistance(2.0f, DS3D_DEFERRED);
        if (FAILED(result)) throw common::exception<long>("SoundManager", 128, result);
        result = buffer_3d->SetMaxDistance(50.0f, DS3D_DEFERRED);
        if (FAILED(result)) throw common::exception<long>("SoundManager", 129, result);
        result = buffer_3d->SetMode(DS3DMODE_NORMAL, DS3D_DEFERRED);
        if (FAILED(result)) throw common::exception<long>("SoundManager", 130, result);
    }
    return sound.release();
}

void SoundManager::update() {
    // Only streaming sounds do work here; the others inherit an empty update.
    for (auto& [name, sound] : sound_map_) sound->update();
}

void SoundManager::unload_sound(const char* name) {
    auto found = sound_map_.find(name);
    if (found == sound_map_.end()) return;
    game::Sound* sound = found->second;
    sound_map_.erase(found);
    delete sound;
}

void SoundManager::unload_all_sounds() {
    for (auto& [name, sound] : sound_map_) delete sound;
    sound_map_.clear();
}

void SoundManager::stop_all_sounds() {
    for (auto& [name, sound] : sound_map_) sound->stop();
}

void SoundManager::set_listener_position(const vector3& position) {
    // The HRESULTs of the listener calls are not checked.
    direct_sound_->get_listener()->SetPosition(position.x, position.y, position.z, DS3D_DEFERRED);
}

void SoundManager::set_listener_velocity(const vector3& velocity) {
    direct_sound_->get_listener()->SetVelocity(velocity.x, velocity.y, velocity.z, DS3D_DEFERRED);
}

void SoundManager::set_listener_orientation(const vector3& front, const vector3& top) {
    direct_sound_->get_listener()->SetOrientation(front.x, front.y, front.z, top.x, top.y, top.z, DS3D_DEFERRED);
}

void SoundManager::commit_3d_settings() { direct_sound_->get_listener()->CommitDeferredSettings(); }

}  // namespace pinwheel
