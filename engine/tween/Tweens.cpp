/*
 * Runs a World's tweens from pooled slots that handles address by index and generation. Animate
 * steps the root tweens in order_: Advance adds the frame length, and Goto turns the time into a
 * loop and position, reads the start value once, writes the target and runs callbacks. A sequence
 * is a slot too, and its Goto drives the children through MoveTimeline and MoveChildren, which
 * call Goto again. User code can end a tween at almost any step, so callers compare generations
 * after each callback. Ended slots are emptied and reused only in Sweep, when the outermost Batch
 * closes.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/FreeSlots.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Marks the absence of a slot index: a root's parent, or the index of a Child that is a callback.
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// Frame lengths are floats: 25 steps of 0.02f fall short of 0.5 by about 1e-8 s.
constexpr double kTimeEpsilon = 1e-6;

// Returns the ends untouched because a + (b - a) can miss b: from 1e8 to 0.1 in floats, b - a
// rounds to -1e8 and the sum is 0.
float LerpExact(float a, float b, float t) {
    if (t == 1.0f) return b;
    if (t == 0.0f) return a;
    return a + (b - a) * t;
}

}  // namespace

// PositionX, PositionY and PositionZ must stay adjacent and in this order, since Write subtracts
// PositionX from the kind to get the axis.
enum class Tweens::Kind : uint8_t {
    Sequence,
    Position,
    PositionX,
    PositionY,
    PositionZ,
    LocalPosition,
    LocalScale,
    Rotation,
    Anchored,
    AnchoredY,
    Alpha,
    Number,
    Whole,
};

// A place on a sequence's timeline: a tween, or a callback (callback >= 0 indexes Slot::calls).
struct Tweens::Child {
    uint32_t index = kNone;
    uint32_t generation = 0;
    double start = 0.0;
    // The tween's total() when it was added, delay and loops included; 0 for a callback. SetLoops
    // and SetDelay refuse tweens with a parent so that this stays true.
    double span = 0.0;
    int callback = -1;
};

struct Tweens::Slot {
    // Raised by End, which makes old handles stale at once. It starts at 1, so the default
    // generation 0 of a handle or Child does not match a new slot.
    uint32_t generation = 1;
    bool alive = false;
    bool paused = false;
    bool started = false;  // start value read
    bool atEnd = false;    // at the end of its last loop (completion ran)
    Kind kind = Kind::Sequence;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float duration = 0.0f;  // one loop; a sequence's is its timeline's length
    float delay = 0.0f;
    double elapsed = 0.0;  // delay included
    // Animate skips the slot during this frame, so the first step comes in a later one.
    uint64_t madeInFrame = 0;
    // An id rather than a pointer, resolved again at each use so that a destroyed object is
    // noticed. Index 0 means nothing is bound.
    ObjectId target;
    ObjectId link;
    // A bare index is enough: End takes a sequence's children along, so a live child has a live
    // parent.
    uint32_t parent = kNone;  // the sequence driving it
    Vector3 from;
    Vector3 to;
    // Doubles hold every int exactly, while a float would lose whole numbers above 16,777,216.
    double numberFrom = 0.0;
    double numberTo = 0.0;
    bool hasNumberFrom = false;
    std::function<double()> getter;
    std::function<void(double)> setter;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    // Sequences.
    std::vector<Child> children;
    // Appended to and cleared as a whole, never reordered, so the indices kept in Child::callback
    // stay right when children are sorted.
    std::vector<std::function<void()>> calls;
    double lastStart = 0.0;  // where Join puts a tween
    double timeline = -1.0;  // position on the timeline; -1 before the start
    int loop = 0;            // the loop the timeline is in

    // For a delay of 0.5, a duration of 2 and 3 loops this is 6.5. Infinity for endless loops
    // means that Goto finishes them only when forced.
    double total() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : delay + double(duration) * loops;
    }
};

// Holds freeing of ended slots until the outermost operation returns: a callback may still be
// running inside a slot that it ended.
class Tweens::Batch {
public:
    explicit Batch(Tweens& t) : t_(t) { ++t_.busy_; }
    ~Batch() {
        if (--t_.busy_ == 0) t_.Sweep();
    }
    // A copy would lower busy_ twice for one increase.
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    Tweens& t_;
};

namespace {
// Slots live in blocks of this size, and growth adds a block without moving existing ones.
// References to a Slot therefore survive callbacks that make tweens. Index 300 is block 1, place
// 44.
constexpr size_t kChunk = 256;
}

// Defined here because creating and destroying the blocks needs the complete Slot type.
Tweens::Pool::Pool() = default;
Tweens::Pool::~Pool() = default;
Tweens::Slot& Tweens::Pool::operator[](size_t index) {
    return chunks_[index / kChunk][index % kChunk];
}
const Tweens::Slot& Tweens::Pool::operator[](size_t index) const {
    return chunks_[index / kChunk][index % kChunk];
}
void Tweens::Pool::emplace_back() {
    if (size_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique<Slot[]>(kChunk));
    ++size_;
}

Tweens::Tweens(World& world) : world_(world) {}
Tweens::~Tweens() = default;

Tweens& Tweens::Of(World& world) {
    return world.system<Tweens>();
}

// Runs user code with exceptions logged and swallowed, so one failing callback neither stops the
// pass nor leaves busy_ raised. The raised count also keeps a Batch opened inside f from sweeping
// the slot whose function is running.
template <class F>
void Tweens::Call(const char* what, F&& f) {
    ++busy_;
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("tween ") + what + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("tween ") + what + " failed: unknown exception");
    }
    --busy_;
}

// ---- making tweens

Tweens::Slot& Tweens::Make(Kind kind, const Object* target, float duration, Tween& handle) {
    const uint32_t index = TakeFreeSlot(free_, slots_);
    Slot& s = slots_[index];
    // The slot may be a reused one, so the plain fields are all reset. The functions, children and
    // calls were emptied by Sweep, and the generation is kept from End.
    s.alive = true;
    s.paused = false;
    s.started = false;
    s.atEnd = false;
    s.kind = kind;
    // A sequence is linear by default so that its timeline runs at the pace of the game clock and
    // its children ease on their own.
    s.ease = kind == Kind::Sequence ? Ease::Linear : Ease::OutQuad;
    s.loopType = LoopType::Restart;
    s.loops = 1;
    // Negative, infinite and NaN durations become 0, which makes the tween reach its end on the
    // first step after its delay.
    s.duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    s.delay = 0.0f;
    s.elapsed = 0.0;
    s.madeInFrame = world_.clock().frameCount;
    s.target = target ? target->id() : ObjectId{};
    s.link = ObjectId{};
    s.parent = kNone;
    s.from = s.to = Vector3{};
    s.numberFrom = s.numberTo = 0.0;
    s.hasNumberFrom = false;
    s.lastStart = 0.0;
    s.timeline = -1.0;
    s.loop = 0;
    ++alive_;
    // Every new tween enters as a root; once a sequence adopts it, Animate skips the entry and
    // then removes it.
    order_.push_back({index, s.generation});
    handle = Tween(this, index, s.generation);
    return s;
}

Tween Tweens::Target(Kind kind, const Object& target, Vector3 to, float duration) {
    Tween t;
    Make(kind, &target, duration, t).to = to;
    return t;
}

Tween Tweens::Move(Transform& target, Vector3 to, float duration) {
    return Target(Kind::Position, target, to, duration);
}
Tween Tweens::MoveX(Transform& target, float to, float duration) {
    return Target(Kind::PositionX, target, {to, 0, 0}, duration);
}
Tween Tweens::MoveY(Transform& target, float to, float duration) {
    // Kinds with a single value carry it in x whatever their axis; ReadStart and Write follow the
    // same convention.
    return Target(Kind::PositionY, target, {to, 0, 0}, duration);
}
Tween Tweens::MoveZ(Transform& target, float to, float duration) {
    return Target(Kind::PositionZ, target, {to, 0, 0}, duration);
}
Tween Tweens::LocalMove(Transform& target, Vector3 to, float duration) {
    return Target(Kind::LocalPosition, target, to, duration);
}
Tween Tweens::Scale(Transform& target, Vector3 to, float duration) {
    return Target(Kind::LocalScale, target, to, duration);
}
Tween Tweens::Scale(Transform& target, float to, float duration) {
    return Scale(target, Vector3{to, to, to}, duration);
}
Tween Tweens::Rotate(Transform& target, Vector3 eulerTo, float duration) {
    return Target(Kind::Rotation, target, eulerTo, duration);
}
Tween Tweens::Anchor(RectTransform& target, Vector2 to, float duration) {
    return Target(Kind::Anchored, target, {to.x, to.y, 0.0f}, duration);
}
Tween Tweens::AnchorY(RectTransform& target, float to, float duration) {
    return Target(Kind::AnchoredY, target, {to, 0, 0}, duration);
}
Tween Tweens::Fade(Graphic& target, float alphaTo, float duration) {
    return Target(Kind::Alpha, target, {alphaTo, 0, 0}, duration);
}

// Both To overloads wrap their functions to work in double, so one getter and setter pair in Slot
// serves floats and ints. Without a getter the start value stays 0.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    Tween t;
    Slot& s = Make(Kind::Number, nullptr, duration, t);
    s.numberTo = to;
    if (getter) s.getter = [g = std::move(getter)] { return double(g()); };
    if (setter) s.setter = [f = std::move(setter)](double v) { f(float(v)); };
    return t;
}
Tween Tweens::To(std::function<int()> getter, std::function<void(int)> setter, int to, float duration) {
    Tween t;
    Slot& s = Make(Kind::Whole, nullptr, duration, t);
    s.numberTo = to;
    if (getter) s.getter = [g = std::move(getter)] { return double(g()); };
    if (setter) s.setter = [f = std::move(setter)](double v) { f(int(v)); };
    return t;
}
Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> setter) {
    Tween t = To(std::function<float()>{}, std::move(setter), to, duration);
    Slot& s = slots_[t.index_];
    s.numberFrom = from;
    // Tells ReadStart to keep numberFrom. The slot can be changed after To returns because a new
    // tween is not stepped in the frame that made it.
    s.hasNumberFrom = true;
    return t;
}
Tween Tweens::Value(int from, int to, float duration, std::function<void(int)> setter) {
    Tween t = To(std::function<int()>{}, std::move(setter), to, duration);
    Slot& s = slots_[t.index_];
    s.numberFrom = from;
    s.hasNumberFrom = true;
    return t;
}

engine::Sequence Tweens::Sequence() {
    Tween t;
    Make(Kind::Sequence, nullptr, 0.0f, t);
    return engine::Sequence(this, t.index_, t.generation_);
}

// ---- stepping

bool Tweens::Alive(uint32_t index, uint32_t generation) const {
    // Does no bounds check: index must come from a slot that was handed out. Find checks the range
    // for handles.
    const Slot& s = slots_[index];
    return s.alive && s.generation == generation;
}

void Tweens::Animate(float dt) {
    Batch batch(*this);
    const uint64_t frame = world_.clock().frameCount;
    // Tweens made during this pass were made in this frame and wait for the next.
    const size_t count = order_.size();
    // Goes by index and copies each entry because a callback that makes a tween appends to order_
    // and may reallocate it.
    for (size_t k = 0; k < count; ++k) {
        Entry e = order_[k];
        const Slot& s = slots_[e.index];
        if (!s.alive || s.generation != e.generation || s.parent != kNone || s.paused) continue;
        if (s.madeInFrame == frame) continue;
        Advance(e.index, dt);
    }
    // Removal waits until the loop is over so that positions do not shift under it. Paused tweens
    // keep their entry and their place.
    std::erase_if(order_, [this](Entry e) {
        const Slot& s = slots_[e.index];
        return !s.alive || s.generation != e.generation || s.parent != kNone;
    });
}

void Tweens::Advance(uint32_t index, float dt) {
    Slot& s = slots_[index];
    // Taken before Goto, whose callbacks may end the tween and so change the slot's generation.
    const uint32_t generation = s.generation;
    if (!Goto(index, s.elapsed + double(dt))) return;
    // Only roots are ended on reaching their end. A child stays alive there, because a looping
    // sequence may move it back and play it again.
    if (Alive(index, generation) && slots_[index].atEnd) End(index);
}

// Puts a tween at time (delay included) and writes its target. False when the tween ended on the way
// (its target died, or a callback killed it).
bool Tweens::Goto(uint32_t index, double time, bool forceEnd) {
    Slot& s = slots_[index];  // stable: slots never move
    const uint32_t generation = s.generation;
    // One dead target or link ends the whole outermost sequence, without OnUpdate or OnComplete.
    if ((s.target.index != 0 && !Object::Resolve(s.target)) ||
        (s.link.index != 0 && !Object::Resolve(s.link))) {
        EndRoot(index);
        return false;
    }
    const double total = s.total();
    bool finished = forceEnd || time >= total - kTimeEpsilon;
    if (time < 0.0) time = 0.0;
    int loop = 0;
    // The end of a loop is the default; only a step inside a loop replaces it.
    double position = 1.0;
    if (finished) {
        if (std::isinf(total)) {
            // Endless loops finish at the end of the loop they are in.
            if (s.duration > 0.0f) loop = std::max(0, int(std::floor((time - s.delay) / s.duration)));
            // With duration 2, no delay and 5 seconds elapsed, the loop is 2 and the tween jumps
            // to second 6.
            s.elapsed = s.delay + double(s.duration) * (loop + 1);
        } else {
            loop = std::max(0, s.loops - 1);
            s.elapsed = total;
        }
    } else {
        s.elapsed = time;
        double local = time - s.delay;
        if (local < 0.0) {
            // During the delay nothing is read or written, so the start value is whatever the
            // target holds when the delay ends.
            if (!s.started) return true;  // still waiting
            local = 0.0;                  // a sequence playing backward over it
        }
        // A duration of 0 keeps loop 0 at position 1 and avoids dividing by zero.
        if (s.duration > 0.0f) {
            // A step that lands on a loop boundary shows the end of the loop just finished.
            double q = local / s.duration;
            // With duration 0.5 and local 1.0, q is 2 and the step shows loop 1 at position 1.
            // Plain floor would give loop 2 at position 0, and the end value would never be
            // written. The tolerance is in seconds, hence the multiplication by the duration.
            double boundary = std::round(q);
            if (boundary >= 1.0 && std::fabs(q - boundary) * s.duration < kTimeEpsilon) {
                loop = int(boundary) - 1;
            } else {
                loop = int(std::floor(q));
                position = q - loop;
            }
        }
    }
    if (!s.started) {
        // Set before ReadStart, so that a getter that completes this same tween does not start a
        // second read.
        s.started = true;
        ReadStart(s);
        if (!Alive(index, generation)) return false;
    }
    const bool backward = s.loopType == LoopType::Yoyo && loop % 2 == 1;
    // The mirroring comes before the easing, so a backward loop retraces the same curve: position
    // 0.25 of loop 1 is eased as 0.75.
    const double p = backward ? 1.0 - position : position;
    if (s.kind == Kind::Sequence) {
        if (!MoveTimeline(index, loop, p)) return false;
    } else {
        Write(s, EaseValue(s.ease, float(p)));
        if (!Alive(index, generation)) return false;
    }
    if (s.onUpdate && !RunCallback(index, generation, &Slot::onUpdate, "OnUpdate")) return false;
    if (!finished) {
        // Leaving the end, as a child does when its sequence plays backward, lets OnComplete run
        // again on the next arrival.
        s.atEnd = false;
    } else if (!s.atEnd) {
        // Set before the callback: Finish checks it, so a Kill(true) inside OnComplete does not
        // complete the tween twice.
        s.atEnd = true;
        if (s.onComplete && !RunCallback(index, generation, &Slot::onComplete, "OnComplete")) return false;
    }
    return true;
}

// Runs a slot's callback from a local copy, so that the callback may replace it or end its tween;
// put back afterwards unless replaced. False when the tween ended meanwhile.
bool Tweens::RunCallback(uint32_t index, uint32_t generation, std::function<void()> Slot::*member,
                         const char* what) {
    std::function<void()> f = std::move(slots_[index].*member);
    // A moved-from function may still hold something; clearing it makes a non-empty member
    // afterwards mean that the callback set a new one.
    slots_[index].*member = nullptr;
    Call(what, f);
    if (!Alive(index, generation)) return false;
    std::function<void()>& slot = slots_[index].*member;
    if (!slot) slot = std::move(f);
    return true;
}

// Moves a sequence's timeline to position p (0 to 1) of loop, finishing the loops in between.
bool Tweens::MoveTimeline(uint32_t index, int loop, double p) {
    Slot& s = slots_[index];
    const double length = s.duration;
    // The clamp keeps easings that overshoot from driving the timeline outside 0 to length.
    const double to = Mathf::Clamp(EaseValue(s.ease, float(p)), 0.0f, 1.0f) * length;
    // Whole loops skipped by one long step only need their parity kept.
    if (loop - s.loop > 2) s.loop = loop - 2 + (loop - s.loop) % 2;
    // A jump from loop 0 to loop 7 leaves s.loop at 6, still even, so a single pass follows.
    // Callbacks in the skipped loops do not run.
    while (s.loop < loop) {
        const bool wasBackward = s.loopType == LoopType::Yoyo && s.loop % 2 == 1;
        // Plays the rest of the unfinished loop to the end it was heading for, so children reach
        // their final values and callbacks not yet passed run.
        if (!MoveChildren(index, s.timeline, wasBackward ? 0.0 : length)) return false;
        ++s.loop;
        if (s.loopType == LoopType::Restart) {
            // Rewinding through the children puts their start values back before the next loop;
            // just resetting the timeline would leave those that start later at their end values.
            if (!MoveChildren(index, s.timeline, 0.0)) return false;
            s.timeline = -1.0;  // callbacks at 0 run again
        }
    }
    return MoveChildren(index, s.timeline, to);
}

// Plays a sequence's children from one timeline position to another: forward in order of their
// start (callbacks run when passed), backward in reverse order (callbacks do not run).
bool Tweens::MoveChildren(uint32_t index, double from, double to) {
    const uint32_t generation = slots_[index].generation;
    // The count and order hold for the whole pass: a started sequence takes no more parts, and End
    // leaves the children in place until Sweep.
    const size_t n = slots_[index].children.size();
    if (to >= from) {
        for (size_t k = 0; k < n; ++k) {
            const Child c = slots_[index].children[k];
            if (c.callback >= 0) {
                // The range excludes from and includes to, so steps 0.4 to 0.5 and 0.5 to 0.6 run
                // a callback at 0.5 once. A timeline at -1 lets one at 0 run.
                if (from < c.start && c.start <= to) {
                    Call("sequence callback", slots_[index].calls[size_t(c.callback)]);
                    if (!Alive(index, generation)) return false;
                }
                continue;
            }
            // Skips children not yet reached, those already finished before this step, and those
            // ended on their own.
            if (to < c.start || from >= c.start + c.span || !Alive(c.index, c.generation)) continue;
            // Capped at the span so that a long step lands on the child's end: for a start of 1
            // and a span of 2, reaching 3.2 gives 2. The result is ignored because a child may end
            // alone; what matters is whether the sequence still lives.
            Goto(c.index, std::min(to - c.start, c.span));
            if (!Alive(index, generation)) return false;
        }
    } else {
        // Reverse order matters when several children move the same property: the earliest one is
        // rewound last, so its start value is the one that remains.
        for (size_t k = n; k-- > 0;) {
            const Child c = slots_[index].children[k];
            if (c.callback >= 0) continue;
            if (from <= c.start || to >= c.start + c.span || !Alive(c.index, c.generation)) continue;
            Goto(c.index, std::max(to - c.start, 0.0));
            if (!Alive(index, generation)) return false;
        }
    }
    slots_[index].timeline = to;
    return true;
}

void Tweens::ReadStart(Slot& s) {
    if (s.kind == Kind::Number || s.kind == Kind::Whole) {
        // A getter that throws is logged and the start value stays 0.
        if (!s.hasNumberFrom && s.getter) Call("getter", [&] { s.numberFrom = s.getter(); });
        return;
    }
    Object* target = Object::Resolve(s.target);
    if (!target) return;
    switch (s.kind) {
        case Kind::Position:
            // The casts rely on the factories, which pair each kind with its target type.
            s.from = static_cast<Transform*>(target)->position();
            break;
        case Kind::PositionX:
            s.from.x = static_cast<Transform*>(target)->position().x;
            break;
        case Kind::PositionY:
            s.from.x = static_cast<Transform*>(target)->position().y;
            break;
        case Kind::PositionZ:
            s.from.x = static_cast<Transform*>(target)->position().z;
            break;
        case Kind::LocalPosition:
            s.from = static_cast<Transform*>(target)->localPosition();
            break;
        case Kind::LocalScale:
            s.from = static_cast<Transform*>(target)->localScale();
            break;
        case Kind::Rotation:
            s.from = static_cast<Transform*>(target)->eulerAngles();
            break;
        case Kind::Anchored: {
            Vector2 p = static_cast<RectTransform*>(target)->anchoredPosition();
            s.from = {p.x, p.y, 0.0f};
            break;
        }
        case Kind::AnchoredY:
            s.from.x = static_cast<RectTransform*>(target)->anchoredPosition().y;
            break;
        case Kind::Alpha:
            s.from.x = static_cast<Graphic*>(target)->color.a;
            break;
        default:
            break;
    }
}

void Tweens::Write(Slot& s, float e) {
    if (s.kind == Kind::Number || s.kind == Kind::Whole) {
        if (!s.setter) return;
        // At e = 1 the exact target is used. Elsewhere e may lie outside 0 to 1 with the back
        // curves, so the value may pass either end.
        double v = e == 1.0f ? s.numberTo : s.numberFrom + (s.numberTo - s.numberFrom) * double(e);
        // The int setter truncates, so without rounding 2.9999 would arrive as 2. Halves go away
        // from zero: 1.5 becomes 2.
        if (s.kind == Kind::Whole) v = double(std::llround(v));
        Call("setter", [&] { s.setter(v); });
        return;
    }
    Object* target = Object::Resolve(s.target);
    if (!target) return;
    const Vector3 v{LerpExact(s.from.x, s.to.x, e), LerpExact(s.from.y, s.to.y, e),
                    LerpExact(s.from.z, s.to.z, e)};
    switch (s.kind) {
        case Kind::Position:
            static_cast<Transform*>(target)->setPosition(v);
            break;
        case Kind::PositionX:
        case Kind::PositionY:
        case Kind::PositionZ: {
            auto* transform = static_cast<Transform*>(target);
            Vector3 p = transform->position();
            // The other two axes are read afresh at each step, so MoveX and MoveY can run on one
            // transform together.
            p[int(s.kind) - int(Kind::PositionX)] = v.x;
            transform->setPosition(p);
            break;
        }
        case Kind::LocalPosition:
            static_cast<Transform*>(target)->setLocalPosition(v);
            break;
        case Kind::LocalScale:
            static_cast<Transform*>(target)->setLocalScale(v);
            break;
        case Kind::Rotation: {
            // At e = 1 the requested angles are written as given. Otherwise each axis adds its
            // DeltaAngle, scaled by e, to the start angle.
            Vector3 angles = s.to;
            if (e != 1.0f)
                for (int i = 0; i < 3; ++i) angles[i] = s.from[i] + Mathf::DeltaAngle(s.from[i], s.to[i]) * e;
            static_cast<Transform*>(target)->setRotation(Quaternion::Euler(angles));
            break;
        }
        case Kind::Anchored:
            static_cast<RectTransform*>(target)->setAnchoredPosition({v.x, v.y});
            break;
        case Kind::AnchoredY: {
            auto* rect = static_cast<RectTransform*>(target);
            rect->setAnchoredPosition({rect->anchoredPosition().x, v.x});
            break;
        }
        case Kind::Alpha:
            static_cast<Graphic*>(target)->color.a = v.x;
            break;
        default:
            break;
    }
}

// ---- ending

void Tweens::Finish(uint32_t index, bool complete) {
    Batch batch(*this);
    const uint32_t generation = slots_[index].generation;
    // A tween already at its end is not stepped again, which would repeat its OnUpdate. The
    // elapsed time passed in only decides the loop in which an endless tween stops.
    if (complete && !slots_[index].atEnd) Goto(index, slots_[index].elapsed, true);
    if (Alive(index, generation)) End(index);
}

// Ends a tween silently, with the tweens of a sequence.
void Tweens::End(uint32_t index) {
    Slot& s = slots_[index];
    // Ending twice would put the slot in garbage_ twice, and later hand it to two tweens.
    if (!s.alive) return;
    s.alive = false;
    ++s.generation;
    --alive_;
    garbage_.push_back(index);
    // Recurses through nested sequences. Callbacks own no slot, and children that ended earlier
    // fail the generation check.
    for (const Child& c : s.children)
        if (c.callback < 0 && Alive(c.index, c.generation)) End(c.index);
}

// Ends the outermost sequence holding a tween (the tween itself when it stands alone).
void Tweens::EndRoot(uint32_t index) {
    while (slots_[index].parent != kNone) index = slots_[index].parent;
    End(index);
}

void Tweens::Sweep() {
    for (uint32_t index : garbage_) {
        Slot& s = slots_[index];
        s.getter = nullptr;
        s.setter = nullptr;
        s.onUpdate = nullptr;
        s.onComplete = nullptr;
        s.children.clear();
        s.calls.clear();
        // Only now can Make take the slot again, with no operation left that holds a reference to
        // it.
        free_.push_back(index);
    }
    garbage_.clear();
}

int Tweens::Kill(const Object& target, bool complete) {
    if (!target.hasId()) return 0;  // a tween binds to its target's id, so none is bound to it
    Batch batch(*this);
    // The tweens bound to target now; those that completion callbacks start are left running.
    const ObjectId id = target.id();
    // Collected first from all slots, since order_ loses the children of sequences. Tweens bound
    // only through SetLink do not match.
    std::vector<Entry> matches;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].alive && slots_[i].target == id) matches.push_back({uint32_t(i), slots_[i].generation});
    int ended = 0;
    for (Entry e : matches) {
        // Completing an earlier match may have ended this one, for instance when it was a child of
        // the same sequence.
        if (!Alive(e.index, e.generation)) continue;
        Finish(e.index, complete);
        ++ended;
    }
    return ended;
}

void Tweens::KillAll(bool complete) {
    Batch batch(*this);
    const size_t count = order_.size();
    for (size_t k = 0; k < count; ++k) {
        Entry e = order_[k];
        // Children are left to their root, whose End takes them along. Tweens made by completion
        // callbacks lie beyond count and keep running.
        if (Alive(e.index, e.generation) && slots_[e.index].parent == kNone) Finish(e.index, complete);
    }
}

bool Tweens::BoundTo(const Slot& s, const Scene& scene) const {
    // Ids that no longer resolve give a null object, which fails both casts and counts as not
    // bound.
    for (ObjectId id : {s.target, s.link}) {
        Object* o = Object::Resolve(id);
        if (auto* c = dynamic_cast<Component*>(o); c && &c->scene() == &scene) return true;
        if (auto* go = dynamic_cast<GameObject*>(o); go && &go->scene() == &scene) return true;
    }
    return false;
}

void Tweens::OnSceneUnloading(Scene& scene) {
    Batch batch(*this);
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (!s.alive) continue;
        // A sequence has no target of its own, so without SetLink it counts as unbound and ends
        // when any scene unloads, whatever its children are bound to.
        const bool unbound = s.parent == kNone && s.target.index == 0 && s.link.index == 0;
        // A child bound to the scene takes its whole sequence down, with no completion callbacks.
        if (unbound || BoundTo(s, scene)) EndRoot(uint32_t(i));
    }
}

// ---- sequences

void Tweens::AddToSequence(const Tween& sequence, const Tween& tween, Placement placement, float at) {
    Slot* seq = Find(sequence);
    Slot* child = Find(tween);
    if (!seq || !child) return;
    const char* refusal = nullptr;
    // Refusing a sequence that has a parent also rules out cycles and keeps the span recorded by
    // the outer one correct. The elapsed check catches a tween that is still in its delay but
    // already counting.
    if (seq->kind != Kind::Sequence)
        refusal = "not a sequence";
    else if (seq->started || seq->parent != kNone)
        refusal = "the sequence has started or is inside another";
    else if (child == seq)
        refusal = "a sequence cannot hold itself";
    else if (child->started || child->elapsed > 0.0 || child->parent != kNone)
        refusal = "the tween has started or is in a sequence";
    if (refusal) {
        Log::Warning(std::string("tween not added to sequence: ") + refusal);
        return;
    }
    if (child->loops < 0) {
        Log::Warning("a tween with endless loops plays once inside a sequence");
        // An endless total() would give the child an infinite span and the sequence an infinite
        // duration.
        child->loops = 1;
    }
    // After a 2 second Append at 0, Join starts at 0 and another Append at 2. Insert turns
    // negative and NaN times into 0.
    double start = placement == Placement::Append ? seq->duration
                   : placement == Placement::Join ? seq->lastStart
                                                  : std::max(0.0, double(at));
    Child c;
    c.index = tween.index_;
    c.generation = tween.generation_;
    c.start = start;
    c.span = child->total();
    child->parent = sequence.index_;
    seq->lastStart = start;
    // A part that ends before the current end leaves the length alone.
    seq->duration = float(std::max(double(seq->duration), start + c.span));
    InsertChild(*seq, c);
}

// Keeps the timeline sorted by start time; parts starting together play in the order they were added.
void Tweens::InsertChild(Slot& sequence, const Child& child) {
    // Lands after equal starts: with 0, 1, 1, 2 in place, another 1 goes to index 3. MoveChildren
    // depends on this order.
    auto at = std::upper_bound(sequence.children.begin(), sequence.children.end(), child.start,
                               [](double start, const Child& c) { return start < c.start; });
    sequence.children.insert(at, child);
}

void Tweens::AddInterval(const Tween& sequence, float seconds) {
    Slot* seq = Find(sequence);
    // Written as a negation so that NaN is refused along with zero and negative lengths.
    if (!seq || seq->kind != Kind::Sequence || seq->started || !(seconds > 0.0f)) return;
    // lastStart is untouched, so a Join after an interval still starts with the last tween, not
    // after the gap.
    seq->duration += seconds;
}

void Tweens::AddCallback(const Tween& sequence, std::function<void()> callback) {
    Slot* seq = Find(sequence);
    if (!seq || seq->kind != Kind::Sequence || seq->started || !callback) return;
    Child c;
    // Fixed at the present end: a longer tween joined later does not push it back. A tween
    // appended next has the same start and plays after the callback.
    c.start = seq->duration;
    c.callback = int(seq->calls.size());
    seq->calls.push_back(std::move(callback));
    InsertChild(*seq, c);
}

// ---- handles

Tweens::Slot* Tweens::Find(const Tween& t) {
    // The owner check comes first because an index means nothing in another World's pool.
    if (t.owner_ != this || t.index_ >= slots_.size()) return nullptr;
    Slot& s = slots_[t.index_];
    return s.alive && s.generation == t.generation_ ? &s : nullptr;
}

const Tweens::Slot* Tweens::Find(const Tween& t) const {
    return const_cast<Tweens*>(this)->Find(t);
}

void Tweens::KillHandle(const Tween& t, bool complete) {
    // Killing a child ends it alone; its sequence plays on with the child's stretch left empty.
    if (Find(t)) Finish(t.index_, complete);
}

bool Tween::IsActive() const {
    return owner_ && owner_->Find(*this);
}

bool Tween::IsPlaying() const {
    const Tweens::Slot* s = owner_ ? owner_->Find(*this) : nullptr;
    return s && !s->paused;
}

void Tween::Kill(bool complete) {
    if (owner_) owner_->KillHandle(*this, complete);
}

void Tween::Pause() {
    if (Tweens::Slot* s = owner_ ? owner_->Find(*this) : nullptr) s->paused = true;
}

void Tween::Play() {
    if (Tweens::Slot* s = owner_ ? owner_->Find(*this) : nullptr) s->paused = false;
}

Tween& Tween::SetEase(Ease ease) {
    // The progress is kept, so a change midway makes the value jump to the new curve on the next
    // step.
    if (Tweens::Slot* s = owner_ ? owner_->Find(*this) : nullptr) s->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    Tweens::Slot* s = owner_ ? owner_->Find(*this) : nullptr;
    if (!s) return *this;
    if (s->parent != kNone) {
        Log::Warning("loops of a tween inside a sequence cannot change");
        return *this;
    }
    // Any negative count becomes -1 and 0 becomes 1.
    s->loops = count < 0 ? -1 : std::max(count, 1);
    s->loopType = type;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    Tweens::Slot* s = owner_ ? owner_->Find(*this) : nullptr;
    if (!s) return *this;
    if (s->parent != kNone) {
        Log::Warning("the delay of a tween inside a sequence cannot change");
        return *this;
    }
    s->delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    return *this;
}

Tween& Tween::SetLink(const Object& owner) {
    // There is one link per tween, so a later call replaces the earlier owner.
    if (Tweens::Slot* s = owner_ ? owner_->Find(*this) : nullptr) s->link = owner.id();
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (Tweens::Slot* s = owner_ ? owner_->Find(*this) : nullptr) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (Tweens::Slot* s = owner_ ? owner_->Find(*this) : nullptr) s->onComplete = std::move(callback);
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    // Passing a Sequence as tween slices it to the base handle, which loses nothing since Sequence
    // adds no fields. A stale handle is caught by Find.
    if (owner_) owner_->AddToSequence(*this, tween, Tweens::Placement::Append, 0.0f);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (owner_) owner_->AddToSequence(*this, tween, Tweens::Placement::Join, 0.0f);
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    if (owner_) owner_->AddToSequence(*this, tween, Tweens::Placement::Insert, seconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (owner_) owner_->AddInterval(*this, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (owner_) owner_->AddCallback(*this, std::move(callback));
    return *this;
}

}  // namespace engine
