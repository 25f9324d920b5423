/*
 * Checks how a texture library turns SVG files into textures on atlas pages, and how it refuses
 * art it can't use. Most tests run on a null device, where sizes, page sharing and errors can be
 * checked without drawing. The last one opens an offscreen display with a software renderer, draws
 * from the pages and compares pixels of the screenshot. Tests that need broken or odd art write it
 * to a folder of their own, leaving the shared fixtures alone.
 */
#include "SpriteScene.h"
#include "engine/LoadError.h"
#include "engine/render/NullRenderDevice.h"

#include <fstream>
#include <gmock/gmock.h>
#include <iterator>
#include <sys/stat.h>

using engine::NullRenderDevice;
using engine::TextureLibrary;
using testing::AllOf;
using testing::HasSubstr;

TEST(TextureLibrary, RasterisesArtForTheGameViewOnSharedPagesAndAgainWhenTheViewGrows) {
    // A 640x360 view is half the 720-pixel reference.
    NullRenderDevice device{{640, 360}};
    TextureLibrary textures{device, fixtures / "art"};
    // Kept as a reference across the refit below, which therefore has to update the texture in
    // place instead of making a new one.
    engine::Texture& red = textures.get("Red");
    const engine::Texture& halves = textures.get("Halves");
    EXPECT_EQ(red.width(), 36);
    EXPECT_EQ(red.height(), 36);
    EXPECT_EQ(halves.width(), 72);
    EXPECT_EQ(halves.height(), 36);
    EXPECT_EQ(red.deviceTexture(), halves.deviceTexture()) << "one atlas page, so one batch";
    EXPECT_EQ(textures.pageCount(), 1u);

    // 3840x1440 is wider than any game view: 3360x1440, twice the reference.
    device.setOutputSize({3840, 1440});
    // The scale goes from 360/720 = 0.5 to 1440/720 = 2, so Red grows from 36 to 144 pixels and
    // Halves from 72 to 288.
    textures.refit();
    EXPECT_EQ(&textures.get("Red"), &red) << "scene fields keep pointing at it";
    EXPECT_EQ(red.width(), 144);
    EXPECT_EQ(halves.width(), 288);
    EXPECT_EQ(red.deviceTexture(), halves.deviceTexture());
}

TEST(TextureLibrary, ArtLargerThanAPageGetsAPageOfItsOwn) {
    NullRenderDevice device;
    TextureLibrary textures{device, fixtures / "art"};
    const engine::Texture& red = textures.get("Red");
    const engine::Texture& wide = textures.get("Wide");
    // Asked for after Wide on purpose: the page made for the oversized picture must not take the
    // place of the first page for art that follows.
    const engine::Texture& halves = textures.get("Halves");
    EXPECT_EQ(wide.width(), 2100);
    ASSERT_NE(wide.deviceTexture(), nullptr);
    EXPECT_GE(wide.deviceTexture()->width(), 2100);
    EXPECT_NE(wide.pageId(), red.pageId());
    EXPECT_EQ(halves.pageId(), red.pageId()) << "the first page still has room";
    EXPECT_EQ(textures.pageCount(), 2u);
}

TEST(TextureLibrary, ANameWithNoFileIsNoTextureOrALoadErrorNamingIt) {
    NullRenderDevice device;
    TextureLibrary textures{device, fixtures / "art"};
    // The two lookups differ for a missing file: texture() answers null, get() throws.
    EXPECT_EQ(textures.texture("Nope"), nullptr);
    EXPECT_THAT([&] { textures.get("Nope"); }, testing::ThrowsMessage<engine::LoadError>(
                                                   AllOf(HasSubstr("\"Nope\""), HasSubstr("Nope.svg"))));
    // The scene is loaded in SpriteScene's constructor, so building the temporary is enough to
    // throw. The message must carry all three names for the faulty entry to be found.
    const auto loadMissingArt = [&] { SpriteScene{device, "MissingArt"}; };
    EXPECT_THAT(loadMissingArt,
                testing::ThrowsMessage<engine::LoadError>(
                    AllOf(HasSubstr("\"Ghost\""), HasSubstr("\"texture\""), HasSubstr("\"Nope\""))));
}

