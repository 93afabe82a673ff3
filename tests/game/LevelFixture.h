#pragma once
// Loads a real level of the build headless, with an in-memory preferences store and a fresh data
// folder, and drives it with touches frame by frame at 60 frames per second.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/common/AppSetup.h"
#include "apps/common/AssetRoot.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Random.h"
#include "engine/io/DataFolder.h"
#include "engine/io/MemoryPreferences.h"
#include "engine/services/Analytics.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/StandardSystems.h"
#include "game/tutorial/TutorialManager.h"

namespace hayride::testing {

class LevelFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        app::RegisterAllTypes();
        // One level of folder: a parameterised test's name ("Name/3") must not make a subfolder, which
        // TearDown would remove without its parent.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("hayride-test-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        if (!keepPreferences_ || !preferences_) preferences_ = std::make_shared<engine::MemoryPreferences>();
        Restart();
    }

    // A fresh start of the app: a new world over the same preferences and data folder.
    void Restart() {
        world_.reset();
        analytics_->SetWorld(nullptr);
        world_ = std::make_unique<engine::World>(engine::StandardSystems());
        world_->screen() = screen_;
        world_->random().InitState(7);
        engine::WorldServices& s = world_->services();
        s.dataFolder = dataDir_.string();
        s.preferences = preferences_;
        analytics_->SetWorld(world_.get());
        s.analytics = analytics_;
        s.haptics = haptics_;
        s.audio = audio_;
        auto build = engine::BuildList::Load(app::FindAssetRoot().assets);
        ASSERT_TRUE(build) << build.error().message;
        manager().SetBuildList(*build);
    }

    void TearDown() override {
        world_.reset();
        analytics_->SetWorld(nullptr);
        std::filesystem::remove_all(dataDir_);
    }

    engine::World& world() { return *world_; }
    engine::Preferences& prefs() { return *preferences_; }
    std::string SavePath() const { return (dataDir_ / "save.sav").string(); }

    engine::SceneManager& manager() { return world().system<engine::SceneManager>(); }
    engine::Scene& LoadLevel(int buildIndex = 1) {
        engine::Scene* s = manager().LoadSceneNow(buildIndex);
        EXPECT_NE(s, nullptr);
        // The tutorial's camera shots stop the joystick; tests of other things drive without it.
        if (!keepTutorial_)
            if (auto* tutorial = world().FindObjectOfType<TutorialManager>(true))
                tutorial->gameObject().SetActive(false);
        return *s;
    }
    template <class T>
    T& Find() {
        T* t = world().FindObjectOfType<T>(true);
        EXPECT_NE(t, nullptr);
        return *t;
    }
    void Run(float seconds) {
        int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) world().Tick(kFrame);
    }
    void Frame() { world().Tick(kFrame); }
    engine::PointerInput& input() { return world().system<engine::EventSystem>().input(); }
    void Down(float x, float y) { input().Down(0, {x, y}); }
    void Move(float x, float y) { input().Move(0, {x, y}); }
    void Up(float x, float y) { input().Up(0, {x, y}); }

    std::unique_ptr<engine::World> world_;
    std::filesystem::path dataDir_;
    engine::Screen screen_;  // every world of the test draws to this screen
    // The services every world of the test is given: the preferences (kept across Restart) and
    // recorders of haptics and sounds.
    std::shared_ptr<engine::Preferences> preferences_;
    std::shared_ptr<engine::Analytics> analytics_ = std::make_shared<engine::Analytics>();
    std::shared_ptr<engine::RecordingHaptics> haptics_ = std::make_shared<engine::RecordingHaptics>();
    std::shared_ptr<engine::RecordingAudioDevice> audio_ = std::make_shared<engine::RecordingAudioDevice>();
    bool keepPreferences_ = false;
    bool keepTutorial_ = false;
};

// A level on a 390 x 844 phone screen (CSS pixels), where layout and reach are judged.
class PhoneLevelFixture : public LevelFixture {
protected:
    void SetUp() override {
        screen_.Set(390, 844);
        LevelFixture::SetUp();
    }
};

}  // namespace hayride::testing
