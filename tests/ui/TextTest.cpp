/*
 * Checks which texts the UI renderer reports and draws, when a text gets a new texture, where it
 * lands, and how the font rasterizer mixes faces and adds outlines. The renderer tests change
 * components of the loaded scene, run a frame and then read what the recording device or
 * visibleTexts() holds, so the frame has to come between change and check. In the scene as loaded
 * the caption "Go" is drawn before the score, and front() and back() of the text draws tell the
 * two apart. The last test drives a TextRasterizer directly and branches on whether a display font
 * is installed.
 */
#include "engine/ui/Text.h"

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextRasterizer.h"

#include <algorithm>
#include <functional>

using engine::GameObject;
using engine::Vec2;
using engine::ui::Text;

namespace {

using Listing = std::vector<std::pair<std::string, std::string>>;

// One edit of the loaded scene and the listing it should give. The comparison covers order as well
// as content, so the pairs in `expected` must stand in drawing order.
struct ListingCase {
    const char* name;
    std::function<void(UiTest&, GameObject& canvas)> change;
    Listing expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ListingCase; without it a failing parameter would be printed as raw bytes.
void PrintTo(const ListingCase& testCase, std::ostream* out) { *out << testCase.name; }

// The path is relative to the canvas: "Score", not "Canvas/Score". The object must exist and carry
// a Text, as neither lookup is checked before it is dereferenced.
Text& textOn(GameObject& canvas, const char* path) {
    return *canvas.transform().find(path)->gameObject().getComponent<Text>();
}

class Listings : public UiTest, public testing::WithParamInterface<ListingCase> {};

} // namespace

TEST_P(Listings, VisibleTextsListWhatIsShownInDrawingOrder) {
    GameObject& canvas = object("Canvas");
    GetParam().change(*this, canvas);
    run(1);
    EXPECT_EQ(ui.visibleTexts(), GetParam().expected);
}

// The fixture loads the scene anew for each case, so the edits do not add up. Texts that an edit
// leaves alone keep their order in the listing.
INSTANTIATE_TEST_SUITE_P(
    UiRenderer, Listings,
    testing::Values(
        ListingCase{"AsLoaded", [](UiTest&, GameObject&) {}, {{"Caption", "Go"}, {"Score", "Score: 3"}}},
        ListingCase{"SwitchedOnObjectJoinsInHierarchyOrder",
                    [](UiTest&, GameObject& canvas) {
                        canvas.transform().find("Hidden")->gameObject().setActive(true);
                    },
                    {{"Caption", "Go"}, {"Score", "Score: 3"}, {"Hidden", "secret"}}},
        ListingCase{"GroupMadeOpaque",
                    [](UiTest&, GameObject& canvas) {
                        // Ghost is missing from the AsLoaded listing and joins it through the
                        // group's alpha alone; its own Text is not touched.
                        canvas.transform()
                            .find("Ghost")
                            ->gameObject()
                            .getComponent<engine::ui::CanvasGroup>()
                            ->alpha = 1;
                    },
                    {{"Caption", "Go"}, {"Score", "Score: 3"}, {"Ghost", "invisible"}}},
        ListingCase{"TransparentColour",
                    [](UiTest&, GameObject& canvas) { textOn(canvas, "Score").color.a = 0; },
                    {{"Caption", "Go"}}},
        ListingCase{"DisabledComponent",
                    [](UiTest&, GameObject& canvas) { textOn(canvas, "Score").setEnabled(false); },
                    {{"Caption", "Go"}}},
        ListingCase{"ParentSwitchedOff",
                    [](UiTest&, GameObject& canvas) {
                        // Caption lies below Panel, at Canvas/Panel/Inner/Caption, so switching
                        // off the ancestor takes "Go" out of the listing.
                        canvas.transform().find("Panel")->gameObject().setActive(false);
                    },
                    {{"Score", "Score: 3"}}}),
    caseName);

TEST_F(UiTest, TextIsRasterizedOnceAndAgainOnlyWhenItChanges) {
    drawFrame();
    ASSERT_EQ(device.created.size(), 2u) << "\"Go\" and \"Score: 3\"";
    const engine::Image& go = device.created.front();
    std::size_t inked = 0;
    // Starts at byte 3 and steps by 4 to read the alpha of each RGBA pixel.
    for (std::size_t i = 3; i < go.rgba.size(); i += 4)
        inked += go.rgba[i] > 128 ? 1 : 0;
    EXPECT_GT(inked, 50u) << "glyph pixels in a " << go.width << "x" << go.height << " image";
    // rgba.size() / 4 is the number of pixels, so this rules out a solid box, which would pass the
    // lower bound.
    EXPECT_LT(inked, go.rgba.size() / 4);

    Text& score = *object("Canvas/Score").getComponent<Text>();
    score.color = {1, 0.5f, 0, 1};
    // Two frames here and one in drawFrame() make three in the new colour, and the count of
    // created textures must still be 2.
    run(2);
    drawFrame();
    EXPECT_EQ(device.created.size(), 2u) << "a colour change only tints the same texture";
    ASSERT_EQ(device.textDraws().size(), 2u);
    EXPECT_EQ(device.textDraws().back()->color(), score.color);

    score.text = "Score: 4";
    drawFrame();
    // `created` keeps growing through the test, while liveTextures is what remains: three made and
    // one released leave 2.
    EXPECT_EQ(device.created.size(), 3u);
    EXPECT_EQ(device.liveTextures, 2) << "the old text's texture is dropped";
}

namespace {

// Where the score label's text sits in its 300x50 box at device (490, 10): the same fraction of the text's
// bounds and of the box meet (fractions of device pixels, y down).
struct AlignmentCase {
    const char* name;
    Text::Alignment alignment;
    Vec2 fraction;
};
void PrintTo(const AlignmentCase& testCase, std::ostream* out) { *out << testCase.name; }

class Alignments : public UiTest, public testing::WithParamInterface<AlignmentCase> {};

} // namespace

TEST_P(Alignments, AlignmentPlacesTheTextInItsRectangle) {
    object("Canvas/Score").getComponent<Text>()->alignment = GetParam().alignment;
    drawFrame();
    ASSERT_EQ(device.textDraws().size(), 2u);
    const engine::ui::Rect bounds = device.textDraws().back()->bounds();
    // Takes the same relative point in both rectangles. UpperRight, {1, 0}, gives the box point
    // (490 + 300, 10) = (790, 10), which the text's upper right corner must meet; MiddleCenter
    // gives (640, 35). The text's own size does not matter, as it is read from the recorded
    // bounds.
    const Vec2 atText = bounds.min + GetParam().fraction * bounds.size();
    const Vec2 atBox = Vec2{490, 10} + GetParam().fraction * Vec2{300, 50};
    EXPECT_NEAR(atText.x, atBox.x, 0.5f);
    EXPECT_NEAR(atText.y, atBox.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(UiRenderer, Alignments,
                         testing::Values(AlignmentCase{"UpperLeft", Text::Alignment::UpperLeft, {0, 0}},
                                         AlignmentCase{"UpperRight", Text::Alignment::UpperRight, {1, 0}},
                                         AlignmentCase{
                                             "MiddleCenter", Text::Alignment::MiddleCenter, {0.5f, 0.5f}},
                                         AlignmentCase{"LowerLeft", Text::Alignment::LowerLeft, {0, 1}}),
                         caseName);

TEST_F(Letterboxed, FontSizeFollowsTheCanvasScale) {
    drawFrame();
    ASSERT_FALSE(device.created.empty());
    // A second rasterizer supplies the expected size, so no pixel counts of a particular font are
    // written into the test. Both must pick the same font for the sizes to agree.
    engine::ui::TextRasterizer reference{{}, {}};
    const engine::Image half = reference.rasterize("Go", 20, 0);
    EXPECT_EQ(device.created.front().height, half.height) << "40 reference pixels at half scale";
    EXPECT_EQ(device.created.front().width, half.width);
}

TEST_F(UiTest, AWorldLabelFollowsItsObjectThroughTheMainCamera) {
    GameObject& label = runtime.createObject("Power");
    label.transform().setPosition({2, 1, 0});
    label.addComponent<Text>().text = "57%";
    drawFrame();
    EXPECT_EQ(device.textDraws().size(), 2u) << "no camera, no world labels";

    // The camera arrives after a frame without one, so the count of text draws going from 2 to 3
    // shows that the label needs it.
    GameObject& eye = runtime.createObject("Main Camera");
    eye.tag = "MainCamera";
    eye.transform().setPosition({0, 0, -10});
    eye.addComponent<engine::Camera>();
    struct Step {
        engine::Vec3 world;
        Vec2 device; // 72 pixels per unit about the view's centre, y down
    };
    // The view's centre is (640, 360). World (2, 1) lands at 640 + 2 * 72 = 784 and 360 - 72 =
    // 288; (-6, 3) lands at 640 - 432 = 208 and 360 - 216 = 144.
    for (const Step step : {Step{{2, 1, 0}, {784, 288}}, Step{{-6, 3, 0}, {208, 144}}}) {
        label.transform().setPosition(step.world);
        const auto& draws = drawFrame();
        ASSERT_EQ(device.textDraws().size(), 3u);
        const RecordingDevice::Draw& drawn = *device.textDraws().front();
        EXPECT_NEAR(drawn.bounds().centre().x, step.device.x, 0.5f);
        EXPECT_NEAR(drawn.bounds().centre().y, step.device.y, 0.5f);
        // Subtracting the start of the list turns each draw's address into its index; the label
        // must come before the red image to lie beneath it.
        EXPECT_LT(&drawn - draws.data(), device.drawOfColour({1, 0, 0}) - draws.data()) << "under the canvas";
    }
    EXPECT_EQ(ui.visibleTexts().front(), (std::pair<std::string, std::string>{"Power", "57%"}));
    // Pointer positions count y upwards and draws count it downwards: the label was last drawn at
    // (208, 144), and 720 - 144 = 576 puts the pointer right on it.
    input.moveTo(nextFrame(), {208, 576});
    run(1);
    EXPECT_FALSE(ui.pointerOverUi()) << "world labels catch nothing";
}

namespace {

// The last row of an image that any glyph covers.
int lowestRow(const engine::Image& image) {
    // Scans from the bottom up and stops at the first pixel with a non-zero alpha. In an image 10
    // wide, row 2 and x 3 give byte (2 * 10 + 3) * 4 + 3 = 95.
    for (int row = image.height - 1; row >= 0; --row)
        for (int x = 0; x < image.width; ++x)
            if (image.rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(x)) *
                               4 +
                           3] > 0)
                return row;
    // No pixel is covered, or the image is empty.
    return -1;
}

} // namespace

TEST(TextRasterizer, DisplayTextsTakeTheRoundedFontWhereItIsAndAnOutlineGrowsTheGlyphsOnEverySide) {
    using engine::ui::FontFace;
    engine::ui::TextRasterizer fonts{{}, {}};
    ASSERT_TRUE(fonts.hasFont());
    const engine::Image body = fonts.rasterize("Duel 25", 40, 0, FontFace::Body);
    const engine::Image display = fonts.rasterize("Duel 25", 40, 0);
    // The outcome depends on the machine: equal pixels when the body font stands in for a missing
    // display font, different ones when both faces are there.
    if (engine::ui::TextRasterizer::findDisplayFont({}).empty()) {
        EXPECT_FALSE(fonts.hasDisplayFont());
        EXPECT_EQ(display.rgba, body.rgba) << "the body font stands in";
    } else {
        EXPECT_TRUE(fonts.hasDisplayFont());
        EXPECT_NE(display.rgba, body.rgba);
        // A letter the rounded face lacks is drawn in the bold body face, never as a missing box, and only
        // that letter: the rest of the text keeps the rounded face, spaces and marks going with the letters
        // before them.
        const std::filesystem::path bold = engine::ui::TextRasterizer::findBoldFont({});
        ASSERT_FALSE(bold.empty()) << "fonts-dejavu-core has DejaVu Sans Bold";
        // The bold file passed as second argument becomes this rasterizer's body face, which gives
        // the width of the substituted letters on their own.
        engine::ui::TextRasterizer lacking{{}, bold};
        EXPECT_EQ(fonts.faceFor("Next \u25b6", FontFace::Display), FontFace::Display);
        // `rounded` and `plain` are the two runs that `text` splits into, and joined they give it
        // back. The space goes with `rounded`, since it follows a character the display face has.
        struct Mixed {
            const char* text;
            const char* rounded;
            const char* plain;
        };
        for (const Mixed& mixed :
             {Mixed{"Next \u25b6", "Next ", "\u25b6"},
              Mixed{"25 \u0414\u0443\u044d\u043b\u044c", "25 ", "\u0414\u0443\u044d\u043b\u044c"}}) {
            const engine::Image drawn = fonts.rasterize(mixed.text, 40, 0);
            EXPECT_NE(drawn.rgba, fonts.rasterize(mixed.text, 40, 0, FontFace::Body).rgba) << mixed.text;
            // The check above rules out the whole text in the body face; this one ties the width
            // to the two runs, each measured in its own face.
            EXPECT_NEAR(drawn.width,
                        fonts.rasterize(mixed.rounded, 40, 0).width +
                            lacking.rasterize(mixed.plain, 40, 0, FontFace::Body).width,
                        1)
                << mixed.text;
            // An outline of 3 adds 3 pixels on each side, so width and height both grow by 6.
            const engine::Image ringedMix = fonts.rasterize(mixed.text, 40, 0, FontFace::Display, 3);
            EXPECT_EQ(ringedMix.width, drawn.width + 6) << mixed.text;
            EXPECT_EQ(ringedMix.height, drawn.height + 6) << mixed.text;
            // The glyphs move down by 3 with the top margin and the ring reaches 3 below them, 6
            // rows in all. An image merely padded, with no ring drawn, would give 3.
            EXPECT_NEAR(lowestRow(ringedMix), lowestRow(drawn) + 6, 1)
                << mixed.text << ": the ring lies round the letters";
        }
    }
    const engine::Image ringed = fonts.rasterize("Duel 25", 40, 0, engine::ui::FontFace::Display, 3);
    EXPECT_EQ(ringed.width, display.width + 6);
    EXPECT_EQ(ringed.height, display.height + 6);
    EXPECT_NEAR(lowestRow(ringed), lowestRow(display) + 6, 1);
    // Drawn on the same rasterizer after the outlined text, so an outline left set on the font
    // would change these pixels.
    EXPECT_EQ(fonts.rasterize("Duel 25", 40, 0, engine::ui::FontFace::Display).rgba, display.rgba)
        << "the outline is taken off again";

    // The path comes from findFont(), yet handing it over explicitly counts as a choice, and then
    // no separate display face is used.
    engine::ui::TextRasterizer chosen{{}, engine::ui::TextRasterizer::findFont({}, {})};
    EXPECT_FALSE(chosen.hasDisplayFont()) << "a font the player chose stands for both";
}
