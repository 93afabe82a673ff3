/*
 * Runs scenes frame by frame: Tick advances the clock, then takes Starts, input, fixed steps,
 * Update, routines, tweens, LateUpdate and rendering in a set order, with destruction and the
 * scene switch last. Work that would disturb a running pass is queued: Starts, ids to destroy and
 * the next scene's factory each wait for their own step. Routines are coroutines held in
 * routines_; stopping one only marks it, and a later sweep frees its frame. Systems outlive the
 * scenes, because unloading a scene calls into them.
 */
#include "engine/scene/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace engine {
// Held by unique_ptr, so a reference to an entry survives routines_ growing while the routine
// runs. Owners are kept as ids because they may be freed before the entry is.
struct World::RoutineEntry {
    uint64_t id;
    Routine::Handle handle;
    ObjectId owner;        // the component
    ObjectId ownerObject;  // its GameObject
    uint64_t queuedFrame = 0;
    double resumeAt = 0.0;
    bool running = false;
    bool finished = false;
};

World::World(const SystemList& systems) {
    for (const SystemList::Entry& e : systems.entries()) {
        for (auto& [type, sys] : systems_)
            if (type == e.type) throw std::logic_error("a world's system list names a system twice");
        // Constructed in order: a system may look up those declared before it.
        systems_.emplace_back(e.type, e.make(*this));
        // Bit p of the mask stands for phase p: a system added with Input (1) and Render (3) has
        // mask 2 + 8 = 10 and joins phases_[1] and phases_[3].
        for (size_t p = 0; p < kSystemPhaseCount; ++p)
            if (e.phases & (1u << p)) phases_[p].push_back(systems_.back().second.get());
    }
}

World::~World() {
    UnloadAll();
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    // These are plain pointers into systems_, so they go first. The systems are then popped from
    // the back, so one that looked up an earlier system is destroyed before it.
    for (auto& p : phases_) p.clear();
    while (!systems_.empty()) systems_.pop_back();
}

Scene& World::AddScene(std::unique_ptr<Scene> scene) {
    Scene& s = *scene;
    s.world_ = this;
    if (s.table_ != objects_) {
        // A scene made without this world's table: one no id was taken in yet becomes this world's;
        // one in use stays valid for as long as the world.
        if (s.table_->used() == 0)
            s.table_ = objects_;
        else
            adoptedTables_.push_back(s.table_);
    }
    scenes_.push_back(std::move(scene));
    // world_ and scenes_ are set by now, so Awake calls can reach the world. Listeners of
    // onSceneActivated come after every Awake of the load; Starts are still queued.
    s.Activate();
    onSceneActivated.Raise(s);
    return s;
}

// Only stores the factory; a second call in the same frame replaces the first.
void World::LoadSceneAtEndOfFrame(std::function<std::unique_ptr<Scene>()> factory) {
    pendingScene_ = std::move(factory);
}

void World::UnloadAll() {
    for (auto& s : scenes_) {
        // Systems are told while the scene's objects still exist, so they can let go of them.
        for (auto& [type, sys] : systems_) sys->OnSceneUnloading(*s);
        s->Unload();
    }
    scenes_.clear();
    pendingStarts_.clear();
    // Drops routines whose owner went with its scene. A coroutine frame may be destroyed only
    // while suspended, so a running one is left in the list.
    std::erase_if(routines_, [](auto& r) {
        if (Object::Resolve(r->owner)) return false;
        if (!r->running && r->handle) r->handle.destroy();
        return !r->running;
    });
}

// Queues the id, not a pointer: the object stays usable until FlushDestroyed, and an id queued
// twice does no harm, since TearDown returns at once for an object already being destroyed.
void World::Destroy(GameObject& object) {
    pendingDestroy_.push_back(object.id());
}
void World::Destroy(Component& component) {
    pendingDestroy_.push_back(component.id());
}

void World::QueueStart(Component& c) {
    pendingStarts_.emplace_back(&c);
}

