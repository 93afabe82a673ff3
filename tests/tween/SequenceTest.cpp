/*
 * Covers the timeline of a sequence: where Append, Join, Insert, intervals and callbacks place
 * their parts, and how looping, a long step or Kill plays them. Each test builds a sequence, runs
 * frames, and compares the order of the completion notes, in some tests with the frame number
 * attached. A sequence has to be filled before its first step, and only with tweens that have not
 * started; one test shows what happens otherwise.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "tests/tween/TweenFixture.h"

using namespace engine;
using engine::testing::TweenFixture;

namespace {

class TweenSequenceTest : public TweenFixture {
protected:
    // The log entry for tag in the current frame.
    std::function<void()> NoteFrame(std::string tag) {
        // The frame number is read when the callback runs, not when it is made, so an entry such
        // as "rise@4" means the fourth Tick of the test.
        return [this, tag = std::move(tag)] {
            log.push_back(tag + "@" + std::to_string(world.clock().frameCount));
        };
    }
};

}  // namespace

TEST_F(TweenSequenceTest, AppendRunsAfterJoinRunsAlongAndCompletionsComeInTimelineOrder) {
    RectTransform& rect = MakeRect("price", {0, 0});
    Text& text = MakeText();
    auto seq = tweens.Sequence();
    seq.Append(tweens.AnchorY(rect, 100.0f, 0.5f).SetEase(Ease::Linear).OnComplete(NoteFrame("rise")))
        .Join(tweens.Fade(text, 0.25f, 0.25f).SetEase(Ease::Linear).OnComplete(NoteFrame("fade")))
        .Append(tweens.AnchorY(rect, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete(NoteFrame("fall")))
        .OnComplete(NoteFrame("sequence"));
    // 0.125 is exact in binary, so 0.25, 0.5 and 1.0 s fall precisely on frames 2, 4 and 8 and the
    // frame numbers in the log can be compared exactly.
    const float dt = 0.125f;
    Frame(dt);
    // A quarter of the rise, 100 * 0.25. The fade is twice as short and already halfway: 1 - 0.75
    // * 0.5 = 0.625.
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 25.0f);
    EXPECT_FLOAT_EQ(text.color.a, 0.625f) << "the joined fade runs at the same time";
    Frames(3, dt);
    EXPECT_EQ(rect.anchoredPosition().y, 100.0f);
    Frames(2, dt);
    // Frame 6 is 0.75 s, halfway down from 100. A start read when the tween was made would have
    // been 0, and the fall would not move at all.
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 50.0f) << "the appended tween read its start at 0.5 s";
    EXPECT_TRUE(seq.IsActive());
    Frames(2, dt);
    EXPECT_EQ(rect.anchoredPosition().y, 0.0f);
    EXPECT_EQ(text.color.a, 0.25f);
    EXPECT_FALSE(seq.IsActive());
    const std::vector<std::string> expected{"fade@2", "rise@4", "fall@8", "sequence@8"};
    EXPECT_EQ(log, expected);
}

TEST_F(TweenSequenceTest, OneLongStepPlaysEveryPartInOrder) {
    Transform& t = MakeObject("mover");
    auto seq = tweens.Sequence();
    seq.Append(tweens.MoveX(t, 1.0f, 0.1f).OnComplete(Note("a")))
        .AppendCallback(Note("callback"))
        .Append(tweens.MoveX(t, 2.0f, 0.1f).OnComplete(Note("b")))
        .OnComplete(Note("sequence"));
    // Longer than the whole 0.2 s timeline. Both moves write the same x, so playing the parts out
    // of order could leave it at 1.
    Frame(0.3f);
    EXPECT_EQ(t.position().x, 2.0f);
    const std::vector<std::string> expected{"a", "callback", "b", "sequence"};
    EXPECT_EQ(log, expected);
}

TEST_F(TweenSequenceTest, IntervalsInsertsAndCallbacksTakeTheirPlaceOnTheTimeline) {
    Transform& a = MakeObject("a");
    Transform& b = MakeObject("b");
    auto seq = tweens.Sequence();
    // The timeline: interval 0 to 0.25, callback at 0.25, a from 0.25 to 0.5. b is inserted at
    // 0.125 and ends at 0.25. The Join goes with the part added last, the inserted one, so b.y
    // runs from 0.125 to 0.625, outlasts a, and sets the end of the sequence at frame 5.
    seq.AppendInterval(0.25f)
        .AppendCallback(NoteFrame("callback"))
        .Append(tweens.MoveX(a, 1.0f, 0.25f).OnComplete(NoteFrame("a")))
        .Insert(0.125f, tweens.MoveX(b, 1.0f, 0.125f).OnComplete(NoteFrame("b")))
        .Join(tweens.MoveY(b, 1.0f, 0.5f).OnComplete(NoteFrame("b.y")))
        .OnComplete(NoteFrame("sequence"));
    Frame(0.125f);
    EXPECT_EQ(a.position().x, 0.0f) << "still in the interval";
    Frames(5, 0.125f);
    const std::vector<std::string> expected{"b@2", "callback@2", "a@4", "b.y@5", "sequence@5"};
    EXPECT_EQ(log, expected);
}

TEST_F(TweenSequenceTest, LoopsReplayTheTimeline) {
    Transform& t = MakeObject("mover");
    int parts = 0;
    int rounds = 0;
    auto seq = tweens.Sequence();
    seq.Append(tweens.MoveX(t, 1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { ++parts; }))
        .SetLoops(3, LoopType::Yoyo)
        .OnComplete([&] { ++rounds; });
    Frame(0.125f);
    EXPECT_FLOAT_EQ(t.position().x, 0.5f);
    // 0.375 s is one and a half rounds of 0.25 s, so the second, backward round is at its middle.
    Frames(2, 0.125f);
    EXPECT_FLOAT_EQ(t.position().x, 0.5f) << "on its way back";
    Frames(3, 0.125f);
    EXPECT_EQ(t.position().x, 1.0f);
    EXPECT_EQ(rounds, 1);
    // Rounds 1 and 3 run forward and round 2 backward, which makes two completions of the part,
    // while the sequence completes once after its last round.
    EXPECT_EQ(parts, 2) << "the part completes each time it is played forward to its end";
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, RefusesTweensThatAlreadyPlayed) {
    std::vector<std::string> warnings;
    Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Warning) warnings.emplace_back(line);
    });
    Transform& t = MakeObject("mover");
    Tween playing = tweens.MoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear);
    Frame(0.25f);
    auto seq = tweens.Sequence();
    // Had the sequence taken the tween, it would wait behind the 1 s interval and x could not
    // reach 1 in the next frame.
    seq.AppendInterval(1.0f).Append(playing);
    Frame(0.25f);
    EXPECT_EQ(t.position().x, 1.0f) << "it kept playing on its own";
    EXPECT_EQ(warnings.size(), 1u);
    // Nor can a sequence take more once it has started.
    auto started = tweens.Sequence();
    started.AppendInterval(1.0f);
    Frame(0.1f);
    // The sequence has already been stepped, so this part is refused with a warning and stays an
    // independent tween, done after its own 0.1 s.
    started.Append(tweens.MoveX(t, 5.0f, 0.1f));
    Frame(0.1f);
    Log::SetSink(previous);
    EXPECT_EQ(t.position().x, 5.0f) << "played on its own at once";
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(TweenSequenceTest, KillCompletesTheRestOfTheTimeline) {
    Transform& t = MakeObject("mover");
    auto seq = tweens.Sequence();
    seq.Append(tweens.MoveX(t, 1.0f, 0.5f).OnComplete(Note("a")))
        .Append(tweens.MoveY(t, 1.0f, 0.5f).OnComplete(Note("b")))
        .OnComplete(Note("sequence"));
    Frame(0.25f);
    // The first move is halfway and the second has not started. Completing plays both to their
    // ends, callbacks in timeline order, within this call and without another frame.
    seq.Kill(true);
    EXPECT_EQ(t.position(), (Vector3{1, 1, 0}));
    const std::vector<std::string> expected{"a", "b", "sequence"};
    EXPECT_EQ(log, expected);
}
