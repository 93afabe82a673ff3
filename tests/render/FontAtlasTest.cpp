#include <gtest/gtest.h>

#include "render/FontAtlas.h"

namespace hayride::render {
namespace {

void ExpectSameGlyph(const Glyph& a, const Glyph& b, uint32_t cp, bool bold) {
    SCOPED_TRACE(testing::Message() << "code point " << cp << (bold ? " bold" : ""));
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.advance, b.advance);
    EXPECT_EQ(a.x0, b.x0);
    EXPECT_EQ(a.x1, b.x1);
    EXPECT_EQ(a.y0, b.y0);
    EXPECT_EQ(a.y1, b.y1);
    EXPECT_EQ(a.u0, b.u0);
    EXPECT_EQ(a.u1, b.u1);
    EXPECT_EQ(a.v0, b.v0);
    EXPECT_EQ(a.v1, b.v1);
}

// The browser bakes the atlas a few glyphs a task: any step size must give the atlas one Load bakes,
// pixel for pixel and glyph for glyph, across the change from the regular face to the bold one.
TEST(FontAtlasTest, BakingInStepsGivesTheAtlasOfOneLoad) {
    FontAtlas whole;
    std::string error;
    if (!whole.Load(HAYRIDE_DEFAULT_FONT, HAYRIDE_DEFAULT_BOLD_FONT, error)) GTEST_SKIP() << error;
    for (int step : {1, 7, 1000}) {
        SCOPED_TRACE(testing::Message() << step << " glyphs a step");
        FontAtlas stepped;
        ASSERT_TRUE(stepped.Begin(HAYRIDE_DEFAULT_FONT, HAYRIDE_DEFAULT_BOLD_FONT, error)) << error;
        EXPECT_FALSE(stepped.loaded());
        int steps = 1;
        while (!stepped.BakeSome(step)) ++steps;
        if (step == 1) {
            EXPECT_GT(steps, 300);  // both faces, one glyph a step
        }
        ASSERT_TRUE(stepped.loaded());
        EXPECT_EQ(stepped.width(), whole.width());
        EXPECT_EQ(stepped.height(), whole.height());
        EXPECT_TRUE(stepped.pixels() == whole.pixels());
        EXPECT_EQ(stepped.lineHeight(), whole.lineHeight());
        EXPECT_EQ(stepped.ascent(), whole.ascent());
        for (bool bold : {false, true})
            for (uint32_t cp :
                 {uint32_t{' '}, uint32_t{'A'}, uint32_t{'g'}, 0xE9u, 0x20ACu, 0x2713u, 0x4E2Du})
                ExpectSameGlyph(stepped.glyph(cp, bold), whole.glyph(cp, bold), cp, bold);
        // A moved atlas (the renderer takes the page's) keeps what was baked.
        FontAtlas taken = std::move(stepped);
        EXPECT_TRUE(taken.pixels() == whole.pixels());
        ExpectSameGlyph(taken.glyph('A', true), whole.glyph('A', true), 'A', true);
    }
}

TEST(FontAtlasTest, AMissingFontFileIsReportedAndBakesNothing) {
    FontAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.Begin("/nonexistent/font.ttf", HAYRIDE_DEFAULT_BOLD_FONT, error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
    EXPECT_TRUE(atlas.BakeSome(10));  // nothing begun: nothing left to bake
    EXPECT_FALSE(atlas.loaded());
}

}  // namespace
}  // namespace hayride::render
