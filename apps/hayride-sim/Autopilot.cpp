#include "apps/hayride-sim/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "engine/core/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/carts/CartsManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/SellingStation.h"
#include "game/economy/UpgradeTrack.h"
#include "game/economy/UpgradeUI.h"
#include "game/economy/UpgradesStation.h"
#include "game/field/FieldManager.h"
#include "game/flow/GameplayManager.h"
#include "game/player/FreeJoystick.h"
#include "game/player/PlayerMovement.h"

namespace hayride::sim {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kFinger = 0;
constexpr int kTapFinger = 1;
// Where the thumb may rest on the 1080 x 1920 screen, in order of preference (the lower middle
// first; higher up when a panel covers it).
constexpr Vector2 kThumbSpots[] = {{540, 600}, {540, 1150}, {540, 350}, {220, 900}, {860, 900}};
constexpr float kDrag = 160;  // the drag without a ring to measure: the level's ring radius

// The spots and the drag above are pixels of the default 1080 x 1920 screen; other screens scale them.
Vector2 ScreenScale(const engine::Screen& screen) {
    return {static_cast<float>(screen.width()) / engine::Screen::kDefaultWidth,
            static_cast<float>(screen.height()) / engine::Screen::kDefaultHeight};
}

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

Autopilot::Autopilot(engine::World& world, engine::PointerInput& input, Writer write)
    : world_(world), input_(input), write_(std::move(write)) {}

double Autopilot::now() const {
    return world_.clock().time;
}

Vector3 Autopilot::VehiclePosition() const {
    auto* mover = world_.FindObjectOfType<PlayerMovement>();
    return mover ? mover->transform().position() : Vector3{};
}

void Autopilot::SetMode(Mode mode, const char* why) {
    if (mode == mode_) return;
    mode_ = mode;
    inSellingStation_ = false;
    hasTarget_ = false;
    reached_.clear();
    lastCutAt_ = now();
    lastRemaining_ = -1;
    tried_.clear();
    goal_.tries = 0;  // the way to a station is measured afresh each time
    goal_.best = std::numeric_limits<float>::max();
    goal_.bestAt = now();
    static const char* kNames[] = {"harvest", "sell", "shop", "done"};
    write_({{"event", "autopilot"}, {"mode", kNames[static_cast<int>(mode)]}, {"why", why}});
}

void Autopilot::Account() {
    double t = now();
    if (started_ && lastFrameAt_ >= 0) {
        double dt = t - lastFrameAt_;
        switch (mode_) {
            case Mode::Harvest:
                split_.cutting += dt;
                break;
            case Mode::Sell:
                (inSellingStation_ ? split_.selling : split_.drivingToSell) += dt;
                break;
            case Mode::Shop:
                split_.shopping += dt;
                break;
            case Mode::Done:
                break;
        }
    }
    lastFrameAt_ = t;
}

void Autopilot::BeforeFrame() {
    if (mode_ == Mode::Done) return;
    auto* gameplay = world_.FindObjectOfType<GameplayManager>();
    if (!gameplay) return;
    Account();
    if (started_ && !gameplay->IsGameRunning()) {
        Release();
        SetMode(Mode::Done, "the level ended");
        return;
    }
    if (now() < waitUntil_) return;
    switch (mode_) {
        case Mode::Harvest:
            Harvest();
            break;
        case Mode::Sell:
            Sell();
            break;
        case Mode::Shop:
            Shop();
            break;
        case Mode::Done:
            break;
    }
    started_ = started_ || gameplay->IsGameRunning();
}

void Autopilot::Harvest() {
    auto* carts = world_.FindObjectOfType<CartsManager>();
    if (carts && carts->IsFull()) {
        SetMode(Mode::Sell, "the carts are full");
        return;
    }
    auto* field = world_.FindObjectOfType<FieldManager>();
    // Nothing cut for a while with crops standing: the crops it has been driving at are out of its
    // reach from here (it goes back and forth between them, or pushes at a fence); it leaves them
    // for a while and drives at others.
    const int remaining = field ? field->GetRemainingCount() : 0;
    if (remaining != lastRemaining_) {
        lastRemaining_ = remaining;
        lastCutAt_ = now();
        tried_.clear();
    } else if (now() - lastCutAt_ > kNoCutPatience && !tried_.empty()) {
        for (Vector3 crop : tried_) avoided_.push_back({crop, now() + kAvoidFor});
        tried_.clear();
        lastCutAt_ = now();
        hasTarget_ = false;
        write_({{"event", "autopilot"},
                {"mode", "harvest"},
                {"why", "nothing cut for a while: drives at other crops"}});
    }
    std::erase_if(avoided_, [&](const Avoided& a) { return now() >= a.until; });
    // A new target a few times a second: the standing crop that is nearest, counting a turn as
    // distance. The one it drives at is kept unless another is clearly nearer, so that turning
    // toward it does not make another crop the nearest and then this one again.
    if (!hasTarget_ || now() >= retargetAt_) {
        auto* mover = world_.FindObjectOfType<PlayerMovement>();
        Vector3 position = VehiclePosition();
        Vector3 heading = mover ? Flat(mover->transform().forward()).normalized() : Vector3::forward();
        float best = std::numeric_limits<float>::max(), kept = best;
        Vector3 nearest, fallback;
        bool found = false, anyStanding = false;
        // Through the field's own list of items (standing ones are active and not recorded), with the
        // parent's matrix taken once, rather than a search of the scene.
        engine::Transform* parent = field ? field->harvestablesParent.get() : nullptr;
        if (parent && parent->gameObject().activeInHierarchy()) {
            engine::Matrix4x4 toWorld = parent->localToWorldMatrix();
            for (engine::Transform* crop : parent->children()) {
                if (!crop->gameObject().activeSelf() || field->IsHarvested(crop->GetSiblingIndex())) continue;
                Vector3 at = toWorld.MultiplyPoint3x4(crop->localPosition());
                if (!anyStanding) fallback = at;
                anyStanding = true;
                if (Avoids(at)) continue;
                Vector3 to = Flat(at - position);
                float distance = to.magnitude();
                float turn = distance > 1e-3f ? 1.0f - Vector3::Dot(heading, to / distance) : 0.0f;
                float score = distance + 4.0f * turn;
                if (hasTarget_ && Flat(at - target_).magnitude() < 1e-3f) kept = score;
                if (score < best) {
                    best = score;
                    nearest = at;
                    found = true;
                }
            }
        }
        if (!found && anyStanding) {
            // Every standing crop was left for a while: try them again.
            avoided_.clear();
            found = true;
            nearest = fallback;
        }
        // (kept is the most a float holds when the target is cut or left alone)
        const bool keep = kept < std::numeric_limits<float>::max() && kept <= best + kKeepTarget;
        if (!keep) {
            hasTarget_ = found;
            if (found) target_ = nearest;
        }
        if (hasTarget_ && std::none_of(tried_.begin(), tried_.end(),
                                       [&](Vector3 t) { return Flat(t - target_).magnitude() < 1e-3f; }))
            tried_.push_back(target_);
        retargetAt_ = now() + 0.25;
    }
    if (!hasTarget_) {
        // Nothing left standing: what is carried still has to be sold.
        if (carts && carts->HasHay())
            SetMode(Mode::Sell, "the field is clear");
        else
            Release();
        return;
    }
    DriveTo(target_, 0.0f);
}

void Autopilot::Sell() {
    auto* station = world_.FindObjectOfType<SellingStation>();
    auto* carts = world_.FindObjectOfType<CartsManager>();
    if (!station || !carts) return;
    if (!carts->HasHay()) {
        SetMode(WantsToShop() ? Mode::Shop : Mode::Harvest, "the carts are sold");
        return;
    }
    // Stand in the station and wait; it sells one bale at a time.
    inSellingStation_ = DriveTo(station->transform().position(), 1.0f);
}

bool Autopilot::Avoids(Vector3 crop) const {
    return std::any_of(avoided_.begin(), avoided_.end(),
                       [&](const Avoided& a) { return Flat(crop - a.crop).magnitude() < kAvoidRadius; });
}

bool Autopilot::WantsToShop() const {
    auto* currency = world_.FindObjectOfType<CurrencyManager>();
    if (!currency || !world_.FindObjectOfType<UpgradesStation>()) return false;
    for (UpgradeTrack* track : world_.FindObjectsOfType<UpgradeTrack>())
        if (!track->IsMaxed() && track->GetPrice() <= currency->GetCurrency()) return true;
    return false;
}

void Autopilot::Shop() {
    auto* station = world_.FindObjectOfType<UpgradesStation>();
    if (!station || !WantsToShop()) {
        SetMode(Mode::Harvest, "nothing more to buy");
        return;
    }
    if (!DriveTo(station->transform().position(), 1.0f)) return;
    // In the station: wait for the panel, then tap the cheapest buy button that can be pressed.
    if (!TapAffordableUpgrade()) waitUntil_ = now() + 0.1;
}

bool Autopilot::TapAffordableUpgrade() {
    UpgradeTrack* cheapest = nullptr;
    for (UpgradeTrack* track : world_.FindObjectsOfType<UpgradeTrack>()) {
        if (!track->upgradeUI || !track->upgradeUI->buyButton) continue;
        engine::Button& button = *track->upgradeUI->buyButton;
        if (!button.gameObject().activeInHierarchy() || !button.interactable) continue;
        if (!cheapest || track->GetPrice() < cheapest->GetPrice()) cheapest = track;
    }
    if (!cheapest) return false;
    auto* rect = dynamic_cast<engine::RectTransform*>(&cheapest->upgradeUI->buyButton->transform());
    if (!rect) return false;
    Vector2 corners[4];
    rect->GetScreenCorners(corners);
    write_({{"event", "tap"},
            {"what", cheapest->typeName()},
            {"price", cheapest->GetPrice()},
            {"level", cheapest->currentLevel()}});
    Tap((corners[0] + corners[2]) * 0.5f);
    waitUntil_ = now() + 0.6;  // the panel's slide settles, the row refreshes
    return true;
}

bool Autopilot::DriveTo(Vector3 target, float radius) {
    Vector3 position = VehiclePosition();
    Vector3 to = Flat(target - position);
    if (radius > 0 && to.magnitude() <= radius) {
        Release();
        return true;
    }
    if (pressing_ && now() >= nextProgressCheck_) {
        if (Flat(position - lastCheckPosition_).magnitude() < 0.2f && now() >= swerveUntil_) {
            // Held against something: swerve to one side for a moment.
            float side = (static_cast<int>(now() * 10) % 2) ? 1.0f : -1.0f;
            swerveDirection_ = Vector3{-to.z, 0, to.x}.normalized() * side;
            swerveUntil_ = now() + 0.7;
        }
        lastCheckPosition_ = position;
        nextProgressCheck_ = now() + 0.5;
    }
    const Vector3 aim = Waypoint(target);
    if (radius > 0) TurnOffIfNoNearer(target, to);
    if (Flat(aim - target).magnitude() < 1e-3f) {
        DetourIfNoNearer(target, to);
    } else {
        to = Flat(aim - position);
    }
    Steer(now() < swerveUntil_ ? swerveDirection_ : to);
    return false;
}

void Autopilot::MapTheGround() {
    mapped_ = true;
    constexpr float kCell = 0.5f;
    constexpr float kClearance = 0.9f;  // the vehicle's radius and a margin
    auto* mover = world_.FindObjectOfType<PlayerMovement>();
    if (!mover) return;
    const engine::Transform* vehicle = mover->transform().root();
    std::vector<engine::Bounds> solid;
    Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (engine::Collider* c : world_.FindObjectsOfType<engine::Collider>()) {
        if (c->isTrigger || !c->enabled() || c->transform().root() == vehicle) continue;
        const engine::Bounds b = c->bounds();
        solid.push_back(b);
        lo = {std::min(lo.x, b.min().x), 0, std::min(lo.z, b.min().z)};
        hi = {std::max(hi.x, b.max().x), 0, std::max(hi.z, b.max().z)};
    }
    if (solid.empty()) return;
    // Within the level's outer colliders (its walls), at most a hundred metres across.
    lo = {std::max(lo.x, -100.0f), 0, std::max(lo.z, -100.0f)};
    hi = {std::min(hi.x, 100.0f), 0, std::min(hi.z, 100.0f)};
    const int width = static_cast<int>(std::ceil((hi.x - lo.x) / kCell));
    const int depth = static_cast<int>(std::ceil((hi.z - lo.z) / kCell));
    if (width <= 0 || depth <= 0) return;
    std::vector<float> heights(static_cast<size_t>(width) * static_cast<size_t>(depth), 0.0f);
    for (const engine::Bounds& b : solid) {
        const int x0 = std::max(0, static_cast<int>(std::floor((b.min().x - kClearance - lo.x) / kCell)));
        const int x1 =
            std::min(width - 1, static_cast<int>(std::floor((b.max().x + kClearance - lo.x) / kCell)));
        const int z0 = std::max(0, static_cast<int>(std::floor((b.min().z - kClearance - lo.z) / kCell)));
        const int z1 =
            std::min(depth - 1, static_cast<int>(std::floor((b.max().z + kClearance - lo.z) / kCell)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                heights[static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    std::numeric_limits<float>::quiet_NaN();
    }
    ground_.Build(lo, kCell, width, depth, std::move(heights), 0.5f);
}

Vector3 Autopilot::Waypoint(Vector3 target) {
    if (!mapped_) MapTheGround();
    if (ground_.empty()) return target;
    const Vector3 position = VehiclePosition();
    if (now() >= repathAt_ || Flat(target - pathTarget_).magnitude() > 0.5f) {
        pathTarget_ = target;
        repathAt_ = now() + 0.25;
        if (!ground_.CalculatePath(Flat(position), Flat(target), path_)) path_.corners.clear();
        // Off the mapped ground (against an obstacle) the path starts further off. Told where the path
        // was found: a quarter second later the vehicle has driven on by more than that.
        offGround_ = path_.corners.empty() || Flat(path_.corners.front() - position).magnitude() > 1.0f;
        pathLeft_ = offGround_ ? Flat(target - position).magnitude() : path_.Length();
    }
    // The first corner not yet reached; the last one is the target, or the nearest point to it. Off the
    // mapped ground the target is driven at straight.
    if (offGround_) return target;
    // A corner once reached stays behind while the vehicle is near it: heading for the next one can
    // take it out of reach again, and aiming back at it would undo the step (the vehicle would stand
    // at the corner, turning to and fro).
    std::erase_if(reached_, [&](Vector3 c) { return Flat(c - position).magnitude() > 2.0f; });
    for (size_t i = 1; i + 1 < path_.corners.size(); ++i) {
        const Vector3 corner = path_.corners[i];
        const bool passed = std::any_of(reached_.begin(), reached_.end(),
                                        [&](Vector3 c) { return Flat(c - corner).magnitude() < 0.25f; });
        if (passed) continue;
        if (Flat(corner - position).magnitude() > 0.6f) return corner;
        reached_.push_back(corner);
    }
    return target;
}

void Autopilot::Progress::Aim(Vector3 to, float start, double now) {
    if (Flat(to - target).magnitude() <= 2.0f) return;
    target = to;
    tries = 0;
    best = start;
    bestAt = now;
}

bool Autopilot::Progress::Stalled(float measure, float step, double patience, double now) {
    if (measure < best - step) {
        best = measure;
        bestAt = now;
        return false;
    }
    return now - bestAt > patience;
}

void Autopilot::Swerve(Progress& progress, Vector3 to, double seconds, int doublings) {
    const float side = progress.tries % 2 ? 1.0f : -1.0f;
    swerveDirection_ = Vector3{-to.z, 0, to.x}.normalized() * side;
    swerveUntil_ = now() + seconds * (1 << std::min(progress.tries, doublings));
    ++progress.tries;
    progress.best = std::numeric_limits<float>::max();
    progress.bestAt = swerveUntil_;
}

void Autopilot::TurnOffIfNoNearer(Vector3 target, Vector3 to) {
    constexpr double kPatience = 8.0;  // seconds to come a metre nearer along the way
    goal_.Aim(target, std::numeric_limits<float>::max(), now());
    if (!pressing_ || now() < swerveUntil_) return;
    if (goal_.Stalled(pathLeft_, 1.0f, kPatience, now())) {
        Swerve(goal_, to, 1.0, 2);
        reached_.clear();
    }
}

void Autopilot::DetourIfNoNearer(Vector3 target, Vector3 to) {
    constexpr float kFar = 3.0f;       // nearer than this, cutting is the progress
    constexpr double kPatience = 5.0;  // seconds to come half a metre nearer
    const float distance = to.magnitude();
    detour_.Aim(target, distance, now());
    // Only crops hide behind things; the stations are driven into and stood in.
    if (mode_ != Mode::Harvest || !pressing_ || distance < kFar || now() < swerveUntil_) return;
    if (detour_.Stalled(distance, 0.5f, kPatience, now())) Swerve(detour_, to, 0.7, 4);
}

// Joystick up drives along world +X and joystick right along world -Z, so a world direction (x, z)
// is the drag (-z, x).
void Autopilot::Steer(Vector3 worldDirection) {
    Vector3 d = Flat(worldDirection);
    if (d.magnitude() < 1e-4f) return;
    d = d.normalized();
    auto* joystick = world_.FindObjectOfType<FreeJoystick>();
    const bool fresh = !pressing_;  // the ring jumps under the thumb when this frame's touches are read
    if (fresh) {
        // Put the thumb down where the joystick, not a panel or button, takes the touch.
        auto& events = world_.system<engine::EventSystem>();
        const Vector2 scale = ScreenScale(world_.screen());
        thumb_ = Vector2::Scale(kThumbSpots[0], scale);
        for (Vector2 defaultSpot : kThumbSpots) {
            const Vector2 spot = Vector2::Scale(defaultSpot, scale);
            engine::Graphic* hit = events.Raycast(spot);
            if (joystick && hit && &hit->gameObject() == &joystick->gameObject()) {
                thumb_ = spot;
                break;
            }
        }
        Down(kFinger, thumb_);
        pressing_ = true;
        lastCheckPosition_ = VehiclePosition();
        nextProgressCheck_ = now() + 0.5;
    }
    // Full deflection is a drag of one ring radius from the ring's centre. No farther: the ring follows
    // a finger dragged past its edge, and after a turn a drag from where the thumb went down would then
    // point between the old way and the new one (two aims taken in turn cancel out and the vehicle
    // stands still). The ring, hidden or not (the joystick setting), is where the thumb went down
    // until this frame's touches are read.
    Vector2 centre = thumb_;
    const Vector2 scale = ScreenScale(world_.screen());
    Vector2 radius = Vector2{kDrag, kDrag} * std::min(scale.x, scale.y);
    if (joystick && joystick->background) {
        Vector2 corners[4];
        joystick->background->GetScreenCorners(corners);
        if (!fresh) centre = (corners[0] + corners[2]) * 0.5f;
        radius = (corners[2] - corners[0]) * 0.5f;
    }
    Move(kFinger, centre + Vector2::Scale(Vector2{-d.z, d.x}, radius));
}

void Autopilot::Release() {
    if (!pressing_) return;
    Up(kFinger, thumb_);
    pressing_ = false;
}

void Autopilot::Tap(Vector2 screen) {
    Release();
    Down(kTapFinger, screen);
    Up(kTapFinger, screen);
}

void Autopilot::Down(int finger, Vector2 at) {
    input_.Down(finger, at);
    Record("down", finger, at);
}

void Autopilot::Move(int finger, Vector2 at) {
    input_.Move(finger, at);
    Record("move", finger, at);
}

void Autopilot::Up(int finger, Vector2 at) {
    input_.Up(finger, at);
    Record("up", finger, at);
}

void Autopilot::RecordTouches(std::function<void(const std::string& line)> touches) {
    touches_ = std::move(touches);
    touches_("screen " + std::to_string(world_.screen().width()) + " " +
             std::to_string(world_.screen().height()));
}

void Autopilot::Record(const char* verb, int finger, Vector2 at) {
    if (!touches_) return;
    // Rounded down, so a replay applies the touch in the same frame; positions in this screen's
    // pixels with every digit a float needs, so a replay at this size reads back the very same ones.
    const double t = std::floor(now() * 1e4) / 1e4;
    if (std::string_view(verb) == "move" && lastRecorded_.count(finger) && lastRecorded_[finger] == at)
        return;
    lastRecorded_[finger] = at;
    char line[96];
    if (std::string_view(verb) == "up")
        std::snprintf(line, sizeof line, "%.4f up %d", t, finger);
    else
        std::snprintf(line, sizeof line, "%.4f %s %.9g %.9g %d", t, verb, static_cast<double>(at.x),
                      static_cast<double>(at.y), finger);
    touches_(line);
}

}  // namespace hayride::sim