void World::SetApplicationPaused(bool paused) {
    paused_ = paused;
    for (auto& s : scenes_) {
        // A copy, because a callback may create components that register in this list.
        auto listeners = s->pauseListeners_;
        for (Component* c : listeners)
            if (!c->destroying_ && c->isActiveAndEnabled())
                Invoke(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void World::ReportException(Component& c, const char* what, const char* message) {
    const std::string path = c.gameObject().path();
    std::string type = c.typeName().empty() ? "component" : c.typeName();
    Log::Error(std::string(what) + " of " + type + " on '" + path + "' failed: " + message);
}

void World::MissingSystem(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    // The demangler allocates with malloc, so the buffer is freed here, after name has copied it;
    // free accepts null.
    std::free(readable);
    throw std::logic_error(
        "this world has no " + name +
        " system: the world's SystemList must declare it (engine/world/StandardSystems.cpp)");
}

void World::RunStarts() {
    // Start may enable further components; they start in the same pass.
    while (!pendingStarts_.empty()) {
        // The batch is moved out so that a Start which queues others appends to a fresh list and
        // leaves this loop's iterators valid.
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& h : batch) {
            Component* c = h.get();
            // A skipped entry is not put back: a component inactive now must be queued again to
            // get its Start.
            if (!c || c->started_ || c->destroying_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            Invoke(*c, "Start", [&] { c->Start(); });
        }
    }
}

void World::RunUpdaters(std::vector<Component*> Scene::*list, void (Component::*method)(), const char* what) {
    // Indices rather than iterators, as a callback may add a scene and make scenes_ reallocate.
    for (size_t si = 0; si < scenes_.size(); ++si) {
        Scene& s = *scenes_[si];
        // Snapshot by count: components added during the pass join from the next one.
        auto& components = s.*list;
        size_t count = components.size();
        for (size_t i = 0; i < count && i < components.size(); ++i) {
            Component* c = components[i];
            // No update comes before Start. A component created during Update is past count this
            // frame; the next Tick runs its Start first and then its Update.
            if (c->destroying_ || !c->started_ || !c->isActiveAndEnabled()) continue;
            Invoke(*c, what, [&] { (c->*method)(); });
        }
    }
}

void World::RunFixedStep() {
    clock_.inFixedStep = true;
    clock_.fixedTime += clock_.fixedDeltaTime;
    // FixedUpdate comes before the systems, so what it sets is used by the same step's simulation.
    RunUpdaters(&Scene::fixedUpdaters_, &Component::FixedUpdate, "FixedUpdate");
    for (WorldSystem* sys : Phase(SystemPhase::FixedStep)) sys->FixedStep(clock_.fixedDeltaTime);
    clock_.inFixedStep = false;
}

void World::Tick(float realDeltaTime) {
    GameClock& c = clock_;
    ++c.frameCount;
    c.unscaledDeltaTime = realDeltaTime;
    c.unscaledTime += realDeltaTime;
    // The cap applies before the scale: a real 0.5 s with a maximum of 0.1 and a scale of 2 gives
    // 0.2, while unscaledTime still gains 0.5. At scale 0 no fixed time builds up, but Update
    // still runs.
    c.deltaTime = std::min(realDeltaTime, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;

    RunStarts();
    // 1. input: a touch read in this frame steers this frame's fixed steps
    for (WorldSystem* sys : Phase(SystemPhase::Input)) sys->ProcessInput();
    RunStarts();
    // 2. fixed steps; the small tolerance keeps float frame lengths from dropping a step
    accumulator_ += c.deltaTime;
    // With steps of 0.02, a frame of 0.05 runs two and carries 0.01 over; the next 0.05 makes 0.06
    // and runs three. fixedDeltaTime must be above zero for the loop to end.
    while (accumulator_ >= c.fixedDeltaTime - 1e-7) {
        accumulator_ -= c.fixedDeltaTime;
        RunFixedStep();
    }
    // A step taken within the tolerance can leave a tiny negative rest, which would otherwise be
    // carried over.
    if (accumulator_ < 0) accumulator_ = 0;
    RunStarts();
    // 3. Update
    RunUpdaters(&Scene::updaters_, &Component::Update, "Update");
    // 4. routines
    ResumeRoutines(false);
    // 5. tweens
    for (WorldSystem* sys : Phase(SystemPhase::Animate)) sys->Animate(c.deltaTime);
    // 6. LateUpdate
    RunUpdaters(&Scene::lateUpdaters_, &Component::LateUpdate, "LateUpdate");
    // 7. render
    for (WorldSystem* sys : Phase(SystemPhase::Render)) sys->Render();
    // 8. end of frame
    ResumeRoutines(true);
    // 9. destruction
    FlushDestroyed();
    // 10. scene switch
    SwitchPendingScene();
}

// Runs the routine up to its first wait before returning. One that ends at once still yields a
// handle, and its entry goes in the next sweep.
RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.destroying_) {
        h.destroy();  // an inactive object cannot run routines
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++nextRoutineId_;
    entry->handle = h;
    entry->owner = owner.id();
    entry->ownerObject = owner.gameObject().id();
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    Resume(e);
    return {e.id};
}

void World::Resume(RoutineEntry& e) {
    // While this is set no sweep destroys the frame, so a routine may stop itself: it runs on to
    // its next wait and is then freed.
    e.running = true;
    Component* owner = static_cast<Component*>(Object::Resolve(e.owner));
    try {
        e.handle.resume();
    } catch (const std::exception& ex) {
        if (owner) ReportException(*owner, "routine", ex.what());
        e.finished = true;
    } catch (...) {
        if (owner) ReportException(*owner, "routine", "unknown exception");
        e.finished = true;
    }
    e.running = false;
    if (e.handle.done()) e.finished = true;
    if (e.finished) return;
    auto& p = e.handle.promise();
    // A wait begun in frame 10 is not ready in that frame's ordinary pass, only from frame 11.
    // Seconds count scaled time: 1.5 asked at time 4.0 is due at 5.5.
    e.queuedFrame = clock_.frameCount;
    if (p.wait == RoutineWait::Seconds) e.resumeAt = clock_.time + p.seconds;
}

void World::ResumeRoutines(bool endOfFrame) {
    // Routines started by a resumed one lie past count and have already run to their first wait.
    size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.finished || e.running) continue;
        auto& p = e.handle.promise();
        bool ready = false;
        // No frame check here: a routine that began this wait in LateUpdate resumes in the same
        // frame.
        if (endOfFrame) {
            ready = p.wait == RoutineWait::EndOfFrame;
        } else if (e.queuedFrame < clock_.frameCount) {
            switch (p.wait) {
                case RoutineWait::NextFrame:
                    ready = true;
                    break;
                case RoutineWait::Seconds:
                    ready = clock_.time >= e.resumeAt - 1e-9;
                    break;
                case RoutineWait::Until:
                    // An empty condition counts as met; otherwise it is asked once per frame.
                    ready = !p.until || p.until();
                    break;
                default:
                    break;
            }
        }
        if (ready) Resume(e);
    }
    std::erase_if(routines_, [](auto& r) {
        if (!r->finished || r->running) return false;
        r->handle.destroy();
        return true;
    });
}

// Only marks the entry, so it can be called from inside a routine or during a pass over routines_
// without upsetting either.
void World::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines_)
        if (r->id == handle.id) r->finished = true;
}

