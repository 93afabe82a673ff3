/*
 * Reads scenes by build index and hands them to the world, at once in LoadSceneNow and otherwise
 * through a callback run at the end of the frame. LoadScene queues that callback directly;
 * LoadSceneAsync only records a request, which ProcessInput reads in a later frame and then
 * queues. The activation handler restarts the level clock and finishes the operation held in
 * activating_.
 */
#include "engine/assets/SceneManager.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// A load's errors, one log line each.
void LogErrors(const Error& error) {
    for (const std::string& line : error.Lines()) Log::Error(line);
}

}  // namespace

SceneManager::SceneManager(World& world)
    : world_(world),
      loader_(world.services().types ? *world.services().types : TypeRegistry::Global()),
      levelLoadTime_(world.clock().time) {
    loader_.SetObjectTable(world.sharedObjects());
    activatedSub_ = world_.onSceneActivated.Subscribe([this](Scene&) {
        levelLoadTime_ = world_.clock().time;
        if (activating_) {
            activating_->isDone = true;
            activating_ = nullptr;
        }
    });
}

SceneManager::~SceneManager() {
    // The handler captures this, so it must not outlive the manager.
    world_.onSceneActivated.Unsubscribe(activatedSub_);
}

SceneLoadResult SceneManager::ReadScene(int buildIndex) const {
    const BuildEntry* entry = build_.Entry(buildIndex);
    if (!entry)
        return Error::Of("scene build index " + std::to_string(buildIndex) + " is not in the build (" +
                         std::to_string(build_.loadableCount()) + " scenes)");
    const BuildEntry& e = *entry;
    SceneLoadResult r = loader_.LoadFile(e.path, buildIndex);
    if (r) r.value()->setName(e.name);
    return r;
}

Scene* SceneManager::LoadSceneNow(int buildIndex) {
    SceneLoadResult r = ReadScene(buildIndex);
    if (!r) {
        LogErrors(r.error());
        return nullptr;
    }
    // Unloading waits until the read has succeeded, so a failed load leaves the current scenes in
    // place.
    world_.UnloadAll();
    return &world_.AddScene(std::move(r).value());
}

bool SceneManager::PrepareScene(int buildIndex) {
    const BuildEntry* entry = build_.Entry(buildIndex);
    if (!entry) {
        Log::Error("cannot prepare scene " + std::to_string(buildIndex) + ": not in the build");
        return false;
    }
    // Dropped before the read, so that after a failure preparedIndex() gives -1 and not the
    // earlier scene.
    prepared_.reset();
    preparing_ = std::make_unique<World>();
    SceneLoader loader(world_.services().types ? *world_.services().types : TypeRegistry::Global());
    loader.SetObjectTable(preparing_->sharedObjects());
    SceneLoadResult r = loader.LoadFile(entry->path, buildIndex);
    if (!r) {
        LogErrors(r.error());
        return false;
    }
    prepared_ = std::move(r).value();
    prepared_->setName(entry->name);
    preparedIndex_ = buildIndex;
    return true;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!build_.Entry(buildIndex)) {
        Log::Error("cannot load scene " + std::to_string(buildIndex) + ": not in the build");
        return;
    }
    world_.LoadSceneAtEndOfFrame([this, buildIndex]() -> std::unique_ptr<Scene> {
        // Taken whatever its index: with scene 3 prepared, a load of 4 empties prepared_, reads 4
        // from its file and destroys 3 on return. This runs at the end of the frame, so a
        // PrepareScene made after LoadScene still counts.
        std::unique_ptr<Scene> ahead = std::move(prepared_);
        preparing_.reset();  // the prepared scene holds on to the ids it was built with
        if (ahead && preparedIndex_ == buildIndex) return ahead;
        SceneLoadResult r = ReadScene(buildIndex);
        if (!r) {
            LogErrors(r.error());
            return nullptr;
        }
        return std::move(r).value();
    });
}

void SceneManager::LoadScene(const std::string& name) {
    int index = build_.IndexOf(name);
    if (index < 0) {
        Log::Error("cannot load scene '" + name + "': not in the build");
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    async_.push_back({buildIndex, op, world_.clock().frameCount});
    return op;
}

void SceneManager::ProcessInput() {
    // Background loads read their data in the frame after the request and switch in at its end.
    auto pending = std::move(async_);
    // A moved-from vector has unspecified contents, and requests that must wait are pushed back
    // into it below.
    async_.clear();
    for (auto& p : pending) {
        // A request made in frame 10 stays queued while the count is 10 and is read once it
        // reaches 11.
        if (p.requestedFrame >= world_.clock().frameCount) {
            async_.push_back(std::move(p));
            continue;
        }
        // Shared so that the lambda below stays copyable although the scene inside can only be
        // moved.
        auto result = std::make_shared<SceneLoadResult>(ReadScene(p.buildIndex));
        if (!*result) {
            LogErrors(result->error());
            // isDone stays false after a failure, so whoever polls must test both flags.
            p.op->failed = true;
            continue;
        }
        p.op->progress = 0.9f;
        activating_ = p.op;
        world_.LoadSceneAtEndOfFrame([result]() { return std::move(*result).value(); });
    }
}

}  // namespace engine
