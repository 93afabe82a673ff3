// The dialogue panel of the dialogue sandbox: hidden until a conversation starts, the AI line above
// the choices, correct choices first with their images, and the panel gone after the end.
#include <gtest/gtest.h>

#include <memory>

#include "apps/common/AppSetup.h"
#include "apps/common/AssetRoot.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Random.h"
#include "engine/io/MemoryPreferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/StandardSystems.h"
#include "game/kits/AIConverstant.h"
#include "game/kits/DialogueUI.h"
#include "game/kits/PlayerConversant.h"

namespace {

using namespace engine;
using namespace hayride;

TEST(DialogueView, ChoicesShowCorrectFirstAndTheChosenBranchEndsThePanel) {
    app::RegisterAllTypes();
    World world(StandardSystems());
    world.random().InitState(7);
    auto build = BuildList::Load(app::FindAssetRoot().assets);
    ASSERT_TRUE(build) << build.error().message;
    auto& manager = world.system<SceneManager>();
    manager.SetBuildList(*build);
    ASSERT_TRUE(manager.LoadSceneNow(build->IndexOf("kit-dialogue")));
    auto frame = [&] { world.Tick(1.0f / 60.0f); };
    frame();

    DialogueUI* view = world.FindObjectOfType<DialogueUI>(true);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->gameObject().activeSelf());  // no conversation yet
    world.FindObjectOfType<AIConverstant>()->StartConverstation();
    frame();
    ASSERT_TRUE(view->gameObject().activeSelf());
    EXPECT_EQ(view->answerText.get()->text, "Will you help me bring the hay in before the rain?");
    // Authored wrong, right, wrong: shown right first, then the wrong ones in their order.
    Transform& choices = view->choiceRoot.get()->transform();
    ASSERT_EQ(choices.childCount(), 3);
    const char* expected[] = {"Of course, hop on!", "Do it yourself.", "Maybe tomorrow."};
    const char* images[] = {"circle", "triangle", "triangle"};
    for (int i = 0; i < 3; ++i) {
        GameObject& choice = choices.GetChild(i)->gameObject();
        EXPECT_EQ(choice.GetComponentInChildren<Text>()->text, expected[i]);
        EXPECT_EQ(choice.GetComponentInChildren<Image>()->sprite, images[i]);
    }

    // "Maybe tomorrow." leads to another AI line with two choices: the list is built anew.
    choices.GetChild(2)->gameObject().GetComponent<Button>()->Press();
    frame();
    EXPECT_EQ(view->answerText.get()->text, "Tomorrow it will be wet. Please?");
    int live = 0;
    for (Transform* c : choices.children()) live += c->gameObject().isDestroying() ? 0 : 1;
    EXPECT_EQ(live, 2);
    EXPECT_EQ(choices.childCount(), 2);  // the old ones went at the end of the frame

    // "Do it yourself." ends badly: the last line stays for secondsToQuit, then the panel hides.
    choices.GetChild(1)->gameObject().GetComponent<Button>()->Press();
    frame();
    EXPECT_EQ(view->answerText.get()->text, "Then get off my field!");
    PlayerConversant* conversant = world.FindObjectOfType<PlayerConversant>(true);
    for (int i = 0; i < 110; ++i) frame();
    EXPECT_TRUE(conversant->IsActive());
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_FALSE(conversant->IsActive());
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_EQ(view->answerText.get()->text, "");
}

}  // namespace
