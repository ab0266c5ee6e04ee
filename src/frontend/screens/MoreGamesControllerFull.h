#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class WebView;
}  // namespace engine

// The full-screen more-games page: the publisher's page in the in-app web view, with the local
// page of the assets when there is no network or the page fails. Lives for the whole run. A page
// that has finished loading (remote or local) stays; Show before that only starts loading. Back
// navigation (gestures and the back key) is off: the page closes through its own close button.
class MoreGamesControllerFull : public engine::Component {
public:
    static inline engine::InstanceSlot<MoreGamesControllerFull> Instance;
    static constexpr const char* kLocalPage = "local_www/index.html";

    std::string url = "https://games.skirmish.example/more-games";
    engine::Ref<engine::GameObject> screen;
    engine::Ref<engine::WebView> webView;
    bool loaded = false;

    // Fields: url, screen and webView (object paths).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool Loaded() const { return loaded; }
    void Load();
    void Show();
    void Hide();
    void ReloadPage();

private:
    void OnPageFinished(const std::string& address);
    void OnPageError(const std::string& message);
    void OnLinkClicked(const std::string& href);

    bool loadingLocal_ = false;
};