TEST(TextureLibrary, ForADisplayThatShowsNothingArtIsNamedAndCheckedButNeverRasterised) {
    const auto folder = testFolder() / "art";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(fixtures / "art" / "Red.svg", folder / "Red.svg");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // library reads it.
    std::ofstream{folder / "Torn.svg"} << "not a picture";
    NullRenderDevice device;
    TextureLibrary textures{device, folder, false};
    const engine::Texture& red = textures.get("Red");
    EXPECT_EQ(red.deviceTexture(), nullptr) << "nothing to draw, so nothing placed";
    EXPECT_EQ(textures.pageCount(), 0u);
    EXPECT_EQ(textures.texture("Nope"), nullptr);
    // The content is checked on request even though this library draws nothing, so broken art also
    // shows up in runs without a display.
    EXPECT_THAT([&] { textures.get("Torn"); },
                testing::ThrowsMessage<engine::LoadError>(HasSubstr("Torn.svg: not an SVG image")));
}

// Art that is empty, cut off or not a file at all is a load error naming the file, whether the library
// draws its art or only checks it, never a crash at the first frame that draws it or a wait on a FIFO.
TEST(TextureLibrary, EmptyCutOffAndHostileArtIsALoadErrorNamingTheFile) {
    const std::filesystem::path art = testFolder() / "art";
    std::filesystem::create_directories(art);
    std::ifstream red{fixtures / "art" / "Red.svg"};
    const std::string whole{std::istreambuf_iterator<char>{red}, std::istreambuf_iterator<char>{}};
    std::ofstream{art / "Empty.svg"};
    std::ofstream{art / "Blank.svg"} << "\n  \n";
    // Half of a valid file begins like an SVG, so the error has to come from noticing the missing
    // end, not from the check that tells "Plain" apart.
    std::ofstream{art / "Cut.svg"} << whole.substr(0, whole.size() / 2);
    std::ofstream{art / "Plain.svg"} << "just words";
    // Opening a FIFO for reading normally blocks until a writer appears, so the library has to
    // look at the file type first or this test hangs. mkfifo fails if the name already exists, so
    // the folder must start without it.
    ASSERT_EQ(::mkfifo((art / "Fifo.svg").c_str(), 0600), 0);
    std::filesystem::create_directory(art / "Folder.svg");
    const std::pair<const char*, const char*> cases[] = {
        {"Empty", "is empty"},
        {"Blank", "is empty"},
        {"Cut", "is cut off"},
        {"Plain", "not an SVG image"},
        {"Fifo", "is a FIFO, not a regular file"},
        {"Folder", "is a folder, not a regular file"},
    };
    for (const bool drawn : {true, false}) {
        NullRenderDevice device;
        TextureLibrary textures{device, art, drawn};
        for (const auto& [name, problem] : cases) {
            SCOPED_TRACE(std::string{name} + (drawn ? " drawn" : " checked"));
            // texture() returns null only when there is no file; one that exists but can't be used
            // must throw here too.
            EXPECT_THAT([&] { textures.texture(name); },
                        testing::ThrowsMessage<engine::LoadError>(AllOf(
                            HasSubstr((art / (std::string{name} + ".svg")).string()), HasSubstr(problem))));
        }
    }
}

// A few bytes may declare a picture of gigabytes: art larger than any screen needs is a load error naming
// the file before anything is rasterised, whatever unit or box it states its size in; art of a sane size
// stated only by its box is drawn at that size.
TEST(TextureLibrary, ArtDeclaringAHugeSizeIsALoadErrorBeforeItIsDrawn) {
    const std::filesystem::path art = testFolder() / "art";
    std::filesystem::create_directories(art);
    const auto svg = [&](const char* name, const char* root) {
        std::ofstream{art / (std::string{name} + ".svg")} << "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                          << root
                                                          << "><rect width=\"9\" height=\"9\"/></svg>";
    };
    // One side over the limit is enough: "Tall" covers just 400,000 pixels. At the 96 pixels per
    // inch of CSS, 6000 mm is about 22,677 pixels, so units must be converted before the size is
    // judged. 1e30 fits no integer type, so it has to be caught while still a floating-point
    // number.
    const std::pair<const char*, const char*> cases[] = {
        {"Square", R"(width="20000" height="20000")"}, {"Tall", R"(width="10" height="40000px")"},
        {"Vast", R"(width="1e30" height="1e30")"},     {"Metric", R"(width="6000mm" height="6000mm")"},
        {"Boxed", R"(viewBox="0 0 30000 30000")"},     {"Relative", R"(width="100%" height="100%")"},
    };
    for (const auto& [name, root] : cases)
        svg(name, root);
    svg("SmallBox", R"(viewBox="0 0 72 36")");
    NullRenderDevice device;
    TextureLibrary textures{device, art};
    for (const auto& [name, root] : cases) {
        SCOPED_TRACE(name);
        // A percentage has nothing to refer to without a box, so "Relative" fails for having no
        // size, not for its size.
        const std::string problem =
            std::string_view{name} == "Relative" ? "states no size" : "is too large to draw";
        EXPECT_THAT([&] { textures.get(name); },
                    testing::ThrowsMessage<engine::LoadError>(
                        AllOf(HasSubstr((art / (std::string{name} + ".svg")).string()), HasSubstr(problem))));
    }
    const engine::Texture& small = textures.get("SmallBox");
    EXPECT_EQ(small.width(), 72);
    EXPECT_EQ(small.height(), 36);
}

