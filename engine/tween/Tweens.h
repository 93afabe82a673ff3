#pragma once
// The tweens of a World: values that move from where they are to a target over a duration of game
// time along an easing curve. One instance per World (a WorldSystem); in a component:
//     engine::Tweens& tweens = engine::Tweens::Of(world());
//     tweens.Rotate(item, euler, 0.5f).OnComplete([this] { ... });
//
// Timing. Tweens advance once per frame, after the timed routines and before LateUpdate, by the
// frame's game delta time. A tween starts with the frame after the one it was made in, so one made at
// game time t ends in the frame whose game time is t + delay + duration * loops, like a routine's
// WaitForSeconds. It plays on creation and reads its start value from its target on its first step.
// Tweens step in the order they were made, so of two tweens writing the same value the newer wins.
//
// Lifetime. A tween bound to a target (a Transform, RectTransform or Graphic) ends silently, with no
// completion callback, on its first step after the target is destroyed; it keeps running while the
// target's object is inactive. Unloading a scene ends silently the tweens bound to its objects and
// every tween bound to no object (number tweens and sequences without SetLink), whose callbacks may
// reach into the scene.
//
// Callbacks (OnUpdate, OnComplete, sequence callbacks, number setters) may start and kill tweens,
// their own included. An exception thrown by a callback is logged and ends only that callback.
//
// Cost: tweens live in one pool of slots reused through a free list; steady-state frames allocate
// nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/scene/WorldSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Graphic;
class RectTransform;
class Transform;
class World;

class Tweens : public WorldSystem {
public:
    explicit Tweens(World& world);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The tweens of world.
    static Tweens& Of(World& world);

    // Transform tweens; positions and rotations in world space unless named local.
    Tween Move(Transform& target, Vector3 to, float duration);
    Tween MoveX(Transform& target, float to, float duration);
    Tween MoveY(Transform& target, float to, float duration);
    Tween MoveZ(Transform& target, float to, float duration);
    Tween LocalMove(Transform& target, Vector3 to, float duration);
    Tween Scale(Transform& target, Vector3 to, float duration);  // local scale
    Tween Scale(Transform& target, float to, float duration);    // uniform local scale
    // World rotation to Euler angles (degrees), the shortest way: each axis moves by its difference
    // wrapped into (-180, 180].
    Tween Rotate(Transform& target, Vector3 eulerTo, float duration);

    // UI tweens.
    Tween Anchor(RectTransform& target, Vector2 to, float duration);  // anchoredPosition
    Tween AnchorY(RectTransform& target, float to, float duration);   // anchoredPosition.y
    Tween Fade(Graphic& target, float alphaTo, float duration);       // color.a

    // Plain numbers through a getter (read on the first step) and a setter (called at every step).
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    // Whole numbers: the setter gets the interpolated value rounded to the nearest whole number
    // (halves away from zero); the last step gives exactly to.
    Tween To(std::function<int()> getter, std::function<void(int)> setter, int to, float duration);
    // From a given value instead of a getter.
    Tween Value(float from, float to, float duration, std::function<void(float)> setter);
    Tween Value(int from, int to, float duration, std::function<void(int)> setter);

    // An empty sequence, playing (see Sequence.h).
    engine::Sequence Sequence();

    // Ends every tween bound to target, the object given to the factory (a Transform or Graphic, not
    // its GameObject); tweens inside sequences included, the sequences play on.
    // With complete, each first jumps to its end and runs its callbacks. Returns how many ended.
    int Kill(const Object& target, bool complete = false);
    // Ends every tween.
    void KillAll(bool complete = false);
    // Tweens and sequences alive, those inside sequences included.
    size_t activeCount() const { return alive_; }
    // Slots in the pool, alive or free for reuse.
    size_t slotCount() const { return slots_.size(); }

    void Animate(float dt) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    friend class Tween;
    friend class engine::Sequence;

    enum class Kind : uint8_t;
    enum class Placement : uint8_t { Append, Join, Insert };
    struct Slot;
    struct Child;
    struct Entry {
        uint32_t index;
        uint32_t generation;
    };
    class Batch;
    // Slots in fixed chunks that never move: a running callback's slot stays put when the pool grows.
    class Pool {
    public:
        Pool();
        ~Pool();
        Slot& operator[](size_t index);
        const Slot& operator[](size_t index) const;
        size_t size() const { return size_; }
        void emplace_back();

    private:
        std::vector<std::unique_ptr<Slot[]>> chunks_;
        size_t size_ = 0;
    };

    // Handle operations.
    Slot* Find(const Tween& t);
    const Slot* Find(const Tween& t) const;
    void KillHandle(const Tween& t, bool complete);
    void AddToSequence(const Tween& sequence, const Tween& tween, Placement placement, float at);
    void AddInterval(const Tween& sequence, float seconds);
    void AddCallback(const Tween& sequence, std::function<void()> callback);
    static void InsertChild(Slot& sequence, const Child& child);

    Slot& Make(Kind kind, const Object* target, float duration, Tween& handle);
    // A tween of one of target's properties toward `to` (single values in to.x).
    Tween Target(Kind kind, const Object& target, Vector3 to, float duration);
    bool Alive(uint32_t index, uint32_t generation) const;
    void Advance(uint32_t index, float dt);
    bool Goto(uint32_t index, double time, bool forceEnd = false);
    bool MoveTimeline(uint32_t index, int loop, double position);
    bool MoveChildren(uint32_t index, double from, double to);
    bool RunCallback(uint32_t index, uint32_t generation, std::function<void()> Slot::*member,
                     const char* what);
    void ReadStart(Slot& s);
    void Write(Slot& s, float eased);
    void Finish(uint32_t index, bool complete);
    void End(uint32_t index);
    void EndRoot(uint32_t index);
    void Sweep();
    bool BoundTo(const Slot& s, const Scene& scene) const;
    template <class F>
    void Call(const char* what, F&& f);

    World& world_;
    Pool slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> garbage_;  // ended slots to free once no callback is running
    std::vector<Entry> order_;       // top-level tweens in the order they were made
    size_t alive_ = 0;
    int busy_ = 0;
};

}  // namespace engine
