#pragma once
// A player for the simulator that uses only what a person has: it looks at the level (where the
// standing crops, the stations and its vehicle are, whether the carts are full, what the upgrades
// cost and what it can afford) and acts through the joystick and taps on the screen. It cuts until
// the carts are full, drives into the selling station and waits while it sells, buys what it can
// afford at the upgrades station, and repeats until the level is complete. It sees the level's fences,
// rivers and walls as a person does and drives round them, through the gap or over the bridge.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMesh.h"

namespace engine {
class PointerInput;
class World;
}  // namespace engine

namespace hayride::sim {

class Autopilot {
public:
    using Writer = std::function<void(nlohmann::json)>;
    Autopilot(engine::World& world, engine::PointerInput& input, Writer write);

    // Every touch it gives from now on also goes to touches as one touch-script line (docs/sim.md),
    // after a first line naming this screen, so a screenshot run can replay the same play: at this
    // screen's size the replay's touches are exactly these.
    void RecordTouches(std::function<void(const std::string& line)> touches);

    // Looks and acts for the frame about to run.
    void BeforeFrame();
    // The level ended (completion or failure); the autopilot has let go.
    bool finished() const { return mode_ == Mode::Done; }

    // Where the level's time went, in game seconds from the first touch to the level's end: cutting
    // (looking for crops and cutting them), driving to the selling station with full carts, standing
    // in it while it sells, and shopping (driving to the upgrades station and buying).
    struct TimeSplit {
        double cutting = 0, drivingToSell = 0, selling = 0, shopping = 0;
    };
    const TimeSplit& split() const { return split_; }

private:
    enum class Mode { Harvest, Sell, Shop, Done };
    // Whether the drive to one target still gains: the best measure of the way left so far, when
    // it was reached, and the swerves tried since the target was taken.
    struct Progress {
        engine::Vector3 target;
        float best = 0;
        double bestAt = 0;
        int tries = 0;
        // Measured afresh from `start` when the target is new (moved by more than two metres).
        void Aim(engine::Vector3 to, float start, double now);
        // A measure `step` better than the best is progress; none for `patience` seconds is a stall.
        bool Stalled(float measure, float step, double patience, double now);
    };

    void Harvest();
    void Sell();
    void Shop();
    bool WantsToShop() const;
    // Whether a crop lies where the autopilot has given up for a while (nothing cut driving at it).
    bool Avoids(engine::Vector3 crop) const;
    bool TapAffordableUpgrade();
    // Steers toward a world point (full deflection); arriving within radius lets go and returns true.
    bool DriveTo(engine::Vector3 target, float radius);
    void DetourIfNoNearer(engine::Vector3 target, engine::Vector3 to);
    // Swerves to one side of `to` (the sides taken in turn) for `seconds` doubled with each try, at
    // most `doublings` times; the progress is measured afresh once the swerve is over.
    void Swerve(Progress& progress, engine::Vector3 to, double seconds, int doublings);
    // Driving to a station, coming no nearer along the way for a while (going round a loop, or held
    // where the swerves do not help) turns it off to one side, longer at each try, the sides in turn.
    void TurnOffIfNoNearer(engine::Vector3 target, engine::Vector3 to);
    // Where to steer for on the way to target: the next corner of a way round the level's fences,
    // walls and obstacles, or target itself when nothing stands between.
    engine::Vector3 Waypoint(engine::Vector3 target);
    // The ground the vehicle can drive on: the level's solid colliders, grown by its radius, left out.
    void MapTheGround();
    void Steer(engine::Vector3 worldDirection);
    void Release();
    void Tap(engine::Vector2 screen);
    // The touches, given to the input and to the recorder.
    void Down(int finger, engine::Vector2 at);
    void Move(int finger, engine::Vector2 at);
    void Up(int finger, engine::Vector2 at);
    void Record(const char* verb, int finger, engine::Vector2 at);
    void SetMode(Mode mode, const char* why);
    engine::Vector3 VehiclePosition() const;
    double now() const;

    // Adds the time since the last frame to what the autopilot was doing in it.
    void Account();

    engine::World& world_;
    engine::PointerInput& input_;
    TimeSplit split_;
    double lastFrameAt_ = -1;
    bool inSellingStation_ = false;
    Writer write_;
    std::function<void(const std::string&)> touches_;
    std::map<int, engine::Vector2> lastRecorded_;  // a move to the same place is not written again
    Mode mode_ = Mode::Harvest;
    bool pressing_ = false;
    engine::Vector2 thumb_;
    bool started_ = false;
    engine::Vector3 target_;
    bool hasTarget_ = false;
    double retargetAt_ = 0;
    double waitUntil_ = 0;
    // Getting unstuck: progress is checked every half second; without it the vehicle swerves.
    engine::Vector3 lastCheckPosition_;
    double nextProgressCheck_ = 0;
    double swerveUntil_ = 0;
    engine::Vector3 swerveDirection_;
    // Getting round: a far crop that comes no nearer (a wall between, slid along) is detoured to
    // one side for a time that doubles with each try, the sides taken in turn.
    // The way round: a grid of the ground mapped once, and the path last found on it.
    engine::NavMesh ground_;
    bool mapped_ = false;
    engine::NavMeshPath path_;
    bool offGround_ = true;                 // the path was found from off the mapped ground
    float pathLeft_ = 0;                    // how far the target was along the path when it was found
    Progress goal_;                         // the way to a station, TurnOffIfNoNearer's
    std::vector<engine::Vector3> reached_;  // corners reached, while the vehicle is near them
    engine::Vector3 pathTarget_;
    double repathAt_ = 0;
    Progress detour_;  // the distance to a far crop, DetourIfNoNearer's
    // Getting out of a loop: when no crop is cut for a while, the crops driven at since the last cut
    // are left alone for a time (and those near them), and others are driven at.
    static constexpr double kNoCutPatience = 12.0;  // seconds; the longest drive to a crop is shorter
    static constexpr double kAvoidFor = 30.0;
    static constexpr float kAvoidRadius = 3.0f;
    static constexpr float kKeepTarget = 1.0f;  // how much nearer another crop must be to be taken
    struct Avoided {
        engine::Vector3 crop;
        double until = 0;
    };
    std::vector<Avoided> avoided_;
    std::vector<engine::Vector3> tried_;
    double lastCutAt_ = 0;
    int lastRemaining_ = -1;
};

}  // namespace hayride::sim
