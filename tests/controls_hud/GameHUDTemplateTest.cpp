/*
 * Checks the HUD template as loaded from its asset, without playing a match through it. The
 * fixture instantiates it over a match scene, and the tests look up objects by path, so renaming
 * or moving a widget in the template breaks them. They cover the parts that code looks for, what
 * is hidden at the start, and the label texts in the supported languages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "controls_hud/KillInfoPlane.h"
#include "controls_hud/LocalizedLabel.h"
#include "engine/sdk/LocalizationTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "frontend/services/GameUtility.h"
#include "match/RespawnPanel.h"

using namespace hudtest;

namespace {

class HudTemplate : public HudScene {};

TEST_F(HudTemplate, CarriesTheObjectsTheOtherPartsOfTheMatchUse) {
    EXPECT_EQ(root->name, "GameHUD");
    EXPECT_EQ(root->GetComponent<engine::Canvas>()->sortingOrder, 20);
    for (const char* path : {"Button_Weapon", "Button_Set", "Button_Info", "RevivalPlane/Button_Respawn",
                             "RevivalNormalPlane/Button_WatchVideo", "Setting/Panel/Button_Close"})
        EXPECT_NE(Get<engine::Button>(path), nullptr) << path;
    for (const char* path : {"Setting", "KillNum", "RevivalPlane/RespawnTip", "RevivalPlane/Text_Countdown"})
        EXPECT_NE(GameUtility::FindDeepChild<engine::GameObject>(&root->transform(), path), nullptr) << path;
    EXPECT_NE(Get<KillInfoPlane>("KillInfoPlane"), nullptr);
    EXPECT_NE(Get<RespawnPanel>("RevivalPlane"), nullptr);
    // Compares pointers, so the HUD's field must refer to this very button and not merely to some
    // button.
    EXPECT_EQ(hud->clipBtn, Get<engine::Button>("Button_Weapon"));
    EXPECT_EQ(hud->killInfoList.size(), 4u);
    EXPECT_EQ(hud->pickUpMessageList.size(), 3u) << "one picture per pickup type";
}

TEST_F(HudTemplate, PanelsAndNoticesStartHidden) {
    // One step lets the components run before visibility is read. Shown also reports a missing
    // path as a failure, so a misspelt name cannot pass as hidden.
    Step();
    for (const char* path : {"Setting", "RevivalPlane", "RevivalNormalPlane", "KillInfoPlane", "KillShoot",
                             "HeadShoot", "WinEffect", "LoseEffect", "HpEffect", "GodManEffect",
                             "NoBulletTips", "NoTimeTips", "EndClock", "TopBar/TimeWarning"})
        EXPECT_FALSE(Shown(path)) << path;
}

TEST_F(HudTemplate, EveryLabelSpeaksTheFiveLanguages) {
    // The true argument includes inactive objects, which matters because many labels sit in panels
    // that start hidden. The check for an empty list keeps the loop from passing without testing
    // anything.
    const std::vector<LocalizedLabel*> labels = root->GetComponentsInChildren<LocalizedLabel>(true);
    ASSERT_FALSE(labels.empty());
    const engine::Localization& texts = engine::Localization::Instance();
    for (LocalizedLabel* l : labels) {
        SCOPED_TRACE(l->gameObject().name + " '" + l->key + "'");
        for (std::string_view language : engine::Localization::kLanguages)
            EXPECT_FALSE(texts.Text(l->key, language).empty()) << language;
    }
    {
        // No frame runs between activation and reading, so the label must take its text as it
        // becomes active. It is switched off again so that the next activation picks up
        // Portuguese, and the braces end the Japanese scope first.
        localization_test::UseLanguage japanese("Japanese");
        Child("HeadShoot")->SetActive(true);
        EXPECT_EQ(TextOf("HeadShoot/Text"), "ヘッドショット");
        Child("HeadShoot")->SetActive(false);
    }
    localization_test::UseLanguage portuguese("Portuguese");
    Child("HeadShoot")->SetActive(true);
    EXPECT_EQ(TextOf("HeadShoot/Text"), "TIRO NA CABEÇA");
}

}  // namespace
