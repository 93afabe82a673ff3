#pragma once
// A component's saved record, declared once in its type registration next to its fields. Capture,
// restore, the record types of the save file's schema and the shape the save tool shows all follow
// from that one declaration. A new saveable component declares:
//
//   registry.Register<TutorialManager>("TutorialManager")
//       .Field("tutorialParts", &TutorialManager::tutorialParts)
//       .Saved(&TutorialManager::currentTutorialIndex);             // a boxed int
//   registry.Register<StoreUI>("Corvel.Store.StoreUI")
//       .Saved(&StoreUI::purchasedItems)                            // a List<string>
//       .OnRestored(&StoreUI::Redraw);                              // derive state after a restore
//   registry.Register<CapacityUpgradeManager>("CapacityUpgradeManager")
//       .Saved("CapacityUpgradeManager+SaveData",                   // a value record, members in order
//              {{"currentLevel", &T::currentLevel_}, {"unlockedCarts", &T::unlockedCarts_}, ...});
//
// The member is an int32, a std::vector<int32_t> or a std::vector<std::string> of the component; a
// value record's members are int32 or float fields, or a nested three-float record read and written
// through accessors. Optional, after Saved: SavedWhen(&T::flag) (capture null and ignore any record
// while the flag is false), CheckSaved(&T::Misfit) (reject a record the scene cannot hold, with the
// reason), OnRestored(&T::Method) (called after a record was taken).
//
// Restore is all or nothing per component: a record of another shape, or one that CheckSaved
// rejects, leaves the component exactly as the scene made it, and the reason is returned.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/nrbf/Schema.h"
#include "engine/nrbf/Value.h"

namespace engine {

class Component;

enum class SavedShape { BoxedInt, IntList, StringList, Record };

// One member of a saved value record, bound to a component of type T.
template <class T>
struct SavedMember {
    nrbf::MemberDecl declared;             // its name and kind in the record type
    std::vector<nrbf::RecordType> nested;  // the nested record's type, for the schema
    std::function<nrbf::MemberValue(const T&)> get;
    std::function<void(T&, const nrbf::MemberValue&)> set;  // the value is of the declared kind

    template <class Base>
    requires std::is_base_of_v<Base, T> SavedMember(std::string name, std::int32_t Base::*member)
        : declared{std::move(name), nrbf::MemberKind::Int32, {}},
          get([member](const T& t) { return nrbf::MemberValue(t.*member); }),
          set([member](T& t, const nrbf::MemberValue& v) { t.*member = std::get<std::int32_t>(v); }) {}
    template <class Base>
    requires std::is_base_of_v<Base, T> SavedMember(std::string name, float Base::*member)
        : declared{std::move(name), nrbf::MemberKind::Single, {}},
          get([member](const T& t) { return nrbf::MemberValue(t.*member); }),
          set([member](T& t, const nrbf::MemberValue& v) { t.*member = std::get<float>(v); }) {}
    // A nested record of type vectorType with float members x, y, z.
    template <class Base>
    requires std::is_base_of_v<Base, T> SavedMember(std::string name, std::string vectorType,
                                                    Vector3 (Base::*getter)() const,
                                                    void (Base::*setter)(Vector3))
        : declared{std::move(name), nrbf::MemberKind::Record, vectorType},
          nested{{vectorType,
                  {{"x", nrbf::MemberKind::Single, {}},
                   {"y", nrbf::MemberKind::Single, {}},
                   {"z", nrbf::MemberKind::Single, {}}}}},
          get([getter, vectorType](const T& t) {
              Vector3 v = (t.*getter)();
              return nrbf::MemberValue(
                  nrbf::RecordRef(nrbf::Record{vectorType, {{"x", v.x}, {"y", v.y}, {"z", v.z}}}));
          }),
          set([setter](T& t, const nrbf::MemberValue& v) {
              const nrbf::Record& r = *std::get<nrbf::RecordRef>(v);
              (t.*setter)(Vector3{*r.FindSingle("x"), *r.FindSingle("y"), *r.FindSingle("z")});
          }) {}
};

// The type-erased declaration a TypeInfo holds.
struct SavedRecord {
    SavedShape shape = SavedShape::BoxedInt;
    std::string recordType;               // SavedShape::Record: its full type name
    std::vector<nrbf::RecordType> types;  // SavedShape::Record: its type, then the nested ones
    std::function<nrbf::Value(const Component&)> capture;
    std::function<void(Component&, const nrbf::Value&)> apply;  // of a record that fits the shape
    std::function<bool(const Component&)> when;                 // SavedWhen; null: always
    std::function<std::string(const Component&, const nrbf::Value&)> check;  // CheckSaved; null: none
    std::function<void(Component&)> restored;                                // OnRestored; null: none

    // "int", "List<int>", "List<string>" or the record's type name.
    std::string ShapeName() const;
    // The component's record (null while SavedWhen's flag is false).
    nrbf::Value Capture(const Component& c) const;
    // Why `record` cannot be restored into c (empty when it can). Changes nothing.
    std::string Misfit(const Component& c, const nrbf::Value& record) const;
    // Takes the record when it fits and returns empty; otherwise leaves c as it is and returns why.
    std::string Restore(Component& c, const nrbf::Value& record) const;

private:
    std::string ShapeMisfit(const nrbf::Value& record) const;
};

}  // namespace engine
