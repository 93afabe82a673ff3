/*
 * Checks that the reported version equals the one the build defines, that an override replaces it,
 * and that clearing the override restores it.
 */
#include "engine/io/AppVersion.h"

#include <gtest/gtest.h>

TEST(AppVersion, ComesFromBuildAndCanBeOverridden) {
    EXPECT_EQ(engine::AppVersion(), HAYRIDE_EXPECTED_APP_VERSION);
    engine::SetAppVersionOverride("9.9.9");
    EXPECT_EQ(engine::AppVersion(), "9.9.9");
    engine::SetAppVersionOverride(std::nullopt);
    EXPECT_EQ(engine::AppVersion(), HAYRIDE_EXPECTED_APP_VERSION);
}
