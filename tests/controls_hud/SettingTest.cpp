/*
 * Checks the in-match settings panel and its control-layout editor, from taps and drags on the HUD
 * to the values stored in the profile. The fixture builds the HUD, the layout service and the
 * touch controls together, because saving a layout has to reach the profile and the live controls
 * alike. Most tests open the panel, operate a widget, and then read the profile or reopen the
 * panel to see whether the stored value comes back. The open panel sets the global time scale to
 * 0, which the fixture puts back after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "controls_hud/CtlCustomize.h"
#include "controls_hud/SensivitySlider.h"
#include "controls_hud/Setting.h"
#include "controls_hud/UICtlCustomize.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Time.h"
#include "engine/input/TouchKit.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "profile/ArchiveData.h"

namespace {

using engine::Vector2;

// A match HUD with its settings panel, the run's control layout and the match's touch controls.
class SettingInMatch : public hudtest::HudScene {
protected:
    // The layout service is created before the touch controls, and a step runs before the panel is
    // looked up. On a fresh profile this setup is also what writes the default layout.
    SettingInMatch() {
        kit = &engine::TouchKit::Install(world);
        layoutObject = engine::Instantiate("templates/services/CtlCustomize");
        controls = engine::Instantiate("UIInterface/hud/TouchControls");
        Step();
        panel = Get<Setting>("Setting");
    }
    // The time scale is shared by the whole process and several tests end with the panel open.
    // Without the reset the next test would start with time standing still.
    ~SettingInMatch() override { engine::Time::SetTimeScale(1); }

    void OpenPanel() {
        hud->OnClickSetting();
        Step();
    }
    // The step between press and release lets the key be seen as down; the one after it lets the
    // release be seen, so that two calls count as two separate presses.
    void PressKey(const char* button) {
        kit->PressButton(button, "test");
        Step();
        kit->ReleaseButton(button, "test");
        Step();
    }
    // A finger dragged over the handle from its centre, in screen pixels (y down).
    void Drag(const std::string& path, Vector2 by) {
        Vector2 at = CentreOf(path);
        events->PointerDown(0, at);
        Step();
        // The finger travels in eight equal parts with a step after each, so a drag of -200 moves
        // 25 pixels at a time, and it is lifted exactly at the end point.
        for (int i = 1; i <= 8; ++i) {
            events->PointerMove(0, at + by * (static_cast<float>(i) / 8.f));
            Step();
        }
        events->PointerUp(0, at + by);
        Step();
    }
    engine::RectTransform* Control(const char* name) const {
        return controls->transform().Find(name)->gameObject().GetComponent<engine::RectTransform>();
    }
    UICtlCustomize* Editor() const { return panel ? panel->customPlane.Get() : nullptr; }

    engine::TouchKit* kit = nullptr;
    engine::GameObject* layoutObject = nullptr;
    engine::GameObject* controls = nullptr;
    Setting* panel = nullptr;
};

TEST_F(SettingInMatch, TheMatchStandsStillWhileThePanelShows) {
    ASSERT_NE(panel, nullptr);
    OpenPanel();
    EXPECT_TRUE(panel->inGame) << "no window controller in a match";
    EXPECT_TRUE(Shown("Setting"));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The button is checked while the panel shows, because Shown would otherwise say nothing about
    // the button itself.
    EXPECT_TRUE(Shown("Setting/Panel/Button_Reload")) << "a match can restart from the panel";
    Tap("Setting/Panel/Button_Close");
    Step();
    EXPECT_FALSE(Shown("Setting"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// The back key closes the innermost open panel first: the layout editor, then the settings.
TEST_F(SettingInMatch, TheBackKeyClosesTheEditorThenThePanel) {
    OpenPanel();
    Tap("Setting/Panel/CustomBtn");
    Step();
    ASSERT_TRUE(Shown("Setting/CustomPlane"));
    PressKey("Escape");
    EXPECT_FALSE(Shown("Setting/CustomPlane"));
    EXPECT_TRUE(Shown("Setting")) << "one press, one panel";
    // With only the editor closed the panel still holds the match, so the time scale stays at 0
    // until the second press.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    PressKey("Escape");
    EXPECT_FALSE(Shown("Setting"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(SettingInMatch, EverySwitchIsStoredAtOnceAndShownAgain) {
    struct Case {
        const char* toggle;
        bool (ArchiveData::*read)() const;
    };
    // Each toggle is paired with the profile getter that must follow it, so a switch wired to the
    // wrong setting fails under its own name.
    const Case cases[] = {{"Toggle_Music", &ArchiveData::GetMusicIsOn},
                          {"Toggle_Sound", &ArchiveData::GetSoundIsOn},
                          {"Toggle_Aim", &ArchiveData::GetAutoShootIsOn},
                          {"Toggle_Aim2", &ArchiveData::GetAutoAimIsOn}};
    ArchiveData& profile = ArchiveData::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        OpenPanel();
        // The toggle's name is used twice: Toggle_Music lies at
        // Setting/Panel/Toggle_MusicRow/Toggle_Music.
        const std::string path = std::string("Setting/Panel/") + c.toggle + "Row/" + c.toggle;
        ASSERT_TRUE((profile.*c.read)()) << "on in a fresh profile";
        Tap(path);
        EXPECT_FALSE((profile.*c.read)());
        // Closing and reopening makes the panel load its state again, so the check below covers
        // reading the profile as well as writing it.
        Tap("Setting/Panel/Button_Close");
        Step();
        OpenPanel();
        EXPECT_FALSE(Get<engine::Toggle>(path)->isOn()) << "shown from the profile";
        // The second tap checks the way back to on and leaves the setting as it was found.
        Tap(path);
        EXPECT_TRUE((profile.*c.read)());
        Tap("Setting/Panel/Button_Close");
        Step();
    }
    OpenPanel();
    // The second blood toggle stores 1. After reopening, the other two have to be off, since the
    // three form one choice.
    Tap("Setting/Panel/BloodRow/Toggle_Blood2");
    EXPECT_EQ(profile.GetBloodColor(), 1);
    Tap("Setting/Panel/Button_Close");
    Step();
    OpenPanel();
    EXPECT_FALSE(Get<engine::Toggle>("Setting/Panel/BloodRow/Toggle_Blood1")->isOn());
    EXPECT_TRUE(Get<engine::Toggle>("Setting/Panel/BloodRow/Toggle_Blood2")->isOn());
    EXPECT_FALSE(Get<engine::Toggle>("Setting/Panel/BloodRow/Toggle_Blood3")->isOn());
}

// The slider stores what it shows; the look never goes below 0.05, so the far end still turns.
TEST_F(SettingInMatch, SensitivityIsSentAtLeastFiveHundredthsAndStoredAsSlid) {
    struct Case {
        float slid, sent;
    };
    // -1 matches none of the expected values, so the first case fails if no event arrives.
    float heard = -1;
    struct Listener {
        float* heard;
        void On(float v) { *heard = v; }
    } listener{&heard};
    EventManager& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
    bus.AddEventListener(EventStringEnum::OnSensitivityValueChanged, &listener, &Listener::On);
    OpenPanel();
    auto* slider = Get<engine::Slider>("Setting/Panel/SensivitySlider/Slider");
    ASSERT_NE(slider, nullptr);
    // Sent and stored values part below the limit: sliding to 0.01 sends 0.05 but stores 0.01. At
    // 0.05 and above both are the slid value.
    for (const Case c : {Case{0.01f, 0.05f}, Case{0.04f, 0.05f}, Case{0.05f, 0.05f}, Case{0.8f, 0.8f}}) {
        SCOPED_TRACE(c.slid);
        slider->SetValue(c.slid);
        EXPECT_FLOAT_EQ(heard, c.sent);
        EXPECT_FLOAT_EQ(ArchiveData::GetInstance().GetSensivityValue(), c.slid);
    }
    slider->SetValue(0.01f);
    Tap("Setting/Panel/Button_Close");
    Step();
    // The slider is moved to 0.5 without a notification, so the profile keeps 0.01. Reopening then
    // has to overwrite the shown value, which would otherwise stay at 0.5.
    slider->SetValueWithoutNotify(0.5f);
    OpenPanel();
    EXPECT_FLOAT_EQ(slider->value(), 0.01f) << "shown from the profile";
    // The listener lives on this test's stack while the event manager outlives it, so it has to be
    // removed before the function returns.
    bus.RemoveEventListener(EventStringEnum::OnSensitivityValueChanged, &listener, &Listener::On);
}

// The first run writes the factory layout of every record, with the flag.
TEST_F(SettingInMatch, TheFirstRunStoresTheDefaultLayout) {
    ArchiveData& profile = ArchiveData::GetInstance();
    EXPECT_EQ(profile.GetHasCustomButtonSize(), 1);
    // The expected values are read from the layout file itself, so changing a default there needs
    // no change in this loop. The position is stored as x and y, the scale as its x alone.
    const auto records = CtlCustomize::ReadRecords("content/controllayout.json");
    ASSERT_FALSE(records.empty());
    for (const CtlCustomizeDataRecord& r : records) {
        SCOPED_TRACE(r.Id);
        EXPECT_FLOAT_EQ(profile.GetCustomButtonSize(r.Id, CtlCustomize::kPX), r.DefaultPosition.x);
        EXPECT_FLOAT_EQ(profile.GetCustomButtonSize(r.Id, CtlCustomize::kPY), r.DefaultPosition.y);
        EXPECT_FLOAT_EQ(profile.GetCustomButtonSize(r.Id, CtlCustomize::kScale), r.DefaultScale.x);
    }
    EXPECT_EQ(Control("Fire")->anchoredPosition, Vector2(-215, 170)) << "as laid out in the template";
}

TEST_F(SettingInMatch, CancelPutsTheHandleBackAtItsSavedPlace) {
    OpenPanel();
    Tap("Setting/Panel/CustomBtn");
    Step();
    // Ctl_3 is the editor's handle for layout id 3, which belongs to the Fire control.
    const std::string fire = "Setting/CustomPlane/Area/Ctl_3";
    auto* handle = Get<engine::RectTransform>(fire);
    ASSERT_NE(handle, nullptr);
    const Vector2 saved = handle->anchoredPosition;
    Drag(fire, {-200, -100});
    // Confirms that the drag had an effect; otherwise the comparison after the cancel would hold
    // without anything being restored.
    EXPECT_NE(handle->anchoredPosition, saved);
    Tap("Setting/CustomPlane/TopBar/Button_Cancel");
    Step();
    EXPECT_FALSE(Shown("Setting/CustomPlane"));
    Tap("Setting/Panel/CustomBtn");
    Step();
    // The same pointer is read after the editor is reopened, so the handles must survive closing
    // and be put back in place, not created anew.
    EXPECT_EQ(handle->anchoredPosition, saved);
    EXPECT_EQ(Control("Fire")->anchoredPosition, saved) << "the real control never moved";
}

// Dragged, scaled to 150 % and saved during a match: the real fire button moves and grows at once,
// and a later match's controls come up there.
TEST_F(SettingInMatch, SaveMovesTheRealControlAtOnce) {
    OpenPanel();
    Tap("Setting/Panel/CustomBtn");
    Step();
    const std::string fire = "Setting/CustomPlane/Area/Ctl_3";
    Drag(fire, {-200, -100});
    auto* handle = Get<engine::RectTransform>(fire);
    const Vector2 moved = handle->anchoredPosition;
    // Screen y runs down and anchored y runs up, so a drag of -100 raises the handle: -215 and 170
    // become -415 and 270.
    EXPECT_NEAR(moved.x, -215 - 200, 1) << "a 1280 x 720 screen is one pixel a unit";
    EXPECT_NEAR(moved.y, 170 + 100, 1);
    ASSERT_TRUE(Shown("Setting/CustomPlane/Area/Slider_Scale")) << "the selected handle's slider";
    EXPECT_EQ(Get<engine::Text>("Setting/CustomPlane/Area/Slider_Scale/Text_Value")->text, "100%");
    // SetValue notifies, unlike SetValueWithoutNotify, and the scale has to follow: 1.5 shows as
    // 150% and is what the save stores.
    Get<engine::Slider>("Setting/CustomPlane/Area/Slider_Scale")->SetValue(1.5f);
    EXPECT_EQ(Get<engine::Text>("Setting/CustomPlane/Area/Slider_Scale/Text_Value")->text, "150%");
    Tap("Setting/CustomPlane/TopBar/Button_Save");
    // No step runs between the tap and these checks, so the save itself has to move and scale the
    // live control, with the match still paused.
    EXPECT_EQ(Control("Fire")->anchoredPosition, moved);
    EXPECT_FLOAT_EQ(Control("Fire")->transform().GetLocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(ArchiveData::GetInstance().GetCustomButtonSize(3, CtlCustomize::kScale), 1.5f);

    // A fresh copy of the controls stands for a later match: it starts from the template's place
    // and must take position and scale from the saved layout.
    engine::GameObject* next = engine::Instantiate("UIInterface/hud/TouchControls");
    Step();
    auto* nextFire = next->transform().Find("Fire")->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_EQ(nextFire->anchoredPosition, moved) << "the next match";
    EXPECT_FLOAT_EQ(nextFire->transform().GetLocalScale().x, 1.5f);
}

}  // namespace
