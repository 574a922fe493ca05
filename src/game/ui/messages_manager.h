#pragma once

#include "game/game.h"
#include "game/ui/widgets_fwd.h"

namespace Game {

/// The toast line. It shows one message at a time.
class MessagesManager : public Component {
public:
    static inline Ref<MessagesManager> instance;

    /// A duration: the message stays until something hides it.
    static constexpr float untilHidden = -1;

    void Describe(Fields& fields) override;

    /// A delayed message takes the place of one that is still waiting.
    void ShowLocalizedMessage(const std::string& key, float duration, float delay = 0);
    /// The same, with every "{0}" replaced.
    void ShowLocalizedMessageWithReplace(const std::string& key, const std::string& replace, float duration,
                                         float delay = 0);
    void HideMessage();
    /// Also drops the messages that are waiting.
    void ForceHideMessage();
    void DisableMessage();

    /// What the player is to do now. From `delay` seconds on it comes back whenever the line is free in play: no other
    /// message showing or waiting, no window over the world, no cut-scene.
    void SetStandingMessage(const std::string& key, float delay);
    void ClearStandingMessage() { standingKey_.clear(); }
    /// The message of that key, showing, waiting or standing, takes the words of the other.
    void Reword(const std::string& from, const std::string& to);

    Ref<SceneObject> msgContent;
    Ref<Text> messageText;

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    /// The key is empty when the text cannot be told again from it.
    void Show(std::string key, std::string text, float duration);
    void PlaceAtBottom(bool bottom);
    bool StandingMessageIsDue() const;

    Ref<CanvasGroup> canvasGroup;
    float alpha = 1;
    float topPosition = 0;
    bool atBottom = false;
    std::string standingKey_;
    std::string shownKey_;
    std::string laterKey_;
    double standingFrom_ = 0;
};

}  // namespace Game
