#include "apps/hayride-sim/Simulator.h"

#include <cmath>
#include <functional>
#include <map>

#include "apps/common/AppSetup.h"
#include "apps/common/CommandLine.h"
#include "apps/common/TouchScript.h"
#include "apps/hayride-sim/Autopilot.h"
#include "apps/hayride-sim/Transcript.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/Analytics.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/StandardSystems.h"
#include "game/economy/CurrencyManager.h"
#include "game/flow/GameplayManager.h"
#include "game/player/FreeJoystick.h"
#include "game/player/PlayerMovement.h"

namespace hayride::sim {
namespace {

const char* kUsage =
    "usage: hayride-sim [--scene INDEX|NAME | --scene-file PATH] [--seconds S | --frames N] [--fps F]\n"
    "                   [--script FILE | --autopilot] [--seed N] [--data-dir DIR] [--assets DIR] "
    "[--transcript FILE|-]\n"
    "       hayride-sim --check [--scene-file PATH] [--assets DIR]\n"
    "See docs/sim.md.";

// Adding 0 turns a negative zero into 0, so that the transcript never reads "-0.0".
nlohmann::json Vec(engine::Vector3 v) {
    return {v.x + 0.0f, v.y + 0.0f, v.z + 0.0f};
}

// Follows the game's events for the transcript: the scene's level start and end.
class GameWatcher {
public:
    GameWatcher(engine::World& world, Transcript& out) : world_(world), out_(out) {
        world.onSceneActivated.Subscribe([this](engine::Scene& s) { OnScene(s); });
    }

    void Write(nlohmann::json event) {
        out_.Write(std::move(event), world_.clock().time, world_.clock().frameCount);
    }

private:
    void OnScene(engine::Scene& s) {
        Write({{"event", "scene_loaded"}, {"scene", s.name()}, {"index", s.buildIndex()}});
        gameplay_ = world_.FindObjectOfType<GameplayManager>(true);
        if (gameplay_) {
            gameplay_->onGameStarted.Subscribe([this] {
                startedAt_ = world_.clock().time;
                Write({{"event", "level_started"}});
            });
            gameplay_->onGameEnded.Subscribe([this] {
                endedAt_ = world_.clock().time;
                Write({{"event", "level_ended"}, {"levelTime", *endedAt_ - startedAt_.value_or(0.0)}});
            });
        }
        if (auto* currency = world_.FindObjectOfType<CurrencyManager>(true)) {
            // Only sales add currency while the level runs; only purchases take it away.
            currency->onCurrencyUpdated.Subscribe([this](int from, int to) {
                bool running = gameplay_ && gameplay_->IsGameRunning();
                const char* kind = to < from ? "purchase" : running ? "sale" : "grant";
                Write({{"event", kind}, {"amount", static_cast<long long>(to) - from}, {"currency", to}});
            });
        }
    }

public:
    std::optional<double> startedAt_, endedAt_;

private:
    GameplayManager* gameplay_ = nullptr;