TEST(TextureLibrary, ArtAddedAfterItsPageWentToTheDeviceIsDrawnFromThereOrFromAPageOfItsOwn) {
    auto display = engine::Display::open(
        {.mode = engine::DisplayMode::Offscreen, .width = 640, .height = 360, .softwareRenderer = true});
    engine::RenderDevice& device = display->device();
    TextureLibrary textures{device, fixtures / "art"};
    const engine::Texture& red = textures.get("Red");
    // The order matters: Red's device texture is asked for before the other two pictures are
    // loaded, so they meet a page that is already on the device.
    ASSERT_NE(red.deviceTexture(), nullptr) << "the page is on the device now, and its pixels only there";
    EXPECT_EQ(red.deviceTexture()->height(), 36 + 2 * engine::AtlasPage::margin)
        << "no texture rows made for pictures not there yet";
    const engine::Texture& halves = textures.get("Halves");
    EXPECT_EQ(halves.deviceTexture(), red.deviceTexture()) << "into the room left on the same page";
    const engine::Texture& sheet = textures.get("Sheet");
    EXPECT_NE(sheet.deviceTexture(), red.deviceTexture()) << "taller than the room left: a page of its own";

    // The three pictures side by side at their own size, from their pages.
    device.beginFrame({0, 0, 0, 1});
    // Running left edge: Red covers x 0 to 36, Halves 36 to 108, and Sheet starts at 108.
    float left = 0;
    for (const engine::Texture* texture : {&red, &halves, &sheet}) {
        const float right = left + static_cast<float>(texture->width());
        const float bottom = static_cast<float>(texture->height());
        const engine::Color white{1, 1, 1, 1};
        // Screen y grows downwards while v grows upwards in the picture, so the top corners take v
        // = 1.
        const engine::Vertex corners[] = {{{left, 0}, white, texture->pageUv({0, 1})},
                                          {{right, 0}, white, texture->pageUv({1, 1})},
                                          {{right, bottom}, white, texture->pageUv({1, 0})},
                                          {{left, bottom}, white, texture->pageUv({0, 0})}};
        const int indices[] = {0, 1, 2, 0, 2, 3};
        device.drawTriangles(texture->deviceTexture(), corners, indices);
        left = right;
    }
    const auto file = testFolder() / "page.png";
    ASSERT_TRUE(device.saveScreenshot(file));
    const engine::Image shot = SpriteScene::readPng(file);
    // Each point lies well inside one colour area, away from edges that filtering could blend: x
    // 54 and 90 hit the two halves of Halves. Sheet is sampled at rows 18 and 54, which would also
    // expose a picture drawn upside down. If the PNG can't be read, pixelAt returns "outside" and
    // the checks fail.
    EXPECT_TRUE(looksLike(pixelAt(shot, 18, 18), "#ff0000")) << pixelAt(shot, 18, 18);
    EXPECT_TRUE(looksLike(pixelAt(shot, 36 + 18, 18), "#0000ff")) << pixelAt(shot, 36 + 18, 18);
    EXPECT_TRUE(looksLike(pixelAt(shot, 36 + 54, 18), "#ffff00")) << pixelAt(shot, 36 + 54, 18);
    EXPECT_TRUE(looksLike(pixelAt(shot, 108 + 18, 18), "#00ffff")) << pixelAt(shot, 108 + 18, 18);
    EXPECT_TRUE(looksLike(pixelAt(shot, 108 + 54, 54), "#ff00ff")) << pixelAt(shot, 108 + 54, 54);
}
