#pragma once
// The running game: the loaded scenes, the clock, the frame loop, timed routines, deferred
// destruction, scene switching and application pause, and the systems the world is built with.
// A world holds all of its state (ids, cameras, screen, clock, random draws, services): worlds live
// side by side, on one thread or on several (one thread per world at a time).
//
// Frame order (Tick); which systems run at steps 1, 2, 5 and 7, and in what order, is the world's
// SystemList (for the game: engine/world/StandardSystems.cpp):
//   1. the Input systems (pointer input to the event system, background scene loads), so a touch read
//      in a frame moves the vehicle in that frame's fixed steps
//   2. fixed steps from the accumulator: FixedUpdate, then the FixedStep systems (physics, contacts)
//   3. Update
//   4. timed routines waiting for a frame, for seconds or for a condition
//   5. the Animate systems (tweens)
//   6. LateUpdate
//   7. the Render systems
//   8. routines waiting for the end of the frame
//   9. deferred destruction
//  10. a pending scene load is switched in
// Pending Start calls run before steps 1, 2 and 3: a component made by the input starts before the
// fixed steps, one made in a fixed step (a trigger callback) before the frame's Update.

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/CameraRegistry.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameClock.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Screen.h"
#include "engine/scene/SystemList.h"
#include "engine/scene/WorldServices.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class World {
public:
    // Builds the world with its systems, made in the list's order (destroyed in reverse). Without a
    // list the world has none: enough for scenes, routines and the clock alone.
    explicit World(const SystemList& systems = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The id table of this world's objects; the scenes made for this world share it.
    ObjectTable& objects() const { return *objects_; }
    const std::shared_ptr<ObjectTable>& sharedObjects() const { return objects_; }

    GameClock& clock() { return clock_; }
    const GameClock& clock() const { return clock_; }
    // The screen this world draws to; the host sets it from the window or viewport.
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    // The data folder, preferences, haptics, analytics, audio device and type registry this world uses.
    WorldServices& services() { return services_; }
    const WorldServices& services() const { return services_; }
    // The random generator of everything running in this world (seeded by tests and the simulator).
    Random& random() { return random_; }
    // The cameras enabled in this world (see Camera::main and VirtualCamera::live).
    CameraRegistry& cameras() { return cameras_; }
    const CameraRegistry& cameras() const { return cameras_; }

    // Runs one frame of realDeltaTime seconds.
    void Tick(float realDeltaTime);

    // Scenes. Adding a scene runs its Awake and OnEnable calls (every Awake before any Start).
    Scene& AddScene(std::unique_ptr<Scene> scene);
    // Replaces every loaded scene with the one the factory makes, at the end of the current frame
    // (step 10). A factory that throws leaves the loaded scenes running and logs the error.
    void LoadSceneAtEndOfFrame(std::function<std::unique_ptr<Scene>()> factory);
    // Whether this frame ends in such a switch (a load was asked for and not yet switched in).
    bool sceneSwitchPending() const { return static_cast<bool>(pendingScene_); }
    // Unloads every scene now (OnDisable and OnDestroy of all their components).
    void UnloadAll();
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Raised after a scene was added and woken.
    Event<Scene&> onSceneActivated;
    Scene* activeScene() const { return scenes_.empty() ? nullptr : scenes_.front().get(); }

    // Deferred destruction: the object (with its subtree) or component goes at step 9.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // Application pause and resume: OnApplicationPause(paused) on every active component.
    void SetApplicationPaused(bool paused);
    bool isPaused() const { return paused_; }

    // First component of type T in hierarchy order over the loaded scenes; inactive objects only when
    // includeInactive. Both finds cost the components of type T, not the scene (per-type lists).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& s : scenes_) {
            T* found = nullptr;
            const Component* at = nullptr;
            s->ForEachComponentOfType<T>([&](T& t, const Component& c) {
                if (!includeInactive && !c.gameObject().activeInHierarchy()) return;
                if (!at || Scene::HierarchyBefore(c, *at)) {
                    found = &t;
                    at = &c;
                }
            });
            if (found) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& s : scenes_) {
            std::vector<std::pair<const Component*, T*>> found;
            s->ForEachComponentOfType<T>([&](T& t, const Component& c) {
                if (includeInactive || c.gameObject().activeInHierarchy()) found.emplace_back(&c, &t);
            });
            std::stable_sort(found.begin(), found.end(),
                             [](auto& a, auto& b) { return Scene::HierarchyBefore(*a.first, *b.first); });
            for (auto& f : found) out.push_back(f.second);
        }
        return out;
    }

    // The world's system of type T. Systems are made only when the world is built: one missing from
    // its SystemList is a programming error, thrown as std::logic_error naming the type.
    template <class T>
    T& system() const {
        if (T* found = findSystem<T>()) return *found;
        MissingSystem(typeid(T));
    }
    // The system of type T, nullptr when the world was built without one.
    template <class T>
    T* findSystem() const {
        for (auto& [type, sys] : systems_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(sys.get());
        return nullptr;
    }

    // Timed routines (use Component::StartRoutine).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    void StopRoutinesOf(const GameObject& owner);
    size_t runningRoutineCount() const;

    // Runs a component callback; an exception ends that callback only and is logged.
    template <class F>
    void Invoke(Component& c, const char* what, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportException(c, what, e.what());
        } catch (...) {
            ReportException(c, what, "unknown exception");
        }
    }

    // Queues a component for its Start call.
    void QueueStart(Component& c);

private:
    struct RoutineEntry;

    void RunStarts();
    void RunFixedStep();
    void RunUpdaters(std::vector<Component*> Scene::*list, void (Component::*method)(), const char* what);
    void ResumeRoutines(bool endOfFrame);
    void Resume(RoutineEntry& entry);
    void FlushDestroyed();
    void SwitchPendingScene();
    void ReportException(Component& c, const char* what, const char* message);
    [[noreturn]] static void MissingSystem(const std::type_info& type);
    const std::vector<WorldSystem*>& Phase(SystemPhase p) const { return phases_[static_cast<size_t>(p)]; }

    // First: the tables outlive every scene and every id the world keeps.
    std::shared_ptr<ObjectTable> objects_ = std::make_shared<ObjectTable>();
    // Tables of scenes made on their own that were already in use when added (ids taken in them live on).
    std::vector<std::shared_ptr<ObjectTable>> adoptedTables_;
    GameClock clock_;
    Screen screen_;
    CameraRegistry cameras_;
    Random random_;
    WorldServices services_;
    double accumulator_ = 0.0;
    bool paused_ = false;
    std::vector<std::unique_ptr<Scene>> scenes_;
    // Fixed once the constructor returns: the frame walks these lists, so nothing may join them.
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
    std::array<std::vector<WorldSystem*>, kSystemPhaseCount> phases_;
    std::vector<Handle<Component>> pendingStarts_;
    std::vector<ObjectId> pendingDestroy_;
    std::function<std::unique_ptr<Scene>()> pendingScene_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextRoutineId_ = 0;
};

}  // namespace engine
