#pragma once
// What the completion screen shows on top of its pop: a full-screen backdrop that fades in (it stands
// outside the popping screen, so it never grows in with the card), confetti in front of the card, the
// level's earnings (LevelScore's, over every session of the level) counting up on the card, and the
// level's best time ("Best 1:12"; a time that beats it reads "New best 1:12!" and pops). Sits on the
// completion screen's object and acts when that object is activated; changes no game state (the best
// is stored by LevelScore once the screen is shown). Once its flourishes are over (the card stands
// still) it has the next level read and built ahead (LevelManager::PrepareNextLevel), so "Next Level"
// only wakes it.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hayride {

class CompletionCard : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(CompletionCard, engine::Component);
    // References (scene data)
    engine::Handle<engine::Image> backdrop;       // full screen, on an inactive object outside the screen
    engine::Handle<engine::GameObject> confetti;  // inactive; bursts when activated
    engine::Handle<engine::Text> earningsText;    // "$1,234"
    engine::Handle<engine::Text> bestTimeText;    // optional: "Best 1:12" or "New best 1:12!"
    // Settings
    float fadeSeconds = 0.4f;   // backdrop from clear to its authored alpha
    float countDelay = 0.35f;   // seconds before the earnings start counting
    float countSeconds = 1.0f;  // seconds the count takes
    float prepareDelay = 1.5f;  // seconds after showing before the next level is read
    engine::Color newBestColor{0.77f, 0.24f, 0.0f, 1.0f};  // the best time's colour when it is new

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // "$" and the whole number with comma groups ("$12,345").
    static std::string MoneyText(int amount);
    // The best time's line: the stored best, or the time played when it beats it.
    static std::string BestTimeText(int playedMs, int storedBestMs);

private:
    engine::Routine PrepareNextLevel();
    float backdropAlpha_ = 0.65f;
};

}  // namespace hayride
