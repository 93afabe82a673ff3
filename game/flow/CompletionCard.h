#pragma once
// What the completion screen shows on top of its pop: a full-screen backdrop that fades in (it stands
// outside the popping screen, so it never grows in with the card), confetti in front of the card, and
// the level's earnings counting up on the card. Sits on the completion screen's object and acts when
// that object is activated; changes no game state.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hayride {

class CompletionCard : public engine::Component {
public:
    // References (scene data)
    engine::Handle<engine::Image> backdrop;       // full screen, on an inactive object outside the screen
    engine::Handle<engine::GameObject> confetti;  // inactive; bursts when activated
    engine::Handle<engine::Text> earningsText;    // "$1,234"
    // Settings
    float fadeSeconds = 0.4f;   // backdrop from clear to its authored alpha
    float countDelay = 0.35f;   // seconds before the earnings start counting
    float countSeconds = 1.0f;  // seconds the count takes

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // "$" and the whole number with comma groups ("$12,345").
    static std::string MoneyText(int amount);

private:
    float backdropAlpha_ = 0.65f;
};

}  // namespace hayride
