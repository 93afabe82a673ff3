/*
 * Runs game scenes without a window for a set number of frames and writes what happens in them to
 * a transcript. ParseOptions turns the command line into Options, and Run or Check takes it from
 * there: Check only reads the scenes and reports those that fail, while Run splits the scene list
 * and gives each name to RunOne, on several threads when asked. RunOne hooks a GameWatcher into
 * the world before the first scene arrives, steps the frames with a touch script or the autopilot,
 * then writes the final state. Game events, logs, sounds and haptics pass through the watcher,
 * which stamps them with the world's clock. Statuses rise with severity, so Run returns the
 * largest one.
 */
#include "apps/hayride-sim/Simulator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "apps/common/AppSetup.h"
#include "apps/common/AssetRoot.h"
#include "apps/common/CommandLine.h"
#include "apps/common/GameHost.h"
#include "apps/common/GameState.h"
#include "apps/common/TouchScript.h"
#include "apps/hayride-sim/Autopilot.h"
#include "apps/hayride-sim/Transcript.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/SceneWriter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/Screen.h"
#include "engine/services/Analytics.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/StandardSystems.h"
#include "game/economy/CurrencyManager.h"
#include "game/flow/GameplayManager.h"
#include "platform/headless/HeadlessPlatform.h"

namespace hayride::sim {
namespace {

const char* kUsage =
    "usage: hayride-sim [--scene INDEX|NAME | --scene-file PATH] [--seconds S | --frames N] [--fps F]\n"
    "                   [--script FILE | --autopilot] [--seed N] [--data-dir DIR] [--assets DIR] "
    "[--transcript FILE|-]\n"
    "                   [--size WxH] [--touches FILE]\n"
    "       hayride-sim --scene A,B,... --data-dir DIR [--jobs N] [the options of one run]\n"
    "                   [--dump-scene FILE] [--kill-at N] [--kill-points FILE] [--timing FILE]\n"
    "       hayride-sim --check [--scene-file PATH] [--assets DIR]\n"
    "See docs/sim.md.";

// Follows the game's events for the transcript: the scene's level start and end.
class GameWatcher {
public:
    // Keeps references to both arguments, so the world and the transcript must outlive the
    // watcher's last event. Subscribing here, before a scene is active, is what lets the first
    // scene be reported too.
    GameWatcher(engine::World& world, Transcript& out) : world_(world), out_(out) {
        world.onSceneActivated.Subscribe([this](engine::Scene& s) { OnScene(s); });
    }

    // Stamps the event with the world's clock at the moment of the call, not with wall time, so a
    // line's time can be compared with the level times kept below.
    void Write(nlohmann::json event) {
        out_.Write(std::move(event), world_.clock().time, world_.clock().frameCount);
    }

private:
    // Runs again for each scene activated, since the managers it listens to are looked up afresh
    // each time. The totals and the start and end times are not reset here: they carry over from
    // one scene to the next, and a later start or end replaces the earlier one.
    void OnScene(engine::Scene& s) {
        Write({{"event", "scene_loaded"}, {"scene", s.name()}, {"index", s.buildIndex()}});
        gameplay_ = world_.FindObjectOfType<GameplayManager>(true);
        if (gameplay_) {
            gameplay_->onGameStarted.Subscribe([this] {
                startedAt_ = world_.clock().time;
                Write({{"event", "level_started"}});
            });
            // The end time is stored before the event is written because the level time is worked
            // out from it. A level whose start was not seen counts from time 0.
            gameplay_->onGameEnded.Subscribe([this] {
                endedAt_ = world_.clock().time;
                Write({{"event", "level_ended"}, {"levelTime", *endedAt_ - startedAt_.value_or(0.0)}});
            });
        }
        if (auto* currency = world_.FindObjectOfType<CurrencyManager>(true)) {
            // Only sales add currency while the level runs; only purchases take it away.
            currency->onCurrencyUpdated.Subscribe([this](int from, int to) {
                // The direction of the change and the level's state together choose the kind.
                // While the level runs, 100 to 70 is a purchase of -30 and 70 to 90 is a sale of
                // 20. A rise outside a running level, or in a scene without a GameplayManager, is
                // a grant and enters none of the totals.
                bool running = gameplay_ && gameplay_->IsGameRunning();
                const char* kind = to < from ? "purchase" : running ? "sale" : "grant";
                // Widened before the subtraction, so two int values far apart cannot overflow it.
                long long amount = static_cast<long long>(to) - from;
                if (to < from) {
                    ++purchases_;
                    // The amount is negative here, so subtracting it makes the total grow: a
                    // change of -30 adds 30 to what was spent.
                    spent_ -= amount;
                } else if (running) {
                    ++sales_;
                    earned_ += amount;
                }
                Write({{"event", kind}, {"amount", static_cast<long long>(to) - from}, {"currency", to}});
            });
        }
    }

public:
    // Read by RunOne once the frames are over. The times stay empty until the event has happened,
    // which is how a level that never ended is told from one that ended at time 0.
    std::optional<double> startedAt_, endedAt_;
    int sales_ = 0, purchases_ = 0;
    long long earned_ = 0, spent_ = 0;

private:
    // Not owned; null until a scene with a GameplayManager is activated, and looked up again at
    // each activation.
    GameplayManager* gameplay_ = nullptr;

