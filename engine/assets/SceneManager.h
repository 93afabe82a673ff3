#pragma once
// Scene management by build index or name: single-scene loads that replace every loaded scene at the
// end of the frame, and background loads whose progress reaches 0.9 when the scene's data is read and
// whose isDone turns true once the scene is active. One per World (world.system<SceneManager>()).

#include <memory>
#include <string>

#include "engine/assets/BuildList.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/World.h"

namespace engine {

// A background load; shared by the manager and whoever polls it.
struct AsyncOperation {
    float progress = 0.0f;  // 0.9 once the data is read
    bool isDone = false;    // the scene is active
    bool failed = false;    // the scene could not be loaded (errors were logged)
};

class SceneManager final : public WorldSystem {
public:
    explicit SceneManager(World& world);
    ~SceneManager() override;

    void SetBuildList(BuildList list) { build_ = std::move(list); }
    const BuildList& buildList() const { return build_; }
    // The loader and the levels: what the level cycle walks (sandboxes come after and are not counted).
    int sceneCountInBuildSettings() const { return static_cast<int>(build_.scenes.size()); }
    Scene* GetActiveScene() const { return world_.activeScene(); }
    // Game seconds since the last scene became active (or since this manager was made, before any).
    float timeSinceLevelLoad() const { return static_cast<float>(world_.clock().time - levelLoadTime_); }

    // Loads a build scene now (for the app's first scene and tests); null with errors logged on failure.
    Scene* LoadSceneNow(int buildIndex);
    // Single-scene loads at the end of the frame. An unknown index or name logs an error and does nothing.
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    // Background single-scene load: the data is read in the next frame, the scene switched in at its end.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Reads and builds a build scene now, ahead of a LoadScene of it, in a second world's id table:
    // nothing of it wakes (its objects run no callback until LoadScene adds it at the end of that
    // frame, as a load that read it then would). A later PrepareScene replaces it; a load of another
    // scene drops it. False, with the errors logged, when it does not load.
    bool PrepareScene(int buildIndex);
    // The build index of the scene prepared ahead, or -1.
    int preparedIndex() const { return prepared_ ? preparedIndex_ : -1; }

    // Reads one build scene without adding it anywhere.
    SceneLoadResult ReadScene(int buildIndex) const;

    void ProcessInput() override;

private:
    World& world_;
    BuildList build_;
    SceneLoader loader_;
    struct Pending {
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
        uint64_t requestedFrame;
    };
    std::vector<Pending> async_;
    // The scene prepared ahead and the world whose ids it was built with (the scene keeps the table
    // alive once added to this manager's world).
    std::unique_ptr<World> preparing_;
    std::unique_ptr<Scene> prepared_;
    int preparedIndex_ = -1;
    std::shared_ptr<AsyncOperation> activating_;
    SubscriptionId activatedSub_ = 0;
    double levelLoadTime_ = 0.0;  // game time of the frame in which the last scene became active
};

}  // namespace engine
