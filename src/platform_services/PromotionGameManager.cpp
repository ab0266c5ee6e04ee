/*
 * Turns the promotion JSON into a list of games that have a bundled icon and are not this game,
 * then hands entries out. Start feeds the shipped text to DealHighlyPromotionMessages, which fills
 * the list the other methods read. Entries leave by rotation for the promotion icon, by weighted
 * random position, or as a filtered copy. Reading is all or nothing for the list: one malformed
 * field empties it.
 */
#include "platform_services/PromotionGameManager.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"

REGISTER_COMPONENT(PromotionGameManager);

namespace {

// Every value of the configuration is read as text, the numbers then parsed as integers.
std::string AsText(const nlohmann::json& v) {
    // Taken without dump(), which would keep the JSON quotes; so 4 and "4" both become the text 4.
    if (v.is_string()) return v.get<std::string>();
    // An empty text is then refused by ParseInt, so a null number fails the whole configuration
    // while a null name is accepted.
    if (v.is_null()) return {};
    return v.dump();
}

int ParseInt(const std::string& text, const char* what) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12x" parses as 12 without an error but stops at the x, while an
    // empty or overflowing text sets ec.
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::runtime_error(std::string(what) + " is not an integer: '" + text + "'");
    return value;
}

}  // namespace

void PromotionGameManager::Configure(engine::ConfigReader& r) {
    r.Field("configuration", configuration);
    r.Field("ownPackageId", ownPackageId);
}

void PromotionGameManager::Awake() {
    instance.Set(this);
}

void PromotionGameManager::Start() {
    // A text already handed to DealHighlyPromotionMessages before Start wins over the shipped
    // file.
    if (read_ || configuration.empty()) return;
    DealHighlyPromotionMessages(engine::Resources::ReadText(configuration));
}

void PromotionGameManager::OnDestroy() {
    instance.Clear(this);
}

void PromotionGameManager::DealHighlyPromotionMessages(const std::string& message) {
    // Set before parsing, so a refused text also counts as read and Start does not read again.
    read_ = true;
    // Both lists are rebuilt, so a second call replaces the first. Icons are kept as folder plus
    // file stem: "a.json" becomes "HighlyPromotionIcon/a".
    _highlyLocalTexture2d.clear();
    _highlyPromotionGameList.clear();
    for (const std::string& path : engine::Resources::List(kIconFolder, ".json"))
        _highlyLocalTexture2d.push_back(std::string(kIconFolder) + "/" +
                                        std::filesystem::path(path).stem().string());
    try {
        const nlohmann::json config = nlohmann::json::parse(message);
        // at() throws on a missing key, which ends in the catch below just like a bad number.
        showInterval = ParseInt(AsText(config.at("ShowInterval")), "ShowInterval");
        const int startRecommented = ParseInt(AsText(config.at("IsStartRecommented")), "IsStartRecommented");
        // Sent before the games are read, so the listener hears it even when a later entry is
        // refused.
        if (onStartRecommented) onStartRecommented(startRecommented > 0);
        engine::Log::Info("Load Data   {}", startRecommented);
        for (const nlohmann::json& element : config.at("AdContent")) {
            HighlyPromotionGameInfo info;
            info.gameName = AsText(element.at("GameName"));
            info.highlyGamePackageId = AsText(element.at("GamePackageId"));
            info.textureName = AsText(element.at("GameTextureName"));
            info.showWeight = ParseInt(AsText(element.at("DisplayWeight")), "DisplayWeight");
            // Cuts a four-character ending: "tank.png" gives "tank". The size test keeps the
            // unsigned subtraction from wrapping on shorter names.
            const std::string name = info.textureName.size() >= 4
                                         ? info.textureName.substr(0, info.textureName.size() - 4)
                                         : std::string();
            const std::string wanted = std::string(kIconFolder) + "/" + name;
            auto icon = std::find(_highlyLocalTexture2d.begin(), _highlyLocalTexture2d.end(), wanted);
            // A missing icon drops just this entry; it is not an error.
            if (name.empty() || icon == _highlyLocalTexture2d.end()) continue;
            info.highlyGameIconTexture = *icon;
            if (info.highlyGamePackageId != ownPackageId) _highlyPromotionGameList.push_back(std::move(info));
        }
    } catch (const std::exception& e) {
        // A broken configuration promotes nothing; the game itself is not affected.
        engine::Log::Error("promotion configuration refused ({}): {}", configuration, e.what());
        // Drops the entries read before the failure too.
        _highlyPromotionGameList.clear();
    }
}

std::vector<HighlyPromotionGameInfo> PromotionGameManager::GetMoreGameIconListWithOutSelf() const {
    std::vector<HighlyPromotionGameInfo> out;
    // Repeats the filter applied while reading, which matters only if ownPackageId has changed
    // since.
    for (const HighlyPromotionGameInfo& info : _highlyPromotionGameList)
        if (info.highlyGamePackageId != ownPackageId) out.push_back(info);
    return out;
}

std::optional<HighlyPromotionGameInfo> PromotionGameManager::GetIconAdsMessageItem() {
    list = GetMoreGameIconListWithOutSelf();
    // The index may equal the size after the last entry was handed out. With 3 entries the calls
    // give 0, 1, 2, then 3 is reset to 0.
    if (adsIconIndex >= static_cast<int>(list.size())) adsIconIndex = 0;
    if (list.empty()) {
        if (onPromotionAdsOn) onPromotionAdsOn(false);
        return std::nullopt;
    }
    ami = list[adsIconIndex];
    ++adsIconIndex;
    // Called after ami and the index are updated, so a listener sees the new entry.
    if (onPromotionAdsOn) onPromotionAdsOn(true);
    return ami;
}

// Draws r from 1 to total and returns the first position whose running sum reaches it. Weights 1,
// 3, 2 give total 6: r = 1 picks 0, r = 2 to 4 picks 1, r = 5 or 6 picks 2. An entry of weight 0
// is not picked while another has a positive weight. An empty list also returns 0, so check for
// entries before indexing.
int PromotionGameManager::PickByWeight() const {
    int total = 0;
    for (const HighlyPromotionGameInfo& info : _highlyPromotionGameList) total += info.showWeight;
    const int r = engine::Random::Range(1, total + 1);
    engine::Log::Info("random   {}     totalNum  {}", r, total);
    int sum = 0;
    for (size_t k = 0; k < _highlyPromotionGameList.size(); ++k) {
        sum += _highlyPromotionGameList[k].showWeight;
        if (sum >= r) return static_cast<int>(k);
    }
    return 0;
}
