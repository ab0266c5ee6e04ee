#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tools/autoplay/MouseFinger.h"
#include "tools/autoplay/PointerShare.h"

// Readable operations in failure messages.
void PrintTo(const PointerShare::Op& op, std::ostream* os) {
    static const char* const kNames[] = {"press", "move", "release"};
    *os << kNames[static_cast<int>(op.kind)] << " " << op.finger << " at (" << op.at.x << ", " << op.at.y
        << ")";
}

namespace {

using Kind = PointerShare::Kind;
using Op = PointerShare::Op;
using engine::Vector2;

constexpr int kStick = 1, kLook = 2, kFire = 3, kTap = 100, kTap2 = 101;
const Vector2 kStickAt(100, 500), kLookAt(900, 300), kFireAt(1100, 550), kTapAt(640, 40);

class PointerShareTest : public ::testing::Test {
protected:
    PointerShare share;
    long long frame = 10;

    void StickDown(PointerShare::Resume resume = PointerShare::Resume::AtPosition) {
        share.Down(kStick, MouseFinger::kStickRank, kStickAt, frame, {.resume = resume});
    }
    void LookDown(PointerShare::Resume resume = PointerShare::Resume::AtPosition) {
        share.Down(kLook, MouseFinger::kLookRank, kLookAt, frame, {.lendsWhenIdle = true, .resume = resume});
    }
    void FireDown() { share.Down(kFire, MouseFinger::kHoldRank, kFireAt, frame); }
    void TapDown(int finger = kTap) {
        share.Down(finger, MouseFinger::kTapRank, kTapAt, frame, {.mustLand = true});
    }
    void NextFrame() { share.Tick(++frame); }
    std::vector<Op> Ops() { return share.TakeOps(); }
};

// The mouse goes to the finger that matters most: taps, then held buttons (fire), then the look
// drag, then the stick; whoever comes second with a lower rank waits.
TEST_F(PointerShareTest, TheHigherFingerHoldsThePointerWhateverCameFirst) {
    struct Finger {
        const char* name;
        int id;
        int rank;
        Vector2 at;
    };
    const Finger tap{"tap", kTap, MouseFinger::kTapRank, kTapAt};
    const Finger fire{"fire", kFire, MouseFinger::kHoldRank, kFireAt};
    const Finger look{"look", kLook, MouseFinger::kLookRank, kLookAt};
    const Finger stick{"stick", kStick, MouseFinger::kStickRank, kStickAt};
    struct Case {
        Finger first, second;
        const Finger* winner;
    };
    const std::vector<Case> cases = {
        {stick, look, &look}, {look, stick, &look}, {look, fire, &fire}, {fire, look, &fire},
        {fire, tap, &tap},    {tap, fire, &tap},    {stick, tap, &tap},  {fire, stick, &fire},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first.name) + " then " + c.second.name);
        PointerShare s;
        s.Down(c.first.id, c.first.rank, c.first.at, 1);
        s.Down(c.second.id, c.second.rank, c.second.at, 1);
        EXPECT_EQ(s.holder(), c.winner->id);
        std::vector<Op> expected = {{Kind::Press, c.first.id, c.first.at}};
        if (c.winner->id == c.second.id) {
            expected.push_back({Kind::Release, c.first.id, c.first.at});
            expected.push_back({Kind::Press, c.second.id, c.second.at});
        }
        EXPECT_EQ(s.TakeOps(), expected);
    }
}

TEST_F(PointerShareTest, TheLowerFingerComesBackWhereItIsNowWhenThePointerIsFree) {
    StickDown();
    FireDown();
    Ops();
    // The stick's thumb moves on while it waits: nothing is sent for it.
    share.Move(kStick, kStickAt + Vector2(0, -40), frame);
    EXPECT_TRUE(Ops().empty());
    NextFrame();
    share.Up(kFire, frame);
    EXPECT_EQ(Ops(), (std::vector<Op>{{Kind::Release, kFire, kFireAt}}));
    NextFrame();
    EXPECT_EQ(Ops(), (std::vector<Op>{{Kind::Press, kStick, kStickAt + Vector2(0, -40)}}));
    share.Move(kStick, kStickAt + Vector2(0, -60), frame);
    EXPECT_EQ(Ops(), (std::vector<Op>{{Kind::Move, kStick, kStickAt + Vector2(0, -60)}}));
    share.Up(kStick, frame);
    EXPECT_EQ(Ops(), (std::vector<Op>{{Kind::Release, kStick, kStickAt + Vector2(0, -60)}}));
    EXPECT_FALSE(share.holder());
}

// A thumb that moved on without the pointer would come back on whatever lies there now (a
// button beside the stick, one on the pad): it lands where it first went down. The stick then
// pushes to where the thumb is; the look drag carries on its strokes from there.
TEST_F(PointerShareTest, AThumbThatMovedOnComesBackWhereItLanded) {
    const Vector2 push(90, -90), stroke(-40, 10);
    StickDown(PointerShare::Resume::FromStart);
    share.Move(kStick, kStickAt + push, frame);
    FireDown();
    NextFrame();
    share.Up(kFire, frame);
    Ops();
    NextFrame();
    EXPECT_EQ(Ops(),
              (std::vector<Op>{{Kind::Press, kStick, kStickAt}, {Kind::Move, kStick, kStickAt + push}}));

    share.Up(kStick, frame);
    LookDown(PointerShare::Resume::AtStart);
    share.Move(kLook, kLookAt + stroke, frame);
    FireDown();
    share.Move(kLook, kLookAt + stroke * 2.f, frame);
    NextFrame();
    share.Up(kFire, frame);
    Ops();
    NextFrame();
    share.Move(kLook, kLookAt + stroke * 3.f, frame);
    EXPECT_EQ(Ops(), (std::vector<Op>{{Kind::Press, kLook, kLookAt}, {Kind::Move, kLook, kLookAt + stroke}}));
    share.Up(kLook, frame);
    EXPECT_EQ(Ops(), (std::vector<Op>{{Kind::Release, kLook, kLookAt + stroke}}));
}

