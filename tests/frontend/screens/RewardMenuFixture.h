#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "engine/app/DeviceClock.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "frontend/screens/MainMenuFixture.h"
#include "frontend/services/Tips.h"
#include "profile/CharacterManager.h"
#include "tools/script/ScriptDriver.h"
#include "tools/script/ScriptHost.h"
#include "tools/script/ScriptParser.h"

namespace rewardtest {

// The menu scene of menutest::MainMenu with the character catalogue as well, a rewarded video
// always ready (when asked for) and the device clock set to a fixed morning; scripts for the
// scripted driver run on it in this process. The clock goes back to the system's afterwards.
class RewardMenu : public menutest::MainMenu {
public:
    static constexpr const char* kMorning = "2027-03-10 09:00:00";

    explicit RewardMenu(bool videoReady = true) {
        engine::DeviceClock::SetLocal(*Parse(kMorning));
        menutest::Services s;
        s.ads = true;
        s.adSettings.fillRate = videoReady ? 1.f : 0.f;
        s.adSettings.videoLoadSeconds = 0.2;
        s.adSettings.videoSeconds = 0.5;
        s.adSettings.autoClose = true;
        characters =
            world().PersistentScene().CreateGameObject("CharacterManager")->AddComponent<CharacterManager>();
        StartServices(s);
    }
    ~RewardMenu() { engine::DeviceClock::Reset(); }

    static std::optional<GameUtility::DateTime> Parse(const char* text) {
        return GameUtility::ParseDateTime(text);
    }

    // Runs the script (failing the test at a command that fails) and gives what it printed.
    std::string Run(const std::string& script) {
        const ScriptParser::Result parsed = ScriptParser::Parse(script);
        EXPECT_FALSE(parsed.error.has_value()) << parsed.error->message;
        std::ostringstream out;
        Host host(*this);
        ScriptDriver driver(host, out);
        const std::optional<ScriptError> failed = driver.Run(parsed.commands);
        EXPECT_FALSE(failed.has_value()) << "line " << failed->line << ": " << failed->message << "\n"
                                         << out.str();
        return out.str();
    }
    // The value a `get KEY` prints.
    std::string Get(const std::string& key) {
        const std::string line = Run("get " + key);
        const std::string head = "get " + key + " = ";
        return line.rfind(head, 0) == 0 ? line.substr(head.size(), line.size() - head.size() - 1) : line;
    }

    static engine::SettingsStore& Store() { return engine::SettingsStore::Current(); }
    // The toast showing now, or null.
    static std::string ToastText() {
        engine::GameObject* g = engine::GameObject::Find("Tips");
        Tips* tips = g ? g->GetComponent<Tips>() : nullptr;
        return tips ? tips->contentText()->text : "";
    }

    CharacterManager* characters = nullptr;

private:
    class Host : public ScriptHost {
    public:
        explicit Host(RewardMenu& menu) : menu_(menu) {}
        engine::World& world() override { return menu_.world(); }
        bool RunFrame() override {
            menu_.Frames(1);
            return true;
        }
        std::string Restart() override { return "not in this test"; }
        std::string Screenshot(const std::string&) override { return "not in this test"; }

    private:
        RewardMenu& menu_;
    };
};

}  // namespace rewardtest
