#include "apps/common/GameState.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/carts/CartsManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UpgradeUI.h"
#include "game/field/FieldManager.h"
#include "game/field/Harvestable.h"
#include "game/flow/GameplayManager.h"
#include "game/flow/LoadingBar.h"
#include "game/leaderboard/CompletionCard.h"
#include "game/leaderboard/LevelScore.h"
#include "game/player/FreeJoystick.h"
#include "game/player/HarvestablePointer.h"
#include "game/player/PlayerMovement.h"
#include "game/settings/ProgressRow.h"
#include "game/settings/ToggleableUI.h"
#include "game/store/StoreItemUI.h"
#include "game/tutorial/DragHint.h"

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
        if (engine::Image* fill = bar->fillImage.get()) state["loading"] = fill->fillAmount();
    }
    if (auto* currency = world.FindObjectOfType<CurrencyManager>(true))
        state["currency"] = currency->GetCurrency();
    // The pop-up panel that is open (settings, store, ...), by its object's name; absent when none is.
    for (auto* popup : world.FindObjectsOfType<ToggleableUI>())
        if (popup->IsOpen()) state["panel"] = popup->gameObject().name();
    // The settings panel's Progress row line (a backup offered, a file refused) while it says one.
    if (auto* row = world.FindObjectOfType<ProgressRow>(true); row && !row->line().empty())
        state["progress"] = row->line();
    // What the player sees of the level: the drag hint, full carts, the crops still standing, the
    // arrow's crop (when it shows), refused presses answered so far (upgrade and store rows), the
    // level's earnings and the completion card's amount while it is up.
    if (auto* hint = world.FindObjectOfType<DragHint>(true))
        state["dragHint"] = hint->gameObject().activeInHierarchy();
    if (auto* carts = world.FindObjectOfType<CartsManager>(true)) state["cartsFull"] = carts->IsFull();
    if (auto* field = world.FindObjectOfType<FieldManager>(true))
        state["remaining"] = field->GetRemainingCount();
    if (auto* arrow = world.FindObjectOfType<HarvestablePointer>(true)) {
        Harvestable* crop = arrow->pointedHarvestable();
        if (crop && arrow->pointer && arrow->pointer->activeInHierarchy()) {
            const engine::Vector3 at = crop->transform().position();
            state["pointer"] = {at.x + 0.0f, at.z + 0.0f};
        }
    }
    int refused = 0;
    for (auto* row : world.FindObjectsOfType<UpgradeUI>(true)) refused += row->refusals();
    for (auto* row : world.FindObjectsOfType<StoreItemUI>(true)) refused += row->refusals();
    state["refused"] = refused;
    if (auto* score = world.FindObjectOfType<LevelScore>(true)) state["earnings"] = score->earnings();
    if (auto* card = world.FindObjectOfType<CompletionCard>()) {
        if (engine::Text* amount = card->earningsText.get()) state["card"] = amount->text;
    }
    return state;
}

}  // namespace hayride::app
