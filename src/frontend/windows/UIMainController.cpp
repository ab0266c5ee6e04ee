/*
 * Runs two window stacks and the back key. The top main window sits on the front layer and the
 * ones it covers on the back layer, while popups stack on the help layer. Each type stack must
 * change together with its layer stacks, so windows have to be opened and closed through these
 * methods. Update offers the back key to the top window, popups first, and otherwise counts it
 * towards quitting.
 */
#include "frontend/windows/UIMainController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/TouchKit.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/Tips.h"
#include "frontend/windows/GameUIRoot.h"
#include "frontend/windows/UIBaseWindow.h"
#include "frontend/windows/UIWindowManager.h"

REGISTER_COMPONENT(UIMainController);

UIMainController::~UIMainController() = default;

void UIMainController::Configure(engine::ConfigReader& r) {
    r.Reference("mainPlane", mainPlane);
    r.Field("_countDown", _countDown);
    if (_countDown < 0) r.Fail("_countDown", "must not be negative");
}

void UIMainController::Awake() {
    uiRootBack = FindLayer(kBackLayerName);
    uiRootFrontMain = FindLayer(kFrontLayerName);
    uiRootHelp = FindLayer(kHelpLayerName);
    // Set after the layers are found, so code that reaches the controller through `instance` can
    // push at once; a missing layer throws before this.
    instance.Set(this);
    // Toasts show over every window.
    Tips::SetFrontEndWindowRoot(&uiRootHelp->transform());
}

void UIMainController::OnDestroy() {
    instance.Clear(this);
}

GameUIRoot* UIMainController::FindLayer(const char* name) {
    engine::GameObject* layer = GameUtility::FindDeepChild<engine::GameObject>(&transform(), name);
    if (!layer) layer = engine::GameObject::Find(name);
    if (!layer)
        throw engine::ContentError("UIMainController on '" + gameObject().name +
                                   "': no window layer named '" + name +
                                   "' among its children or in the scene");
    if (auto* root = layer->GetComponent<GameUIRoot>()) return root;
    return layer->AddComponent<GameUIRoot>();
}

bool UIMainController::Contains(const std::vector<UIType>& stack, UIType type) {
    return std::find(stack.begin(), stack.end(), type) != stack.end();
}

void UIMainController::ShowMainPlane(bool on) {
    if (engine::GameObject* plane = mainPlane.Get()) plane->SetActive(on);
}

void UIMainController::Push(UIType type) {
    // A window already open is returned to, not opened twice: with A, B, C stacked, pushing A pops
    // C and then B, and B gets OnWindowEnter on the way. The Contains test guarantees that the
    // loop ends.
    if (Contains(windowStack_, type)) {
        while (windowStack_.back() != type) Pop();
        return;
    }
    if (!windowStack_.empty()) {
        const UIType top = windowStack_.back();
        // Popped without its closing hook, because the covered window is still open: it only
        // changes layer and is told through OnWindowExit.
        uiRootFrontMain->Pop(false);
        UIBaseWindow* covered = uiRootBack->Push(top, false);
        covered->OnWindowExit();
    }
    ShowMainPlane(false);
    uiRootFrontMain->Push(type, true);
    windowStack_.push_back(type);
}

void UIMainController::Pop() {
    if (windowStack_.empty()) throw std::logic_error("UIMainController::Pop with no main window open");
    // The type leaves the stack before the closing hook runs, so GetCurrentUIType called from that
    // hook already names the window below.
    windowStack_.pop_back();
    uiRootFrontMain->Pop(true);
    if (windowStack_.empty()) {
        ShowMainPlane(true);
        return;
    }
    const UIType top = windowStack_.back();
    // The back layer's top is the window covered last, the same one as `top`. With A, B, C open
    // the back layer holds A, B; closing C moves B to the front and leaves A.
    uiRootBack->Pop(false);
    UIBaseWindow* uncovered = uiRootFrontMain->Push(top, false);
    uncovered->OnWindowEnter();
}

UIType UIMainController::GetCurrentUIType() const {
    return windowStack_.empty() ? UIType::UnKnown : windowStack_.back();
}

void UIMainController::HttpPush(UIType type) {
    // This type first closes whatever popup is on top. If that is the reward window itself, it is
    // closed and pushed anew, so its opening hook runs again.
    if (type == UIType::RecieveRewardPlane) HttpPop();
    if (Contains(httpWindowStack_, type)) {
        while (httpWindowStack_.back() != type) HttpPop();
        return;
    }
    uiRootHelp->Push(type, true);
    httpWindowStack_.push_back(type);
}

// `callback` is the fallback for an empty stack, not a notice of completion: it does not run when
// a popup was closed.
void UIMainController::HttpPop(const std::function<void()>& callback) {
    if (!httpWindowStack_.empty()) {
        httpWindowStack_.pop_back();
        uiRootHelp->Pop(true);
    } else if (callback) {
        callback();
    }
}

void UIMainController::Update() {
    engine::TouchKit* kit = engine::TouchKit::Current();
    // The frame stamp makes one press count once: after TakeBackKey in this frame the press is
    // ignored here.
    if (kit && kit->GetButtonDown(kBackKeyButton) && backKeyTakenFrame_ != engine::Time::frameCount()) {
        if (UIBaseWindow* top = TopWindow(); top && top->TakesBackKey()) {
            // Stamped before OnBackKey, which may close the window; BackKeyTaken would otherwise
            // judge by the new top window later in the frame.
            backKeyTakenFrame_ = engine::Time::frameCount();
            // A press taken by a window also cancels a pending first press, so that one no longer
            // counts towards quitting.
            _isFirstClick = false;
            top->OnBackKey();
        } else if (_isFirstClick) {
            engine::Log::Info("back key pressed twice: quitting");
            if (engine::Application* app = engine::Application::Current()) app->Quit();
        } else {
            _isFirstClick = true;
            _endTime = engine::Time::time() + _countDown;
        }
    }
    // Tested after the key, so a press in the very frame the wait runs out still quits. With a
    // _countDown of 2, a press at 10 seconds waits until 12; with 0 the flag is cleared in the
    // frame that set it, so pressing twice does not quit.
    if (_isFirstClick && engine::Time::time() >= _endTime) _isFirstClick = false;
}

UIBaseWindow* UIMainController::TopWindow() const {
    // A stacked popup decides the result even when its window is not found: the main stack is not
    // tried, and callers must handle null.
    if (!httpWindowStack_.empty()) return UIWindowManager::GetInstance().FindWindow(httpWindowStack_.back());
    if (!windowStack_.empty()) return UIWindowManager::GetInstance().FindWindow(windowStack_.back());
    return nullptr;
}

void UIMainController::TakeBackKey() {
    backKeyTakenFrame_ = engine::Time::frameCount();
}

bool UIMainController::BackKeyTaken() const {
    // The stamp covers a press already handled this frame, whose window may be gone; the test
    // below covers one that Update has yet to handle. Together they let callers ask before or
    // after Update.
    if (backKeyTakenFrame_ == engine::Time::frameCount()) return true;
    const UIBaseWindow* top = TopWindow();
    return top && top->TakesBackKey();
}
