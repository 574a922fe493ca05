#include "game/ui/messages_manager.h"

#include "engine/localization/localization.h"
#include "engine/ui/ui.h"
#include "game/flow/persistence.h"
#include "game/flow/transition_manager.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/joystick.h"

namespace Game {
namespace {

constexpr float fadeInSeconds = 0.35f;
constexpr float fadeOutSeconds = 0.25f;
/// Below a window the line keeps close to the edge of the screen, clear of the buttons at the foot of a window's card.
constexpr float marginBelowWindow = 10;

/// A window or a house card over the world; not the look zone, nor the fade of a scene change.
bool WindowIsUp() {
    const SceneObject* hit = Ui::HitTest(Vec2(Screen::Size()) * 0.5f);
    return hit && !hit->Get<LookInputZone>() && !hit->GetAbove<TransitionManager>();
}

}  // namespace

void MessagesManager::Describe(Fields& fields) {
    fields.Required("msgContent", msgContent);
    fields.Required("messageText", messageText);
    fields("alpha", alpha);
}

void MessagesManager::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
    canvasGroup = msgContent->Require<CanvasGroup>();
    topPosition = UiRect::Of(*msgContent).position.y;
    DisableMessage();
}

void MessagesManager::OnLateUpdate() {
    // On a wide screen a window reaches up to where the line stands and its title would be hidden, while what the
    // line tells may be about that very window.
    if (msgContent->activeSelf()) {
        PlaceAtBottom(WindowIsUp());
    } else if (StandingMessageIsDue()) {
        Show(standingKey_, Localization::Translate(standingKey_), untilHidden);
    }
}

void MessagesManager::SetStandingMessage(const std::string& key, float delay) {
    standingKey_ = key;
    standingFrom_ = Time::Now() + delay;
}

bool MessagesManager::StandingMessageIsDue() const {
    if (standingKey_.empty() || Time::Now() < standingFrom_) return false;
    if (IsCallPending("ShowLater") || IsCallPending("ShowLaterWithReplace")) return false;
    const Ref<GameUIManager> hud = GameUIManager::instance;
    return hud && hud->gameUIContent->activeSelf() && !hud->cutSceneEnabled && !WindowIsUp();
}

void MessagesManager::PlaceAtBottom(bool bottom) {
    if (bottom == atBottom) return;
    atBottom = bottom;
    UiRect& rect = UiRect::Of(*msgContent);
    rect.anchorMin.y = rect.anchorMax.y = 1 - rect.anchorMin.y;
    rect.pivot.y = 1 - rect.pivot.y;
    rect.position.y = bottom ? marginBelowWindow : topPosition;
}

void MessagesManager::ShowLocalizedMessage(const std::string& key, float duration, float delay) {
    // Timed out, the standing message would only blink and come straight back.
    if (key == standingKey_) duration = untilHidden;
    if (delay <= 0) return Show(key, Localization::Translate(key), duration);
    CancelCall("ShowLater");
    laterKey_ = key;
    CallLater("ShowLater", delay, [=, this] { ShowLocalizedMessage(laterKey_, duration); });
}

void MessagesManager::ShowLocalizedMessageWithReplace(const std::string& key, const std::string& replace,
                                                      float duration, float delay) {
    if (delay <= 0) return Show("", Localization::Translate(key, replace), duration);
    CancelCall("ShowLaterWithReplace");
    CallLater("ShowLaterWithReplace", delay, [=, this] { ShowLocalizedMessageWithReplace(key, replace, duration); });
}

void MessagesManager::Reword(const std::string& from, const std::string& to) {
    if (standingKey_ == from) standingKey_ = to;
    if (laterKey_ == from) laterKey_ = to;
    if (shownKey_ != from) return;
    shownKey_ = to;
    messageText->SetText(Localization::Translate(to));
}

void MessagesManager::Show(std::string key, std::string text, float duration) {
    shownKey_ = std::move(key);
    messageText->SetText(std::move(text));
    msgContent->SetActive(true);
    Tweens::Kill(*canvasGroup);
    canvasGroup->alpha = 0;
    Tweens::Fade(*canvasGroup, alpha, fadeInSeconds);
    CancelCall("HideMessage");
    if (duration != untilHidden) CallLater("HideMessage", duration, &MessagesManager::HideMessage);
}

void MessagesManager::HideMessage() {
    Tweens::Kill(*canvasGroup);
    Tweens::Fade(*canvasGroup, 0, fadeOutSeconds).OnComplete([this] { DisableMessage(); });
}

void MessagesManager::ForceHideMessage() {
    CancelAllCalls();
    HideMessage();
}

void MessagesManager::DisableMessage() {
    msgContent->SetActive(false);
}

}  // namespace Game