    engine::World& world_;
    Transcript& out_;
};

nlohmann::json FinalState(engine::World& world) {
    nlohmann::json state = {{"event", "state"}};
    if (auto* mover = world.FindObjectOfType<PlayerMovement>(true)) {
        state["vehicle"] = {{"position", Vec(mover->transform().position())},
                            {"rotation", Vec(mover->transform().eulerAngles())}};
    }
    if (auto* gm = world.FindObjectOfType<GameplayManager>(true)) state["running"] = gm->IsGameRunning();
    if (auto* joystick = world.FindObjectOfType<FreeJoystick>(true)) {
        engine::Vector2 d = joystick->Direction();
        state["joystick"] = {d.x, d.y};
    }
    return state;
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    o.assets = app::DefaultAssetsFolder();
    std::string v;
    auto take = [&](app::CommandLine& c) {
        if (c.Is("--autopilot")) {
            o.autopilot = true;
        } else if (c.Is("--check")) {
            o.check = true;
        } else if (c.Is("--scene", v)) {
            o.scene = v;
        } else if (c.Is("--scene-file", v)) {
            o.sceneFile = v;
        } else if (c.Is("--assets", v)) {
            o.assets = v;
        } else if (c.Is("--data-dir", v)) {
            o.dataDir = v;
        } else if (c.Is("--script", v)) {
            o.script = v;
        } else if (c.Is("--transcript", v)) {
            o.transcript = v;
        } else if (c.Is("--fps", v)) {
            o.fps = std::stod(v);
            if (!(o.fps > 0 && o.fps <= 1000)) throw std::invalid_argument("fps");
        } else if (c.Is("--seconds", v)) {
            o.seconds = std::stod(v);
            if (!(*o.seconds >= 0)) throw std::invalid_argument("seconds");
        } else if (c.Is("--frames", v)) {
            o.frames = std::stol(v);
            if (*o.frames < 0) throw std::invalid_argument("frames");
        } else if (c.Is("--seed", v)) {
            o.seed = std::stoull(v);
        } else {
            return false;
        }
        return true;
    };
    if (!app::CommandLine(argc, argv).Parse(take, kUsage, error)) return std::nullopt;
    return o;
}

int Check(const Options& o) {
    app::RegisterAllTypes();
    engine::World world{engine::StandardSystems()};
    std::string error;
    auto build = engine::BuildList::Load(o.assets, error);
    int failures = 0;
    if (!build) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto& manager = world.system<engine::SceneManager>();
    manager.SetBuildList(*build);
    for (int i = 0; i < manager.sceneCountInBuildSettings(); ++i) {
        engine::SceneLoadResult r = manager.ReadScene(i);
        for (auto& e : r.errors) std::fprintf(stderr, "%s\n", e.c_str());
        failures += r.ok() ? 0 : 1;
        std::printf("%s %d %s\n", r.ok() ? "ok  " : "FAIL", i,
                    build->scenes[static_cast<size_t>(i)].path.c_str());
    }
    if (!o.sceneFile.empty()) {
        engine::SceneLoadResult r = engine::SceneLoader().LoadFile(o.sceneFile);
        for (auto& e : r.errors) std::fprintf(stderr, "%s\n", e.c_str());
        failures += r.ok() ? 0 : 1;
        std::printf("%s %s\n", r.ok() ? "ok  " : "FAIL", o.sceneFile.c_str());
    }
    return failures ? 1 : 0;
}

int Run(const Options& o) {
    Transcript out(o.transcript);
    if (!out.ok()) {
        std::fprintf(stderr, "cannot write the transcript to %s\n", o.transcript.c_str());
        return 2;
    }
    TouchScript script;
    if (!o.script.empty()) {
        std::string error;
        auto parsed = TouchScript::Load(o.script, error);
        if (!parsed) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        script = *parsed;
    }
    if (std::string error = app::SetUpStorage(o.dataDir); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (o.seed) engine::Random::InitState(*o.seed);
    app::RegisterAllTypes();

    engine::World world{engine::StandardSystems()};
    GameWatcher watcher(world, out);
    engine::Log::SetSink([&](engine::Log::Level level, std::string_view message) {
        std::fprintf(stderr, "[%s] %.*s\n", engine::Log::LevelName(level), static_cast<int>(message.size()),
                     message.data());
        watcher.Write(
            {{"event", "log"}, {"level", engine::Log::LevelName(level)}, {"message", std::string(message)}});
    });

    // Sounds, haptics and SDK events go to the transcript as they happen; nothing is heard.
    auto recorder = std::make_unique<engine::RecordingAudioDevice>();
    recorder->onPlay.Subscribe([&](const engine::PlayedSound& s) {
        watcher.Write({{"event", "sound"}, {"clip", s.clip}, {"source", s.source}, {"oneShot", s.oneShot}});
    });
    engine::ScopedAudioDevice audio(std::move(recorder));
    auto haptics = std::make_unique<engine::RecordingHaptics>();
    haptics->onImpact.Subscribe([&](const engine::HapticRecord& h) {
        watcher.Write({{"event", "haptic"}, {"impact", engine::HapticImpactName(h.impact)}});
    });
    auto previousHaptics = engine::Haptics::SetCurrent(std::move(haptics));
    auto sdkListener = engine::Analytics::Global().AddListener([&](const engine::AnalyticsEvent& e) {
        watcher.Write({{"event", "sdk"}, {"name", e.name}, {"fields", e.fields}});
    });
    struct Restore {
        std::function<void()> f;
        ~Restore() { f(); }
    } restore{[&] {
        engine::Analytics::Global().RemoveListener(sdkListener);
        engine::Haptics::SetCurrent(std::move(previousHaptics));
    }};

    auto& manager = world.system<engine::SceneManager>();
    std::string error;
    auto build = engine::BuildList::Load(o.assets, error);
    if (!build) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    manager.SetBuildList(*build);
    if (!o.sceneFile.empty()) {
        engine::SceneLoadResult r = engine::SceneLoader().LoadFile(o.sceneFile, -1);
        for (auto& e : r.errors) std::fprintf(stderr, "%s\n", e.c_str());
        if (!r.ok()) return 1;
        world.AddScene(std::move(r.scene));
    } else {
        int index = build->IndexOf(o.scene);
        if (index < 0) {
            char* end = nullptr;
            long n = std::strtol(o.scene.c_str(), &end, 10);
            index = (end && *end == '\0' && !o.scene.empty()) ? static_cast<int>(n) : -1;
        }
        if (index < 0 || index >= manager.sceneCountInBuildSettings()) {
            std::fprintf(stderr, "no scene '%s' in the build\n", o.scene.c_str());
            return 2;
        }
        if (!manager.LoadSceneNow(index)) return 1;
    }

    const float dt = static_cast<float>(1.0 / o.fps);
    double defaultSeconds = o.autopilot ? 900.0 : 10.0;
    long frames =
        o.frames ? *o.frames : static_cast<long>(std::llround(o.seconds.value_or(defaultSeconds) * o.fps));
    std::optional<Autopilot> autopilot;
    if (o.autopilot)
        autopilot.emplace(world, world.system<engine::EventSystem>().input(),
                          [&](nlohmann::json e) { watcher.Write(std::move(e)); });
    long framesAfterEnd = -1;  // the autopilot's run ends one second after the level does
    size_t next = 0;
    std::map<int, engine::Vector2> lastPosition;  // an "up" is where its finger last was
    auto& input = world.system<engine::EventSystem>().input();
    for (long f = 0; f < frames; ++f) {
        // Commands take effect in the first frame whose start time reaches theirs.
        double now = world.clock().time;
        while (next < script.commands.size() && script.commands[next].time <= now + 1e-9) {
            const ScriptCommand& c = script.commands[next++];
            switch (c.kind) {
                case ScriptCommand::Kind::Down:
                    input.Down(c.pointer, lastPosition[c.pointer] = {c.x, c.y});
                    break;
                case ScriptCommand::Kind::Move:
                    input.Move(c.pointer, lastPosition[c.pointer] = {c.x, c.y});
                    break;
                case ScriptCommand::Kind::Up:
                    input.Up(c.pointer, lastPosition[c.pointer]);
                    break;
                case ScriptCommand::Kind::Pause:
                    world.SetApplicationPaused(true);
                    watcher.Write({{"event", "paused"}});
                    break;
                case ScriptCommand::Kind::Resume:
                    world.SetApplicationPaused(false);
                    watcher.Write({{"event", "resumed"}});
                    break;
            }
        }
        if (autopilot) {
            autopilot->BeforeFrame();
            if (autopilot->finished() && framesAfterEnd < 0) framesAfterEnd = static_cast<long>(o.fps);
            if (framesAfterEnd == 0) break;
            if (framesAfterEnd > 0) --framesAfterEnd;
        }
        world.Tick(dt);
    }
    watcher.Write(FinalState(world));
    if (autopilot) {
        bool completed = watcher.endedAt_.has_value();
        nlohmann::json result = {{"event", "autopilot_result"}, {"completed", completed}};
        if (completed) result["levelTime"] = *watcher.endedAt_ - watcher.startedAt_.value_or(0.0);
        watcher.Write(result);
        if (!completed) {
            std::fprintf(stderr, "the autopilot did not finish the level in time\n");
            engine::Log::SetSink({});
            return 1;
        }
    }
    engine::Log::SetSink({});
    return 0;
}

}  // namespace hayride::sim