    engine::World& world_;
    Transcript& out_;
};

// Crash tests: lists every change to a file (engine/io's kill points) and kills the process at the
// chosen one, before the change is made, as a kill at that moment would.
bool WatchKillPoints(const Options& o) {
    // With neither option given no hook is set. Runs of several scenes depend on this:
    // ParseOptions refuses both options there, so the threads never compete to set a hook or share
    // one count.
    if (o.killAt == 0 && o.killPoints.empty()) return true;
    // Shared so that the stream stays open for as long as the hook holds it, after this function
    // has returned.
    auto list = std::make_shared<std::ofstream>();
    if (!o.killPoints.empty()) {
        list->open(o.killPoints, std::ios::trunc);
        if (!*list) {
            std::fprintf(stderr, "cannot write the kill points to %s\n", o.killPoints.c_str());
            return false;
        }
    }
    engine::SetKillPointHook(
        [list, killAt = o.killAt, passed = 0LL](std::string_view change, const std::string& path) mutable {
            // Counted from 1, so a killAt of 0 matches no change and the hook then only lists. The
            // line is flushed by std::endl before the signal is raised; with killAt 3 the list
            // ends with change 3, the one that was about to be made. SIGKILL cannot be caught, so
            // no destructor or buffered write runs after it.
            ++passed;
            if (list->is_open()) *list << passed << ' ' << change << ' ' << path << std::endl;
            if (passed == killAt) std::raise(SIGKILL);
        });
    return true;
}

}  // namespace

// Gives no value, with error set, when the options contradict each other. The checks that compare
// options come after the whole command line is read, so the order in which they were given does
// not matter.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    std::string v;
    // Tries the current argument against each known option; returning false tells the parser that
    // it is none of them. The one string v is reused, so a branch must copy or convert it before
    // the next argument is taken.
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
        } else if (c.Is("--touches", v)) {
            o.touches = v;
        } else if (c.Is("--size", v)) {
            std::tie(o.width, o.height) = app::CommandLine::Size(v);
        } else if (c.Is("--dump-scene", v)) {
            o.dumpScene = v;
        } else if (c.Is("--kill-at", v)) {
            o.killAt = app::CommandLine::Integer(v, 1, 1LL << 40);
        } else if (c.Is("--timing", v)) {
            o.timing = v;
        } else if (c.Is("--kill-points", v)) {
            o.killPoints = v;
        } else if (c.Is("--fps", v)) {
            o.fps = app::CommandLine::Number(v, 0, 1000);
            // The range given above starts at 0, but zero has to be refused: RunOne divides by the
            // rate to get the length of a frame.
            if (o.fps <= 0) throw std::invalid_argument("fps");
        } else if (c.Is("--seconds", v)) {
            // Up to a week of game time: longer runs are a mistake (and 1e300 frames cannot be counted).
            o.seconds = app::CommandLine::Number(v, 0, 7 * 24 * 3600);
            if (*o.seconds <= 0) throw std::invalid_argument("seconds");
        } else if (c.Is("--frames", v)) {
            // The upper limit is a week at the highest rate, 1000 frames a second: 604,800,000
            // frames, which still fits a 32-bit long.
            o.frames = static_cast<long>(app::CommandLine::Integer(v, 1, 1000LL * 7 * 24 * 3600));
        } else if (c.Is("--seed", v)) {
            o.seed = app::CommandLine::Unsigned(v);
        } else if (c.Is("--jobs", v)) {
            o.jobs = static_cast<int>(app::CommandLine::Integer(v, 1, 256));
        } else {
            return false;
        }
        return true;
    };
    if (!app::CommandLine(argc, argv).Parse(take, kUsage, error)) return std::nullopt;
    if (!o.touches.empty() && !o.autopilot) {
        error = "--touches goes with --autopilot";
        return std::nullopt;
    }
    // A comma makes this a run of several scenes. The options refused here each name one file, one
    // scene or one point in the process, which parallel runs cannot share; the transcript must
    // still be "-", because Run derives a path for each scene.
    if (o.scene.find(',') != std::string::npos) {
        if (o.dataDir.empty() || !o.sceneFile.empty() || o.transcript != "-" || !o.touches.empty() ||
            !o.dumpScene.empty() || o.killAt != 0 || !o.killPoints.empty() || !o.timing.empty()) {
            error =
                "several scenes take --data-dir DIR (each runs in DIR/SCENE, its transcript in "
                "DIR/SCENE.jsonl) and none of --scene-file, --transcript, --touches, --dump-scene, "
                "--kill-at, --kill-points, --timing";
            return std::nullopt;
        }
    }
    return o;
}