void World::StopRoutinesOf(const Component& owner) {
    if (!owner.hasId()) return;  // a routine keeps its owner's id, so none is owned by it
    for (auto& r : routines_)
        if (r->owner == owner.id()) r->finished = true;
}

void World::StopRoutinesOf(const GameObject& owner) {
    if (!owner.hasId()) return;
    for (auto& r : routines_)
        if (r->ownerObject == owner.id()) r->finished = true;
}

// Counts suspended routines too, but not stopped ones still awaiting a sweep.
size_t World::runningRoutineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->finished; }));
}

void World::FlushDestroyed() {
    // Destroying may queue more (OnDestroy destroying others): loop until quiet.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (ObjectId id : batch) {
            Object* o = Object::Resolve(id);
            if (auto* go = dynamic_cast<GameObject*>(o))
                go->scene().TearDown(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                c->scene().TearDown(*c);
        }
        // Memory is freed only after the whole batch is torn down, so an OnDestroy can still reach
        // other objects of its batch.
        for (auto& s : scenes_) s->Compact();
    }
    // Teardown stops routines after the frame's last resume pass, so they are swept again here.
    std::erase_if(routines_, [](auto& r) {
        if (!r->finished || r->running) return false;
        r->handle.destroy();
        return true;
    });
}

void World::SwitchPendingScene() {
    if (!pendingScene_) return;
    // Emptied before the call, so a load requested by the factory or by an Awake of the new scene
    // is kept for the next frame's end.
    auto factory = std::move(pendingScene_);
    pendingScene_ = nullptr;
    std::unique_ptr<Scene> next;
    try {
        next = factory();
    } catch (const std::exception& e) {
        Log::Error(std::string("scene load failed: ") + e.what());
        return;
    }
    // The old scenes are still untouched here, so a factory that throws a std::exception or
    // returns null leaves the game where it was.
    if (!next) return;
    UnloadAll();
    AddScene(std::move(next));
}

}  // namespace engine
