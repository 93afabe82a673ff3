#pragma once
// The first level with its field, harvesters and carts: helpers to reach them, drive straight into
// the field and prepare a saved field record before the level loads.

#include <fstream>
#include <functional>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/nrbf/Writer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/carts/CartsManager.h"
#include "game/field/FieldManager.h"
#include "game/field/Harvestable.h"
#include "game/field/Harvester.h"
#include "game/field/HarvestersManager.h"
#include "game/field/LevelProgressBar.h"
#include "game/saving/SaveRecords.h"
#include "tests/game/LevelFixture.h"

namespace hayride::testing {

class FieldFixture : public LevelFixture {
protected:
    // The level-1 field: a grid of 25 columns (along +X, from x = 3) by 34 rows (along +Z); the
    // vehicle starts on the line between rows 16 and 17.
    static constexpr int kColumns = 25;
    static constexpr int kRows = 34;
    static constexpr int kCrops = kColumns * kRows;
    static constexpr const char* kFieldEntity = "level-1-field";
    static int CropIndex(int row, int column) { return row * kColumns + column; }

    FieldManager& field() { return Find<FieldManager>(); }
    HarvestersManager& harvesters() { return Find<HarvestersManager>(); }
    CartsManager& carts() { return Find<CartsManager>(); }
    engine::Transform& crops() { return *field().harvestablesParent; }
    Harvestable& crop(int index) {
        return *crops().GetChild(index)->gameObject().GetComponent<Harvestable>();
    }
    Cart& cart(int index) { return *carts().carts.at(static_cast<size_t>(index)); }
    float fill() { return field().levelProgressBar->fillImage->fillAmount(); }
    int baleCount() {
        int bales = 0;
        for (auto& c : carts().carts) bales += c->CollectedHayCount();
        return bales;
    }
    int inactiveCrops() {
        int n = 0;
        for (engine::Transform* c : crops().children()) n += c->gameObject().activeSelf() ? 0 : 1;
        return n;
    }
    static bool Upright(const engine::Transform& t) {
        return engine::Quaternion::Angle(t.rotation(), engine::Quaternion::Euler({0, -90, 0})) < 0.5f;
    }

    // The tests are worked out for a bale of 10 items; the level's own tuning (how long it takes to
    // play) may differ, so it is set here before anything starts.
    void LoadFirstLevel() {
        LoadLevel(1);
        Find<HarvestersManager>().requiredHarvestablePerHay = 10;
        Frame();
    }
    // Full joystick deflection upward: the vehicle drives along +X at 5 units per second.
    void DriveForward() {
        Down(540, 700);
        Move(540, 1100);
    }
    void StopDriving() { Up(540, 1100); }
    // Runs frame by frame until done() holds (true) or the time is up (false); check runs after
    // every frame.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds,
                  const std::function<void()>& check = {}) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f); ++i) {
            Frame();
            if (check) check();
            if (done()) return true;
        }
        return false;
    }

    // Replaces the save file with one holding only this field record.
    void WriteFieldRecord(const engine::nrbf::Value& record) {
        engine::nrbf::Map root;
        engine::nrbf::Set(root, kFieldEntity, engine::nrbf::Map{{"FieldManager", record}});
        auto bytes = engine::nrbf::Write(engine::nrbf::Value(root), SaveSchema());
        ASSERT_TRUE(bytes.ok());
        std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.value().data()),
                  static_cast<std::streamsize>(bytes.value().size()));
    }
    // A first launch (which stores the app version and clears stray saves), then a save file holding
    // only this field record, then a fresh start of the app into the first level.
    void LaunchWithFieldRecord(const engine::nrbf::Value& record) {
        LoadFirstLevel();
        WriteFieldRecord(record);
        Restart();
        LoadFirstLevel();
    }
    // Every crop but the given ones recorded as harvested.
    static engine::nrbf::IntList AllBut(const std::vector<int>& standing) {
        engine::nrbf::IntList list;
        for (int i = 0; i < kCrops; ++i)
            if (std::find(standing.begin(), standing.end(), i) == standing.end()) list.push_back(i);
        return list;
    }
};

}  // namespace hayride::testing
