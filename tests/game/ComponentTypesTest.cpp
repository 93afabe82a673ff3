// Every registered component class names its own type node, linked to the nearest ancestor that names
// one: for every pair of registered classes the nodes answer "is a" as dynamic_cast does. A class
// that names a farther ancestor as its base (skipping one) would be missed by searches for the one
// skipped; one that names none would be found by searches for its ancestor's other subclasses.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "game/GameTypes.h"

namespace {

TEST(ComponentTypesTest, RegisteredClassesNameTheirNodesAndChainsMatchDynamicCast) {
    engine::TypeRegistry& registry = hayride::RegisterAllTypes();
    struct Made {
        std::string name;
        std::unique_ptr<engine::Component> component;
    };
    std::vector<Made> made;
    std::vector<const engine::ComponentType*> nodes;  // every node on every chain, each once
    for (const engine::TypeInfo* info : registry.Types()) {
        std::unique_ptr<engine::Component> c = registry.Create(*info);
        const engine::ComponentType& node = c->componentType();
        EXPECT_EQ(*node.info, typeid(*c)) << info->name << " names no type node of its own";
        for (const engine::ComponentType* n = &node; n; n = n->base)
            if (std::find(nodes.begin(), nodes.end(), n) == nodes.end()) nodes.push_back(n);
        made.push_back({info->name, std::move(c)});
    }
    ASSERT_GT(made.size(), 50u);
    for (const Made& m : made)
        for (const engine::ComponentType* target : nodes)
            EXPECT_EQ(engine::IsA(m.component->componentType(), *target), target->rttiIsA(*m.component))
                << m.name << " is a " << target->info->name();
}

}  // namespace
