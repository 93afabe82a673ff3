// Two worlds at once: each its own level, screen, cameras, ids, clock, random draws and services.
// Ticked interleaved on one thread, or each on a thread of its own, every world writes the transcript
// it writes when it runs alone. Any state the worlds shared (a process-wide camera list, clock, id
// table, screen or service) would make one world's transcript depend on the other's play.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "apps/common/AppSetup.h"
#include "apps/common/AssetRoot.h"
#include "engine/anim/Camera.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/scene/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/StandardSystems.h"
#include "game/economy/CurrencyManager.h"
#include "game/field/HarvestersManager.h"
#include "game/player/PlayerMovement.h"

namespace {

using namespace hayride;

struct Plan {
    int level;
    int width, height;  // the world's screen
    uint64_t seed;
};

// One level played in a world of its own from a fresh data folder: a drag up from the lower middle
// of its screen, held, then released. Each frame adds a line of what the world shows.
class LevelRun {
public:
    static constexpr int kFrames = 420;

    LevelRun(const Plan& plan, const std::string& tag) : plan_(plan) {
        dir_ = std::filesystem::temp_directory_path() /
               ("hayride-two-worlds-" + std::to_string(::getpid()) + "-" + tag);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        world_ = std::make_unique<engine::World>(engine::StandardSystems());
        engine::WorldServices& s = world_->services();
        s.dataFolder = dir_.string();
        s.haptics = haptics_;
        s.audio = audio_;
        sdk_ = std::make_unique<engine::RecordingAnalytics>(s.sdk());
        world_->screen().Set(plan.width, plan.height);
        world_->random().InitState(plan.seed);
        auto build = engine::BuildList::Load(app::FindAssetRoot().assets);
        EXPECT_TRUE(build) << build.error().message;
        if (!build) return;
        auto& manager = world_->system<engine::SceneManager>();
        manager.SetBuildList(*build);
        EXPECT_NE(manager.LoadSceneNow(plan.level), nullptr);
    }
    ~LevelRun() {
        sdk_.reset();
        world_.reset();
        std::filesystem::remove_all(dir_);
    }

    bool done() const { return frame_ >= kFrames; }
    void Frame() {
        engine::PointerInput& input = world_->system<engine::EventSystem>().input();
        const engine::Vector2 from{plan_.width * 0.5f, plan_.height * 0.36f};
        const engine::Vector2 to = from + engine::Vector2{0, plan_.height * 0.2f};
        if (frame_ == 30) input.Down(0, from);
        if (frame_ == 31) input.Move(0, to);
        if (frame_ == 360) input.Up(0, to);
        world_->Tick(1.0f / 60.0f);
        ++frame_;
        lines_.push_back(Line());
    }
    const std::vector<std::string>& transcript() const { return lines_; }

private:
    std::string Line() const {
        const engine::World& w = *world_;
        auto* vehicle = w.FindObjectOfType<PlayerMovement>(true);
        auto* camera = engine::Camera::main(w);
        auto* currency = w.FindObjectOfType<CurrencyManager>(true);
        auto* harvesters = w.FindObjectOfType<HarvestersManager>(true);
        const engine::Vector3 at = vehicle ? vehicle->transform().position() : engine::Vector3{};
        const engine::Vector3 eye = camera ? camera->transform().position() : engine::Vector3{};
        char line[512];
        std::snprintf(line, sizeof line,
                      "frame %llu t %.4f vehicle %.5f %.5f %.5f (#%u) camera %.4f %.4f %.4f (#%u) carried %d "
                      "money %d haptics %zu sounds %zu sdk %zu ids %zu",
                      static_cast<unsigned long long>(w.clock().frameCount), w.clock().time, at.x, at.y, at.z,
                      vehicle ? vehicle->id().index : 0u, eye.x, eye.y, eye.z,
                      camera ? camera->id().index : 0u,
                      harvesters ? harvesters->GetCurrentCarriedHarvestablesAmount() : -1,
                      currency ? currency->GetCurrency() : -1, haptics_->impacts().size(),
                      audio_->plays().size(), sdk_->events().size(), w.objects().used());
        return line;
    }

    Plan plan_;
    std::filesystem::path dir_;
    std::shared_ptr<engine::RecordingHaptics> haptics_ = std::make_shared<engine::RecordingHaptics>();
    std::shared_ptr<engine::RecordingAudioDevice> audio_ = std::make_shared<engine::RecordingAudioDevice>();
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::RecordingAnalytics> sdk_;
    int frame_ = 0;
    std::vector<std::string> lines_;
};

// Level 1 on a tall phone and level 2 on the default screen, with different seeds.
const Plan kFirst{1, 390, 844, 3};
const Plan kSecond{2, 1080, 1920, 11};

std::vector<std::string> Alone(const Plan& plan, const std::string& tag) {
    LevelRun run(plan, tag);
    while (!run.done()) run.Frame();
    return run.transcript();
}

// The first line where two transcripts part, for the failure message.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return "alone:    " + a[i] + "\ntogether: " + b[i];
    return a.size() == b.size() ? "" : "lengths differ";
}

class TwoWorldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterAllTypes();  // the one registry is filled before any world runs
        first_ = Alone(kFirst, "first");
        second_ = Alone(kSecond, "second");
        ASSERT_EQ(first_.size(), static_cast<size_t>(LevelRun::kFrames));
        ASSERT_NE(first_, second_);
    }
    void ExpectAsAlone(const std::vector<std::string>& first, const std::vector<std::string>& second) {
        EXPECT_TRUE(first == first_) << FirstDifference(first_, first);
        EXPECT_TRUE(second == second_) << FirstDifference(second_, second);
    }
    std::vector<std::string> first_, second_;
};

TEST_F(TwoWorldsTest, InterleavedOnOneThreadEachPlaysAsIfAlone) {
    std::vector<std::string> first, second;
    {
        LevelRun a(kFirst, "a"), b(kSecond, "b");
        while (!a.done() || !b.done()) {
            if (!a.done()) a.Frame();
            if (!b.done()) b.Frame();
        }
        first = a.transcript();
        second = b.transcript();
    }
    ExpectAsAlone(first, second);
}

TEST_F(TwoWorldsTest, OnTwoThreadsEachPlaysAsIfAlone) {
    std::vector<std::string> first, second;
    std::thread a([&] { first = Alone(kFirst, "thread-a"); });
    std::thread b([&] { second = Alone(kSecond, "thread-b"); });
    a.join();
    b.join();
    ExpectAsAlone(first, second);
}

}  // namespace
