/*
 * Checks how tweens end and what may still happen afterwards: by completing, by a kill through a
 * handle or a target, by the death of a target or linked owner, or by a scene unload. The tests
 * move time by hand with Frame and Frames and let completion callbacks write names into log, so an
 * ending that has to be silent shows as a missing name. Handles are kept past the end of their
 * tweens to see that they go inert, and activeCount and slotCount show whether the pool lets go of
 * ended tweens and reuses their places.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "tests/tween/TweenFixture.h"

using namespace engine;
using engine::testing::TweenFixture;

namespace {

class TweenLifetimeTest : public TweenFixture {};

// Stops every tween of its transform when destroyed, as the field's crops do.
struct KillsOnDestroy : Component {
    ENGINE_COMPONENT_TYPE(KillsOnDestroy, Component);
    // The transform can still be used as a key here, so the kill finds its tweens. They end where
    // they are, without completion.
    void OnDestroy() override { Tweens::Of(world()).Kill(transform()); }
};

}  // namespace

TEST_F(TweenLifetimeTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
    Transform& a = MakeObject("a");
    Transform& b = MakeObject("b");
    // With linear easing half the time is half the way: 0.25 s of 0.5 s puts x at 0.5.
    Tween stop = tweens.MoveX(a, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete(Note("a"));
    Tween finish = tweens.MoveX(b, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete(Note("b"));
    Frame(0.25f);
    stop.Kill();
    finish.Kill(true);
    EXPECT_FLOAT_EQ(a.position().x, 0.5f);
    // Compared exactly, since a completing kill sets the end value itself and also runs
    // OnComplete, which is why log holds "b" alone.
    EXPECT_EQ(b.position().x, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(stop.IsActive());
    EXPECT_FALSE(finish.IsActive());
    finish.Kill(true);  // ended handles do nothing
    Frame(0.25f);
    EXPECT_FLOAT_EQ(a.position().x, 0.5f);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenLifetimeTest, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    Transform& t = MakeObject("t");
    Tween old = tweens.MoveX(t, 1.0f, 0.1f);
    Frame(0.1f);  // completes; its slot is free
    ASSERT_FALSE(old.IsActive());
    Tween fresh = tweens.MoveX(t, 5.0f, 0.5f);
    // Each of these calls would show if it reached the new tween: it would be gone, paused or
    // looping without end.
    old.Kill();
    old.Pause();
    old.SetLoops(-1).OnComplete([] { FAIL() << "set through a stale handle"; });
    EXPECT_TRUE(fresh.IsPlaying());
    Frame(0.5f);
    // The first frame finishes the tween. The second is there for a loop count set by mistake,
    // which would keep it active.
    Frame(0.5f);
    EXPECT_EQ(t.position().x, 5.0f);
    EXPECT_FALSE(fresh.IsActive());
}

TEST_F(TweenLifetimeTest, KillByTargetEndsOnlyThatTargetsTweensAndSequencesPlayOn) {
    Transform& crop = MakeObject("crop");
    Transform& other = MakeObject("other");
    tweens.Rotate(crop, {20, -90, 0}, 0.5f).OnComplete(Note("tilt"));
    tweens.Scale(crop, 2.0f, 0.5f).OnComplete(Note("scale"));
    tweens.MoveX(other, 1.0f, 0.5f).OnComplete(Note("other"));
    auto seq = tweens.Sequence();
    seq.Append(tweens.MoveY(crop, 1.0f, 0.5f).OnComplete(Note("in sequence")))
        .Join(tweens.MoveY(other, 1.0f, 0.5f))
        .OnComplete(Note("sequence"));
    Frame(0.1f);
    // Three are the tilt, the scale and the move inside the sequence. The sequence itself is not
    // ended: it runs its full time and completes, though the killed part never reports.
    EXPECT_EQ(tweens.Kill(crop), 3);
    EXPECT_EQ(tweens.Kill(crop), 0);
    // With the frame before the kill this makes 0.6 s, past the end of the 0.5 s tweens.
    Frames(5, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"other", "sequence"}));
    EXPECT_EQ(other.position(), (Vector3{1, 1, 0}));
    EXPECT_LT(crop.position().y, 1.0f);
}

TEST_F(TweenLifetimeTest, DestroyedTargetEndsItsTweenSilently) {
    Transform& doomed = MakeObject("doomed");
    int updates = 0;
    Tween tween = tweens.MoveX(doomed, 1.0f, 0.5f).OnUpdate([&] { ++updates; }).OnComplete(Note("completed"));
    Frame(0.1f);
    world.Destroy(doomed.gameObject());
    Frame(0.1f);  // destroyed at the end of this frame
    // Destroy takes effect at the end of the frame, so the tween may still update once in it. The
    // count is therefore taken after that frame.
    const int updatesBefore = updates;
    Frames(10, 0.1f);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenLifetimeTest, SequenceEndsSilentlyWhenATargetInsideDies) {
    // A pooled price text: its rectangle rises while its label fades; the pool goes with the scene.
    RectTransform& rect = MakeRect("price");
    Text& label = MakeText("label");
    auto seq = tweens.Sequence();
    seq.Append(tweens.AnchorY(rect, 100.0f, 1.0f))
        .Join(tweens.Fade(label, 0.25f, 1.0f).OnComplete(Note("fade")))
        .OnComplete(Note("reset"));
    Frame(0.1f);
    // Unlike a kill by target, after which a sequence plays on, the death of a target ends the
    // whole sequence, including parts that act on living objects.
    world.Destroy(rect.gameObject());
    // Two seconds, in which a fade left running would have reached 0.25, so an alpha still above
    // that shows that it stopped.
    Frames(20, 0.1f);
    EXPECT_TRUE(log.empty()) << "no completion may reach the dead effect";
    EXPECT_FALSE(seq.IsActive());
    EXPECT_LT(label.color.a, 1.0f);
    EXPECT_GT(label.color.a, 0.25f) << "the surviving part stopped with the sequence";
}

TEST_F(TweenLifetimeTest, TweensKeepRunningOnInactiveObjects) {
    // A crop tilts and is deactivated when the tilt completes.
    Transform& crop = MakeObject("crop");
    tweens.Rotate(crop, {15, -90, 0}, 0.5f).OnComplete([&] { crop.gameObject().SetActive(false); });
    Transform& hidden = MakeObject("hidden");
    // Inactive before its tween is even made, while the crop goes inactive at the end of its own.
    // Neither stops a tween; only destruction does.
    hidden.gameObject().SetActive(false);
    tweens.Scale(hidden, 3.0f, 0.5f).OnComplete(Note("hidden scaled"));
    Frames(5, 0.1f);
    EXPECT_FALSE(crop.gameObject().activeSelf());
    EXPECT_EQ(hidden.localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(log, (std::vector<std::string>{"hidden scaled"}));
}

TEST_F(TweenLifetimeTest, KillingInOnDestroyStopsWithoutCompletion) {
    Transform& crop = MakeObject("crop");
    crop.gameObject().AddComponent<KillsOnDestroy>();
    tweens.Rotate(crop, {15, -90, 0}, 0.5f).OnComplete(Note("completed"));
    Frame(0.1f);
    world.UnloadAll();
    // Checked before another frame runs, so the tweens have to end during the unload itself.
    EXPECT_EQ(tweens.activeCount(), 0u);
    Frames(10, 0.1f);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenLifetimeTest, SceneUnloadEndsUnboundAndSceneBoundTweens) {
    // Number tweens are bound to no object; their setters may point into the scene.
    Transform& label = MakeObject("label");
    int unbound = 0;
    int linked = 0;
    // The setters write to locals that outlive the scene, so a call after the unload shows as a
    // changed number.
    tweens.Value(0, 100, 1.0f, [&](int v) { unbound = v; });
    tweens.Value(0, 100, 1.0f, [&](int v) { linked = v; }).SetLink(label);
    Frame(0.1f);
    const int unboundBefore = unbound;
    const int linkedBefore = linked;
    // Makes sure the tween was really running; otherwise an unchanged number after the unload
    // would prove nothing.
    ASSERT_GT(unboundBefore, 0);
    world.UnloadAll();
    EXPECT_EQ(tweens.activeCount(), 0u);
    Frames(10, 0.1f);
    EXPECT_EQ(unbound, unboundBefore);
    EXPECT_EQ(linked, linkedBefore);
}

TEST_F(TweenLifetimeTest, LinkedNumberTweenEndsWithItsOwner) {
    Transform& owner = MakeObject("owner");
    int calls = 0;
    // A number tween has no target of its own, and SetLink is what ties its life to the owner.
    tweens.Value(0.0f, 1.0f, 1.0f, [&](float) { ++calls; }).SetLink(owner).OnComplete(Note("completed"));
    Frame(0.1f);
    world.Destroy(owner.gameObject());
    Frame(0.1f);
    const int before = calls;
    Frames(10, 0.1f);
    EXPECT_EQ(calls, before);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenLifetimeTest, CompletionCanStartTheNextTweenWhichStartsNextFrame) {
    // A crop that is only bent tilts over 0.5 s, then turns back over 0.5 s.
    Transform& crop = MakeObject("crop");
    crop.setEulerAngles({0, -90, 0});
    double backAt = -1.0;
    tweens.Rotate(crop, {20, -90, 0}, 0.5f).OnComplete([&] {
        tweens.Rotate(crop, {0, -90, 0}, 0.5f).OnComplete([&] { backAt = world.clock().time; });
    });
    // The first turn ends in frame 5 and the second takes its first step in frame 6, so it ends in
    // frame 10, at 1.0 s. Had it also used up frame 5, it would have ended in frame 9, at 0.9 s.
    Frames(9, 0.1f);
    EXPECT_LT(backAt, 0.0);
    Frame(0.1f);
    EXPECT_NEAR(backAt, 1.0, 1e-6);
    EXPECT_LT(Quaternion::Angle(crop.rotation(), Quaternion::Euler(0, -90, 0)), 1e-3f);
}

TEST_F(TweenLifetimeTest, CallbacksMayKillTweensTheirOwnIncluded) {
    Transform& a = MakeObject("a");
    Transform& b = MakeObject("b");
    int aUpdates = 0;
    // Both handles are declared first because the callback captures them by reference. It reads
    // them when it runs, after they have been assigned.
    Tween self;
    Tween later;
    self = tweens.MoveX(a, 1.0f, 0.5f).OnUpdate([&] {
        ++aUpdates;
        self.Kill();   // its own
        later.Kill();  // one further down this frame's list
    });
    later = tweens.MoveX(b, 1.0f, 0.5f).OnComplete(Note("b"));
    // Lasts one frame and completes in the same frame in which self was killed, so its completing
    // kill meets a handle that has already ended.
    tweens.MoveX(a, 2.0f, 0.1f).OnComplete([&] { self.Kill(true); });  // already dead: nothing
    const float bBefore = b.position().x;
    Frames(5, 0.1f);
    EXPECT_EQ(aUpdates, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(b.position().x, bBefore) << "killed before its turn came";
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenLifetimeTest, CallbackThatGrowsThePoolKeepsRunningSafely) {
    // The callback's own state must survive the pool growing under it.
    Transform& t = MakeObject("t");
    std::vector<Transform*> crops;
    for (int i = 0; i < 50; ++i) crops.push_back(&MakeObject("crop"));
    // Captured by value, so the text belongs to the callback. Reading it after the pool has grown
    // fails if the callback was moved or freed while running.
    std::string tag = "a tag long enough to live outside the small-object buffer";
    std::string seen;
    tweens.MoveX(t, 1.0f, 0.1f).OnComplete([&, tag] {
        for (int round = 0; round < 40; ++round)
            for (Transform* c : crops) tweens.Rotate(*c, {0, float(round), 0}, 0.5f);
        seen = tag;
    });
    Frame(0.1f);
    EXPECT_EQ(seen, tag);
    // 40 rounds over 50 crops make 2000 tweens, and the one whose callback made them no longer
    // counts.
    EXPECT_EQ(tweens.activeCount(), 2000u);
    Frames(6, 0.1f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenLifetimeTest, ThrowingCallbackIsLoggedAndTheTweenCarriesOn) {
    std::vector<std::string> errors;
    Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) errors.emplace_back(line);
    });
    Transform& t = MakeObject("t");
    tweens.MoveX(t, 1.0f, 0.2f)
        .OnUpdate([] { throw std::runtime_error("boom"); })
        .OnComplete(Note("completed"));
    Frames(2, 0.1f);
    // Put back before the checks: the sink refers to the local errors, and a failed ASSERT would
    // leave the test with it still installed.
    Log::SetSink(previous);
    EXPECT_EQ(t.position().x, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"completed"}));
    // One error for each of the two frames, the completing one included. The throw neither ends
    // the tween nor holds back its completion.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(TweenLifetimeTest, SteadyStateReusesSlots) {
    // A field of crops tilting again and again: the pool stops growing.
    std::vector<Transform*> crops;
    for (int i = 0; i < 200; ++i) crops.push_back(&MakeObject("crop"));
    auto tiltAll = [&] {
        for (Transform* c : crops) tweens.Rotate(*c, {10, -90, 0}, 0.2f);
    };
    tiltAll();
    // Two frames of 0.1 s finish the 0.2 s tilts, so each round starts with every slot free.
    Frames(2, 0.1f);
    tiltAll();
    Frames(2, 0.1f);
    EXPECT_EQ(tweens.activeCount(), 0u);
    tiltAll();
    EXPECT_EQ(tweens.activeCount(), 200u);
    // Three rounds make 600 tweens, but no more than 200 are active at a time, so 200 slots are
    // enough.
    EXPECT_EQ(tweens.slotCount(), 200u);
}