TEST_F(PointerShareTest, AFingerOfEqualRankWaitsItsTurnAndATapIsNeverLost) {
    TapDown(kTap);
    TapDown(kTap2);
    EXPECT_EQ(share.holder(), kTap);
    // The second tap's time is up before it ever held the pointer: it is still pressed once the
    // first is released, and released a frame later.
    share.Up(kTap2, frame);
    EXPECT_TRUE(share.IsDown(kTap2));
    NextFrame();
    share.Up(kTap, frame);
    NextFrame();
    EXPECT_EQ(share.holder(), kTap2);
    EXPECT_EQ(Ops(),
              (std::vector<Op>{
                  {Kind::Press, kTap, kTapAt}, {Kind::Release, kTap, kTapAt}, {Kind::Press, kTap2, kTapAt}}));
    NextFrame();
    EXPECT_EQ(Ops(), (std::vector<Op>{{Kind::Release, kTap2, kTapAt}}));
    EXPECT_FALSE(share.IsDown(kTap2));
}

TEST_F(PointerShareTest, ATapLiftedInTheFrameItWasPressedIsReleasedInTheNext) {
    TapDown();
    share.Up(kTap, frame);
    EXPECT_EQ(Ops(), (std::vector<Op>{{Kind::Press, kTap, kTapAt}}));
    NextFrame();
    EXPECT_EQ(Ops(), (std::vector<Op>{{Kind::Release, kTap, kTapAt}}));
}

// A resting look drag lends the pointer to the stick, and takes it back where it rested the
// moment it moves, so its stroke counts from there.
TEST_F(PointerShareTest, AnIdleLookDragLendsThePointerToTheStickUntilItMovesAgain) {
    LookDown();
    StickDown();
    EXPECT_EQ(share.holder(), kLook);
    Ops();
    for (int i = 1; i < PointerShare::kIdleFrames; ++i) NextFrame();
    EXPECT_EQ(share.holder(), kLook) << "not yet idle";
    NextFrame();
    EXPECT_EQ(share.holder(), kStick);
    EXPECT_EQ(Ops(), (std::vector<Op>{{Kind::Release, kLook, kLookAt}, {Kind::Press, kStick, kStickAt}}));
    share.Move(kLook, kLookAt + Vector2(12, 0), frame);
    EXPECT_EQ(share.holder(), kLook);
    EXPECT_EQ(Ops(), (std::vector<Op>{{Kind::Release, kStick, kStickAt},
                                      {Kind::Press, kLook, kLookAt},
                                      {Kind::Move, kLook, kLookAt + Vector2(12, 0)}}));
    // Alone, an idle drag keeps the pointer.
    share.Up(kStick, frame);
    for (int i = 0; i < 2 * PointerShare::kIdleFrames; ++i) NextFrame();
    EXPECT_EQ(share.holder(), kLook);
    EXPECT_TRUE(Ops().empty());
}

// A thumb that keeps aiming still lets the stick walk now and then: after waiting its patience
// the stick holds the pointer for a turn, and the look drag comes back where it is now.
TEST_F(PointerShareTest, ABusyLookDragGivesTheWaitingStickTurns) {
    LookDown();
    StickDown();
    Ops();
    Vector2 look = kLookAt;
    // Every few frames the thumb runs out of pad and is put down again in its middle: the stick
    // must not take that for its turn.
    auto aim = [&] {
        NextFrame();
        if (frame % 7 == 0) {
            share.Up(kLook, frame);
            look = kLookAt;
            LookDown();
        } else {
            look += Vector2(3, 0);
            share.Move(kLook, look, frame);
        }
    };
    int lookFrames = 0;
    while (share.holder() == kLook && lookFrames < 100) {
        aim();
        ++lookFrames;
    }
    EXPECT_EQ(lookFrames, PointerShare::kPatienceFrames);
    EXPECT_EQ(share.holder(), kStick);
    const std::vector<Op> before = Ops();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back(), (Op{Kind::Press, kStick, kStickAt}));
    for (size_t i = 0; i + 1 < before.size(); ++i)
        EXPECT_NE(before[i].finger, kStick) << "no press of the stick before its turn";
    int stickFrames = 0;
    while (share.holder() == kStick && stickFrames < 100) {
        aim();
        ++stickFrames;
    }
    EXPECT_EQ(stickFrames, PointerShare::kTurnFrames);
    // Pressed at the frame start where it rested, then moved on.
    EXPECT_EQ(Ops(), (std::vector<Op>{{Kind::Release, kStick, kStickAt},
                                      {Kind::Press, kLook, look - Vector2(3, 0)},
                                      {Kind::Move, kLook, look}}));
}

}  // namespace