namespace {

// Writes the active scene as scene data to path; false (with a message) when it cannot.
bool DumpScene(const engine::World& world, const std::string& path) {
    // Works on whatever scene is active at the time of the call, which after a run may be another
    // than the one it started with.
    const engine::Scene* scene = world.activeScene();
    if (!scene) {
        std::fprintf(stderr, "--dump-scene: no scene is loaded\n");
        return false;
    }
    const std::string text = engine::WriteScene(*scene).dump(1) + "\n";
    if (!engine::WriteFileAtomically(path, std::string_view(text)).ok()) {
        std::fprintf(stderr, "--dump-scene: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The assets folder asked for, else the one found beside the binary; empty (with a message printed)
// when there is none.
std::string AssetsFolder(const Options& o) {
    if (!o.assets.empty()) return o.assets;
    app::AssetRoot root = app::FindAssetRoot();
    if (root.assets.empty())
        std::fprintf(stderr, "cannot find the game's assets (looked in %s); pass --assets DIR\n",
                     root.searched.c_str());
    return root.assets;
}

}  // namespace

// Returns 2 without an assets folder, 1 when the build list or a scene fails to load, else 0. A
// failing scene is counted and the loop goes on, so one call reports the state of the whole list.
// The types are registered before the world is made and the scenes are read.
int Check(const Options& o) {
    const std::string assets = AssetsFolder(o);
    if (assets.empty()) return 2;
    app::RegisterAllTypes();
    engine::World world{engine::StandardSystems()};
    auto build = engine::BuildList::Load(assets);
    int failures = 0;
    if (!build) {
        std::fprintf(stderr, "%s\n", build.error().message.c_str());
        return 1;
    }
    auto& manager = world.system<engine::SceneManager>();
    manager.SetBuildList(*build);
    for (int i = 0; i < build->loadableCount(); ++i) {
        const engine::SceneLoadResult r = manager.ReadScene(i);
        if (!r) std::fprintf(stderr, "%s\n", r.error().message.c_str());  // one line each error
        failures += r.ok() ? 0 : 1;
        std::printf("%s %d %s\n", r.ok() ? "ok  " : "FAIL", i, build->Entry(i)->path.c_str());
    }
    if (!o.sceneFile.empty()) {
        const engine::SceneLoadResult r = engine::SceneLoader().LoadFile(o.sceneFile);
        if (!r) std::fprintf(stderr, "%s\n", r.error().message.c_str());
        failures += r.ok() ? 0 : 1;
        std::printf("%s %s\n", r.ok() ? "ok  " : "FAIL", o.sceneFile.c_str());
    }
    return failures ? 1 : 0;
}

namespace {

// One scene's run in a world of its own; logs go to its transcript through this thread's sink.
int RunOne(const Options& o) {
    // Declared first and so destroyed last: the watcher and the listeners below write to it
    // through references.
    Transcript out(o.transcript);
    if (!out.ok()) {
        std::fprintf(stderr, "cannot write the transcript to %s\n", o.transcript.c_str());
        return 2;
    }
    if (!WatchKillPoints(o)) return 2;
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
    app::HostOptions ho;
    ho.assets = AssetsFolder(o);
    if (ho.assets.empty()) return 2;
    ho.dataDir = o.dataDir;
    ho.scene = o.scene;
    ho.sceneFile = o.sceneFile;
    ho.seed = o.seed;
    ho.screen.Set(o.width, o.height);

    // The transcript's listeners are in place before the first scene arrives; the recorders live as
    // long as the run.
    app::GameHost host;
    // Empty at first because the world does not exist until the host starts; listen fills it in
    // place, so the references taken to the watcher stay good until the function returns.
    std::optional<GameWatcher> watcherSlot;
    // Declared after the watcher so that it is destroyed before it: the sink holds a reference to
    // the watcher and must not be called once that is gone.
    std::optional<engine::Log::ThreadSink> logSink;
    auto listen = [&](engine::World& world) {
        GameWatcher& watcher = watcherSlot.emplace(world, out);
        // Debug lines go to the transcript only; stderr shows what the game shows on a terminal.
        logSink.emplace([&watcher](engine::Log::Level level, std::string_view message) {
            if (level != engine::Log::Level::Debug)
                std::fprintf(stderr, "[%s] %.*s\n", engine::Log::LevelName(level),
                             static_cast<int>(message.size()), message.data());
            watcher.Write({{"event", "log"},
                           {"level", engine::Log::LevelName(level)},
                           {"message", std::string(message)}});
        });
        // Sounds, haptics and SDK events go to the transcript as they happen; nothing is heard.
        auto recorder = std::make_shared<engine::RecordingAudioDevice>();
        // Subscribed before the pointer is moved into the services, since recorder is empty
        // afterwards. The haptics below follow the same order.
        recorder->onPlay.Subscribe([&watcher](const engine::PlayedSound& s) {
            watcher.Write(
                {{"event", "sound"}, {"clip", s.clip}, {"source", s.source}, {"oneShot", s.oneShot}});
        });
        world.services().audio = std::move(recorder);
        auto haptics = std::make_shared<engine::RecordingHaptics>();
        haptics->onImpact.Subscribe([&watcher](const engine::HapticRecord& h) {
            watcher.Write({{"event", "haptic"}, {"impact", engine::HapticImpactName(h.impact)}});
        });
        world.services().haptics = std::move(haptics);
        world.services().sdk().AddListener([&watcher](const engine::AnalyticsEvent& e) {
            watcher.Write({{"event", "sdk"}, {"name", e.name}, {"fields", e.fields}});
        });
    };
    std::string error;
    if (int status = host.Start(ho, error, listen); status != 0) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return status;
    }
    engine::World& world = host.world();
    // Relies on a successful start having called listen; without that call the slot would be
    // empty.
    GameWatcher& watcher = *watcherSlot;
    host.SetScript(app::ScriptPlayer(std::move(script), o.width, o.height), [&](bool paused) {
        watcher.Write({{"event", paused ? "paused" : "resumed"}});
    });

    const float dt = static_cast<float>(1.0 / o.fps);
    platform::HeadlessPlatform platform(o.width, o.height, dt);
    double defaultSeconds = o.autopilot ? 900.0 : 10.0;
    // An explicit frame count wins over the seconds. Otherwise the time is turned into frames and
    // rounded: at 60 frames a second the default is 600 frames, or 54,000 with the autopilot.
    long frames =
        o.frames ? *o.frames : static_cast<long>(std::llround(o.seconds.value_or(defaultSeconds) * o.fps));
    std::optional<Autopilot> autopilot;
    std::ofstream touches;
    if (o.autopilot) {
        autopilot.emplace(world, world.system<engine::EventSystem>().input(),
                          [&](nlohmann::json e) { watcher.Write(std::move(e)); });
        if (!o.touches.empty()) {
            touches.open(o.touches, std::ios::trunc);
            if (!touches) {
                std::fprintf(stderr, "cannot write the touches to %s\n", o.touches.c_str());
                return 2;
            }
            touches << "# The autopilot's touches (hayride-sim --autopilot --touches).\n";
            autopilot->RecordTouches([&touches](const std::string& line) { touches << line << '\n'; });
        }
    }
    // -1 means the level is still on. At 60 frames a second the frame that sees the end sets 60
    // and lowers it to 59 before running, so 60 more frames run and the next pass stops at 0. The
    // frame limit still applies, so a level ending close to it gets fewer.
    long framesAfterEnd = -1;  // the autopilot's run ends one second after the level does
    long framesRun = 0;
    // The game's frames alone, without the autopilot's choices between them (which a player's
    // fingers make in the browser): the benchmarks' logic and physics per frame.
    std::chrono::steady_clock::duration gameTime{};
    const auto loopStart = std::chrono::steady_clock::now();
    for (long f = 0; f < frames; ++f) {
        if (autopilot) {
            // Called before the frame so that the touches it gives are there for the frame to
            // read.
            autopilot->BeforeFrame();
            if (autopilot->finished() && framesAfterEnd < 0) framesAfterEnd = static_cast<long>(o.fps);
            if (framesAfterEnd == 0) break;
            if (framesAfterEnd > 0) --framesAfterEnd;
        }
        const auto frameStart = std::chrono::steady_clock::now();
        host.PlatformFrame(platform);
        gameTime += std::chrono::steady_clock::now() - frameStart;
        ++framesRun;
    }
    if (!o.timing.empty()) {
        // The frames alone: start-up, the scene's load and the teardown are left out.
        const std::chrono::duration<double, std::milli> loop = std::chrono::steady_clock::now() - loopStart;
        std::ofstream timing(o.timing, std::ios::trunc);
        const std::chrono::duration<double, std::milli> game = gameTime;
        timing << nlohmann::json{{"frames", framesRun}, {"loopMs", loop.count()}, {"gameMs", game.count()}}
                      .dump()
               << '\n';
        // One test after writing is enough to catch a file that could not be opened, because the
        // failed stream ignores the write and stays failed.
        if (!timing) {
            std::fprintf(stderr, "cannot write the timing to %s\n", o.timing.c_str());
            return 2;
        }
    }
    nlohmann::json state = {{"event", "state"}};
    state.update(app::GameState(world));
    watcher.Write(state);
    if (!o.dumpScene.empty() && !DumpScene(world, o.dumpScene)) return 2;
    if (autopilot) {
        // Rests on the watcher having seen the game's end event, not on the autopilot's own mode.
        // Without it the result is still written, with no level time, and the run returns 1.
        bool completed = watcher.endedAt_.has_value();
        nlohmann::json result = {{"event", "autopilot_result"}, {"completed", completed}};
        if (completed) result["levelTime"] = *watcher.endedAt_ - watcher.startedAt_.value_or(0.0);
        const Autopilot::TimeSplit& split = autopilot->split();
        result["split"] = {{"cutting", split.cutting},
                           {"drivingToSell", split.drivingToSell},
                           {"selling", split.selling},
                           {"shopping", split.shopping}};
        result["sales"] = watcher.sales_;
        result["earned"] = watcher.earned_;
        result["purchases"] = watcher.purchases_;
        result["spent"] = watcher.spent_;
        watcher.Write(result);
        if (!completed) {
            std::fprintf(stderr, "the autopilot did not finish the level in time\n");
            return 1;
        }
    }
    return 0;
}

}  // namespace

int Run(const Options& o) {
    // Process-wide, set before any world runs: the one type registry and the debug lines' switch.
    app::RegisterAllTypes();
    engine::Log::SetDebugEnabled(true);
    // Switches the debug lines off again on whichever return leaves the function, the early ones
    // included.
    struct Restore {
        ~Restore() { engine::Log::SetDebugEnabled(false); }
    } restore;
    std::vector<std::string> scenes;
    // Cuts the list at its commas: "A,B" gives "A", then continues at 2 and takes "B" to the end.
    // A name without a comma, even an empty one, gives one entry and so the plain single run
    // below.
    for (size_t at = 0;;) {
        const size_t comma = o.scene.find(',', at);
        scenes.push_back(o.scene.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    if (scenes.size() == 1) return RunOne(o);

    // Several scenes: each in a world of its own, on up to jobs threads, as separate processes would.
    std::vector<Options> runs;
    for (const std::string& scene : scenes) {
        Options one = o;
        one.scene = scene;
        one.dataDir = o.dataDir + "/" + scene;
        one.transcript = o.dataDir + "/" + scene + ".jsonl";
        // The folders are made before a thread is started, so a failure here returns with no scene
        // begun.
        if (engine::Result<std::string> made = engine::CreateFolder(one.dataDir); !made) {
            std::fprintf(stderr, "%s\n", made.error().message.c_str());
            return 2;
        }
        runs.push_back(std::move(one));
    }
    std::vector<int> status(runs.size(), 0);
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic counter hands each index to one worker, so no two threads write the same
        // status element and no lock is needed. The vector has its full size beforehand and does
        // not move while they write.
        for (size_t i; (i = next++) < runs.size();) status[i] = RunOne(runs[i]);
    };
    std::vector<std::thread> threads;
    // Counts from 1 because this thread works too: 3 scenes with 4 jobs start 2 threads, and 1 job
    // starts none.
    for (int j = 1; j < std::min<int>(o.jobs, static_cast<int>(runs.size())); ++j)
        threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
    // Read only after the joins, when the workers are done writing. Statuses of 0, 1 and 0 give 1,
    // so a single failed scene shows in the result.
    return *std::max_element(status.begin(), status.end());
}

}  // namespace hayride::sim
