#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/sdk/Localization.h"

namespace {

// Walks a template's objects; `visit` gets each object's components.
template <typename Visit>
void EachObject(const nlohmann::json& object, const std::string& path, Visit&& visit) {
    const std::string here = path + "/" + object.value("name", std::string("?"));
    visit(here, object.value("components", nlohmann::json::array()));
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
        EachObject(child, here, visit);
}

}  // namespace

// A fixed label of the match's windows names a text of the tables in all five languages, and its
// English is what the template shows before the language is applied, so the two cannot drift
// apart.
TEST(MatchUiLanguages, EveryFixedLabelHasFiveTranslationsMatchingItsText) {
    const engine::Localization& texts = engine::Localization::Instance();
    int labels = 0;
    for (const char* file : {"UIInterface/hud/GameHUD.json", "UIInterface/hud/UIFinish.json",
                             "UIInterface/hud/UIFinishNormal.json"}) {
        const nlohmann::json root = engine::Resources::LoadJson(file);
        EachObject(root, file, [&](const std::string& where, const nlohmann::json& components) {
            const nlohmann::json* text = nullptr;
            const nlohmann::json* label = nullptr;
            for (const nlohmann::json& c : components) {
                if (c.value("type", "") == "Text") text = &c;
                if (c.value("type", "") == "LocalizedLabel") label = &c;
            }
            if (!label) return;
            ++labels;
            SCOPED_TRACE(where);
            ASSERT_NE(text, nullptr) << "a label needs a Text beside it";
            const std::string key = label->value("key", "");
            ASSERT_TRUE(texts.Has(key)) << "no text '" << key << "'";
            EXPECT_EQ(texts.Text(key, "English"), text->value("text", ""));
            for (std::string_view language : engine::Localization::kLanguages)
                EXPECT_FALSE(texts.Text(key, language).empty()) << language;
        });
    }
    EXPECT_GT(labels, 0) << "no label found: the templates moved?";
}
