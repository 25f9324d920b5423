/*
 * Checks in a table where a window is placed, given its remembered place, the size wanted, the
 * smallest size, its borders and the usable screen areas. Expected rectangles leave the borders
 * out, so a 30-point title bar lies above them.
 */
#include "engine/render/WindowPlace.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using engine::ScreenRect;

// Where the 1280x720 window opens on the screens players have.
TEST(WindowPlace, TheWindowFitsTheUsableAreaAndARememberedPlaceOnlyWhileItStillFits) {
    constexpr engine::WindowSize wanted{1280, 720};
    constexpr engine::WindowSize smallest{320, 180};
    constexpr engine::WindowBorders titleBar{30, 0, 0, 0};
    const std::vector<ScreenRect> small{{0, 0, 1024, 768}};
    // 1280x720 with a 32-point panel across the top.
    const std::vector<ScreenRect> panel{{0, 32, 1280, 688}};
    // A 1920x1080 screen and a second one to its right.
    const std::vector<ScreenRect> two{{0, 0, 1920, 1080}, {1920, 0, 1024, 768}};
    const struct Case {
        const char* what;
        // Empty when no earlier place is known. A place that no longer fits is dropped altogether,
        // not nudged back.
        std::optional<ScreenRect> remembered;
        engine::WindowBorders borders;
        std::vector<ScreenRect> areas;
        // Shrinking keeps 16:9 and rounds down. Under panel and title bar 688 - 30 = 658 points of
        // height remain, giving a width of 1169, x = (1280 - 1169) / 2 = 55 and y = 32 + 30 = 62.
        // The smallest size wins over fitting: 320 points centred on 300 start at -10.
        ScreenRect expected;
    } cases[] = {
        {"1024x768: shrunk to its width, centred", std::nullopt, {}, small, {0, 96, 1024, 576}},
        {"a title bar and a panel: shrunk to the height left",
         std::nullopt,
         titleBar,
         panel,
         {55, 62, 1169, 658}},
        {"a large screen: as asked, centred", std::nullopt, titleBar, two, {320, 195, 1280, 720}},
        {"remembered on the second screen",
         ScreenRect{2000, 100, 800, 450},
         titleBar,
         two,
         {2000, 100, 800, 450}},
        {"remembered across both screens: refitted",
         ScreenRect{1500, 100, 800, 450},
         {},
         two,
         {320, 180, 1280, 720}},
        {"remembered from a larger screen: refitted",
         ScreenRect{-127, 24, 1280, 720},
         {},
         small,
         {0, 96, 1024, 576}},
        {"remembered with its title bar off the top",
         ScreenRect{100, 10, 800, 450},
         titleBar,
         small,
         {0, 111, 1024, 576}},
        {"remembered smaller than playable", ScreenRect{10, 10, 100, 60}, {}, small, {0, 96, 1024, 576}},
        {"a screen smaller than playable", std::nullopt, {}, {{0, 0, 300, 160}}, {-10, -10, 320, 180}},
        {"no screen known", std::nullopt, titleBar, {}, {0, 30, 1280, 720}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::fitWindow(c.remembered, wanted, smallest, c.borders, c.areas), c.expected)
            << c.what;
}
