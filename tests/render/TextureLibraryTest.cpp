#include "SpriteScene.h"
#include "engine/LoadError.h"
#include "engine/render/NullRenderDevice.h"

#include <fstream>
#include <gmock/gmock.h>

using engine::NullRenderDevice;
using engine::TextureLibrary;
using testing::AllOf;
using testing::HasSubstr;

TEST(TextureLibrary, RasterisesArtForTheGameViewOnSharedPagesAndAgainWhenTheViewGrows) {
    // A 640x360 view is half the 720-pixel reference.
    NullRenderDevice device{{640, 360}};
    TextureLibrary textures{device, fixtures / "art"};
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
    EXPECT_EQ(textures.texture("Nope"), nullptr);
    EXPECT_THAT([&] { textures.get("Nope"); }, testing::ThrowsMessage<engine::LoadError>(
                                                   AllOf(HasSubstr("\"Nope\""), HasSubstr("Nope.svg"))));
    const auto loadMissingArt = [&] { SpriteScene{device, "MissingArt"}; };
    EXPECT_THAT(loadMissingArt,
                testing::ThrowsMessage<engine::LoadError>(
                    AllOf(HasSubstr("\"Ghost\""), HasSubstr("\"texture\""), HasSubstr("\"Nope\""))));
}

TEST(TextureLibrary, ForADisplayThatShowsNothingArtIsNamedAndCheckedButNeverRasterised) {
    const auto folder = testFolder() / "art";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(fixtures / "art" / "Red.svg", folder / "Red.svg");
    std::ofstream{folder / "Torn.svg"} << "not a picture";
    NullRenderDevice device;
    TextureLibrary textures{device, folder, false};
    const engine::Texture& red = textures.get("Red");
    EXPECT_EQ(red.deviceTexture(), nullptr) << "nothing to draw, so nothing placed";
    EXPECT_EQ(textures.pageCount(), 0u);
    EXPECT_EQ(textures.texture("Nope"), nullptr);
    EXPECT_THAT([&] { textures.get("Torn"); },
                testing::ThrowsMessage<engine::LoadError>(HasSubstr("Torn.svg: not an SVG image")));
}
