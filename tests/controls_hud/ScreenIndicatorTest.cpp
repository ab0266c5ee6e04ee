/*
 * Checks the damage arrows that point from the screen centre towards whoever shot the player. Hits
 * are sent as events carrying the shooter's transform; the service maps that transform to an arrow
 * taken from a pool, turns it while it shows, and fades it out after the last hit. The tests
 * follow one arrow through hold, fade and reuse by running simulated time. In these numbers an
 * arrow stays at full strength for one second after a hit and then fades for about another second.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "IndicatorsFixture.h"
#include "controls_hud/Indicator.h"
#include "controls_hud/ScreenIndicator.h"
#include "engine/ui/Image.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"

using namespace engine;

namespace {

constexpr const char* kArrow = "UIInterface/hud/DamageIndicator";

class ScreenIndicatorTest : public IndicatorsFixture {
protected:
    ScreenIndicatorTest() {
        GameObject* g = world.ActiveScene().CreateGameObject("ScreenIndicator", &canvas->transform());
        g->AddComponent<RectTransform>();
        service = g->AddComponent<ScreenIndicator>();
        service->indicatorTemplate = kArrow;
    }

    // The hit goes through the shared event dispatcher and not through a call on the service, so
    // its subscription is tested as well. With isAdd false the same event asks for the arrow's
    // removal.
    void Hit(GameObject* shooter, bool isAdd = true) {
        EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnDamageEffect,
                                                                              &shooter->transform(), isAdd);
    }
    // Null means either that the shooter has no entry or that the entry's shooter no longer
    // exists. The end test comes first because the iterator may not be read otherwise.
    Indicator* ArrowOf(GameObject* shooter) {
        auto it = service->targetsDict.find(&shooter->transform());
        return it == service->targetsDict.end() || !it->second.shooter ? nullptr : it->second.arrow.Get();
    }
    float Alpha(Indicator* arrow) { return arrow->_damageImg->color.a; }

    ScreenIndicator* service = nullptr;
};

float Turn(const Transform& t) {
    return RectTransform::ZRotation(t.GetLocalRotation());
}

}  // namespace

TEST_F(ScreenIndicatorTest, TheArrowPointsAtTheShooterAndFlipsForOneBehind) {
    struct Case {
        Vector3 shooter;
        Vector3 offset;
        float degrees;
        const char* what;
    };
    // The two offset rows mirror each other: in front, -2 plus 2 puts the point level with the
    // eye, and behind, 2 minus 2 does the same, so both must give 0 degrees.
    const std::vector<Case> cases = {
        {{10, 0, 10}, {}, 0, "right of the screen centre"},
        {{0, 10, 10}, {}, 90, "straight above it"},
        {{-10, 0, 10}, {}, 180, "left of it"},
        {{0, -10, 10}, {}, -90, "below it"},
        {{10, 10, 10}, {}, 45, "up and to the right (the projection keeps 45 at 16:9 and 60 degrees)"},
        {{10, 0, -10}, {}, 0, "behind, to the right: the mirrored projection is turned back"},
        {{-10, 0, -10}, {}, 180, "behind, to the left"},
        {{0, 5, -10}, {}, 90, "behind and above"},
        {{10, -2, 10}, {0, 2, 0}, 0, "in front: the offset is added"},
        {{10, 2, -10}, {0, 2, 0}, 0, "behind: the offset is taken away"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float angle = ScreenIndicator::IndicatorAngle(*camera, c.shooter, c.offset, service->screenCentre);
        // The difference is taken as an angle, so a result of -180 counts as equal to an expected
        // 180.
        EXPECT_NEAR(math::DeltaAngle(angle, c.degrees), 0, 0.5f) << angle;
    }
    EXPECT_EQ(service->screenCentre, Vector3(640, 360, 0));
    // 576 is nine tenths of the half width of 640, so the bounds leave a margin to the screen
    // edge.
    EXPECT_NEAR(service->screenBounds.x, 576, 1e-3f);
}

TEST_F(ScreenIndicatorTest, EachShooterGetsHisOwnArrowAndAThirdOneIsMadeFromTheTemplate) {
    GameObject* a = Make("A", {10, 0, 10});
    GameObject* b = Make("B", {0, 10, 10});
    GameObject* c = Make("C", {-10, 0, -10});
    Hit(a);
    Hit(b);
    ASSERT_EQ(service->indicatorsList.size(), 2u);
    Hit(c);
    ASSERT_EQ(service->indicatorsList.size(), 3u) << "the third simultaneous shooter needs a new arrow";
    // A set drops duplicates, so a size of 3 proves that no two shooters share an arrow.
    std::set<Indicator*> arrows{ArrowOf(a), ArrowOf(b), ArrowOf(c)};
    EXPECT_EQ(arrows.size(), 3u);
    for (Indicator* arrow : arrows) {
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(arrow->gameObject().activeInHierarchy());
        EXPECT_TRUE(arrow->isUed);
        EXPECT_EQ(arrow->transform().GetParent(), &service->transform());
    }
    // The entry is keyed by the shooter's transform, so a second hit finds the arrow already there
    // and the pool stays at three.
    Hit(a);
    EXPECT_EQ(service->indicatorsList.size(), 3u) << "a repeated hit reuses the shooter's arrow";

    Frames(1);
    EXPECT_NEAR(Turn(*ArrowOf(a)->_indicator), 0, 0.5f);
    EXPECT_NEAR(Turn(*ArrowOf(b)->_indicator), 90, 0.5f);
    EXPECT_NEAR(math::DeltaAngle(Turn(*ArrowOf(c)->_indicator), 180), 0, 0.5f);
    // Moving the shooter without a new hit shows that the angle is worked out again from his
    // current position each frame.
    b->transform().SetPosition({0, -10, 10});
    Frames(1);
    EXPECT_NEAR(Turn(*ArrowOf(b)->_indicator), -90, 0.5f) << "turned every frame as the shooter moves";
}

TEST_F(ScreenIndicatorTest, AnArrowStaysWhileHitsComeAndFadesASecondAfterTheLast) {
    GameObject* a = Make("A", {10, 0, 10});
    Hit(a);
    Indicator* arrow = ArrowOf(a);
    ASSERT_NE(arrow, nullptr);
    const float full = arrow->initDamageImgColor.a;
    // The four hits span two seconds, longer than one arrow would stay at full strength by itself.
    // Each one comes half a second after the last and so has to restart the hold.
    for (int i = 0; i < 4; ++i) {
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(Alpha(arrow), full) << "hit " << i;
        Hit(a);
    }
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(Alpha(arrow), full) << "still up 0.9 s after the last hit";
    // 0.9 plus 0.6 is 1.5 seconds after the last hit: one second of hold and half of the fade, so
    // about half the alpha is left. The next 0.6 brings it to 2.1, past the end.
    Seconds(0.6f);
    EXPECT_NEAR(Alpha(arrow), full * 0.5f, full * 0.1f) << "half way through the linear fade";
    EXPECT_TRUE(arrow->isDoFade);
    Seconds(0.6f);
    EXPECT_FALSE(arrow->gameObject().activeSelf()) << "back in the pool";
    EXPECT_FALSE(arrow->isUed);
    EXPECT_EQ(ArrowOf(a), arrow) << "after a timeout the shooter keeps his entry";

    // The kept entry leads back to the same arrow, which must be activated and have its alpha
    // restored, because the fade left it transparent.
    Hit(a);
    EXPECT_EQ(ArrowOf(a), arrow);
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(arrow), full) << "shown at full colour again";
}

TEST_F(ScreenIndicatorTest, AHitDuringTheFadeBringsTheArrowBack) {
    GameObject* a = Make("A", {10, 0, 10});
    Hit(a);
    Indicator* arrow = ArrowOf(a);
    // 1.5 seconds is in the middle of the fade, which the assertion confirms before the new hit.
    Seconds(1.5f);
    ASSERT_TRUE(arrow->isDoFade);
    Hit(a);
    EXPECT_FALSE(arrow->isDoFade);
    // This is 2.0 seconds after the first hit, when the old fade would have ended. Full alpha
    // shows that it was cancelled, not just hidden for a moment.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Alpha(arrow), arrow->initDamageImgColor.a) << "the old fade no longer runs";
    EXPECT_TRUE(arrow->gameObject().activeSelf());
}

TEST_F(ScreenIndicatorTest, ArrowsFreedByTimeoutServeNewShooters) {
    GameObject* a = Make("A", {10, 0, 10});
    GameObject* b = Make("B", {0, 10, 10});
    Hit(a);
    Hit(b);
    // Both arrows are past hold and fade after 2.2 seconds, so the pool holds two free arrows, and
    // the first in the list is the one expected to be reused.
    Seconds(2.2f);
    ASSERT_FALSE(ArrowOf(a)->isUed);
    Indicator* first = service->indicatorsList[0].Get();

    GameObject* d = Make("D", {-10, 0, 10});
    Hit(d);
    EXPECT_EQ(service->indicatorsList.size(), 2u) << "the pool only grows when every arrow is busy";
    EXPECT_EQ(ArrowOf(d), first);
    EXPECT_EQ(ArrowOf(a), nullptr) << "the timed-out entry of the arrow's former shooter is dropped";
    // No frame has run since the hit. An arrow turned only in the frame update would still show
    // the angle of its former shooter here.
    EXPECT_NEAR(math::DeltaAngle(Turn(*first->_indicator), 180), 0, 0.5f)
        << "turned for its new shooter as it is shown, before the next frame";
    Frames(1);
    EXPECT_NEAR(math::DeltaAngle(Turn(*first->_indicator), 180), 0, 0.5f) << "and for him only";

    // The old shooter lost his entry, so he gets the other free arrow and does not take back the
    // one now in use.
    Hit(a);
    EXPECT_NE(ArrowOf(a), first);
    EXPECT_EQ(service->indicatorsList.size(), 2u);
}

TEST_F(ScreenIndicatorTest, ARemovalFadesTheArrowOutAndForgetsTheShooter) {
    GameObject* a = Make("A", {10, 0, 10});
    GameObject* stranger = Make("Stranger", {0, 0, 10});
    Hit(stranger, false);
    EXPECT_TRUE(service->indicatorsList.empty()) << "removing an arrow nobody has does nothing";

    Hit(a);
    Indicator* arrow = ArrowOf(a);
    Seconds(0.2f);
    // A removal starts the fade at once, only 0.2 seconds after the hit, without waiting for the
    // hold to end. Unlike after a timeout, the shooter's entry is gone too.
    Hit(a, false);
    EXPECT_TRUE(arrow->isDoFade);
    Seconds(1.1f);
    EXPECT_FALSE(arrow->gameObject().activeSelf());
    EXPECT_EQ(service->targetsDict.count(&a->transform()), 0u);
}

TEST_F(ScreenIndicatorTest, AShooterWhoDiedIsSkippedAndNoEventArrivesOnceDisabled) {
    GameObject* a = Make("A", {10, 0, 10});
    Hit(a);
    Destroy(a);
    // The map still holds the dead shooter's key during these frames, so the update has to notice
    // that he is gone before it reads his position.
    Frames(2);
    EXPECT_EQ(service->indicatorsList.size(), 1u);
    Seconds(2.2f);
    EXPECT_TRUE(service->targetsDict.empty()) << "the dead shooter's entry goes once his arrow is free";

    // Disabling must stop the service from hearing hits, and enabling it again must restore that,
    // which the second hit of the same shooter proves.
    service->SetEnabled(false);
    GameObject* b = Make("B", {0, 10, 10});
    Hit(b);
    EXPECT_EQ(ArrowOf(b), nullptr);
    service->SetEnabled(true);
    Hit(b);
    EXPECT_NE(ArrowOf(b), nullptr);
}
