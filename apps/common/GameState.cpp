/*
 * Builds the state by looking up one object for each field and leaving the field out when the
 * look-up finds nothing, so a reader must treat every key as optional. The world is only read, and
 * the result holds copies of its values.
 */
#include "apps/common/GameState.h"

#include "engine/scene/World.h"
#include "game/economy/CurrencyManager.h"
#include "game/flow/GameplayManager.h"
#include "game/flow/LoadingBar.h"
#include "game/player/FreeJoystick.h"
#include "game/player/PlayerMovement.h"
#include "game/settings/ToggleableUI.h"

namespace hayride::app {
namespace {

// Adding 0 turns a negative zero into 0, so that the state never reads "-0.0".
nlohmann::json Vec(engine::Vector3 v) {
    // Three plain numbers in braces become a JSON array; nlohmann makes an object only from pairs
    // that begin with a string.
    return {v.x + 0.0f, v.y + 0.0f, v.z + 0.0f};
}

}  // namespace

nlohmann::json GameState(const engine::World& world) {
    // Starting from an object makes a world with none of these things give {} and not null.
    nlohmann::json state = nlohmann::json::object();
    if (const engine::Scene* scene = world.activeScene()) state["scene"] = scene->buildIndex();
    if (auto* mover = world.FindObjectOfType<PlayerMovement>(true)) {
        state["vehicle"] = {{"position", Vec(mover->transform().position())},
                            {"rotation", Vec(mover->transform().eulerAngles())}};
    }
    if (auto* gm = world.FindObjectOfType<GameplayManager>(true)) state["running"] = gm->IsGameRunning();
    if (auto* joystick = world.FindObjectOfType<FreeJoystick>(true)) {
        engine::Vector2 d = joystick->Direction();
        state["joystick"] = {d.x + 0.0f, d.y + 0.0f};
    }
    if (auto* bar = world.FindObjectOfType<LoadingBar>()) {
        // A bar without a fill image leaves the field out, just as a missing bar does.
        if (engine::Image* fill = bar->fillImage.get()) state["loading"] = fill->fillAmount();
    }
    if (auto* currency = world.FindObjectOfType<CurrencyManager>(true))
        state["currency"] = currency->GetCurrency();
    // The pop-up panel that is open (settings, store, ...), by its object's name; absent when none is.
    for (auto* popup : world.FindObjectsOfType<ToggleableUI>())
        if (popup->IsOpen()) state["panel"] = popup->gameObject().name();
    // If several panels were open, each later one has replaced the name, so the last in look-up
    // order is reported.
    return state;
}

}  // namespace hayride::app
