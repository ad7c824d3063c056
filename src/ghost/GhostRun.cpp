#include "ghost/GhostRun.h"

#include "base/Random.h"
#include "play/ActiveObject.h"
#include "play/GamePlay.h"
#include "play/Player.h"
#include "play/StandaloneGamePlay.h"
#include "replay/Replay.h"
#include "settings/Config.h"

namespace pinwheel {

namespace {

// Holds the play's share of the process-wide state while the ghost works:
// the random generator is put back as it was (the play's own draws, and the
// random city the play builds from them, must not change), and the moving
// objects play no sound through the shared sound manager meanwhile.
class AsideFromThePlay {
public:
    AsideFromThePlay() : random_(random_state()), sounds_(ActiveObject::get_sound_manager()) {
        ActiveObject::set_sound_manager(nullptr);
    }
    ~AsideFromThePlay() {
        seed_random(random_);
        ActiveObject::set_sound_manager(sounds_);
    }
    AsideFromThePlay(const AsideFromThePlay&) = delete;
    AsideFromThePlay& operator=(const AsideFromThePlay&) = delete;

private:
    unsigned random_;
    game::SoundManager* sounds_;
};

}  // namespace

// What the ghost's play is played with, its own and never the game's.
struct GhostRun::Stores {
    StandaloneGamePlay services;
    game::Config save_data;  // never read or written: a run played again keeps nothing
};

GhostRun::GhostRun(const Replay& run) : stores_(std::make_unique<Stores>()) {
    AsideFromThePlay aside;
    GamePlayContext context = stores_->services.context(stores_->save_data, run.stage_name);
    context.replay = &run;
    play_ = std::make_unique<SilentGamePlay>(context);
    if (run.is_random_city()) {
        play_->generate_random_stage();
    } else {
        play_->load_stage_file(play_->get_stage_file_path());
    }
    play_->restart_all();
}

GhostRun::~GhostRun() = default;

void GhostRun::step() {
    if (!is_running()) return;
    AsideFromThePlay aside;
    std::string ignored_scene;
    play_->step(ignored_scene);
    notice_ = play_->get_replay_notice().english;  // for standard error
}

int GhostRun::frame() const { return play_->frame_; }

const vector3& GhostRun::position() const {
    return play_->is_goal_ ? play_->goal_position_ : play_->player_->position_;
}

float GhostRun::direction() const { return play_->player_->direction_; }

const vector3& GhostRun::front() const { return play_->player_->front_; }

bool GhostRun::has_reached_goal() const { return play_->is_goal_; }

bool GhostRun::is_running() const { return !play_->is_goal_ && notice_.empty(); }

const std::string& GhostRun::notice() const { return notice_; }

}  // namespace pinwheel
