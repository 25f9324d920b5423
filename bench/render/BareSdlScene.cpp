/*
 * Draws the benchmark frame with plain SDL calls, doing in the constructor all that stays the same
 * between frames. There the scene file becomes sprite centres in pixels, the atlas and label
 * textures are made and the index list is fixed. That leaves frame() to turn the quads, overwrite
 * the vertices and issue the draw calls, with no parsing or text rendering in its cost. The arrays
 * run in step: sprite i owns vertices 4i to 4i + 3.
 */
#include "BareSdlScene.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A 256x256 atlas of 4x4 coloured cells with soft round shapes, like packed sprite art.
SDL_Texture* makeAtlas(SDL_Renderer* renderer) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Cells count row by row: pixel (70, 130) is in column 1 of row 2, so cell 9. Cell 15
            // gives 235, 65 and 195, so the colours below stay within a byte.
            const int cell = (y / 64) * 4 + x / 64;
            const float dx = static_cast<float>(x % 64) - 32, dy = static_cast<float>(y % 64) - 32;
            Uint8* p = pixels + y * surface->pitch + x * 4;
            p[0] = static_cast<Uint8>(40 + cell * 13);
            p[1] = static_cast<Uint8>(200 - cell * 9);
            p[2] = static_cast<Uint8>(90 + cell * 7);
            // A radius of 30 leaves at least two clear pixels along each cell edge, so smooth
            // sampling there does not show a neighbour's disc.
            p[3] = dx * dx + dy * dy < 30 * 30 ? 255 : 0;
        }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Smooth sampling, as any game that scales its art draws it.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_FreeSurface(surface);
    return texture;
}

} // namespace

BareSdlScene::BareSdlScene(int width, int height, const char* sceneFile, bool software) {
    // The scene as the engine reads it: world units of a camera that sees 10 units top to bottom.
    std::ifstream in{sceneFile};
    const nlohmann::json scene = nlohmann::json::parse(in);
    // At height 720 a unit is 72 pixels. World y points up and screen y down, hence the minus
    // below: in a 1280x720 frame position (-8.8, -5) lands at (6.4, 720).
    const float pixelsPerUnit = static_cast<float>(height) / 10;
    std::vector<std::string> labelTexts;
    for (const nlohmann::json& object : scene["objects"]) {
        // Labels hang under the object named Canvas and keep their text in their second component;
        // of the rest, only objects with a rotation count as sprites, which passes over the
        // camera.
        if (object["name"] == "Canvas")
            for (const nlohmann::json& label : object["children"])
                labelTexts.push_back(label["components"][1]["text"].get<std::string>());
        else if (object.contains("rotation"))
            placed.push_back(
                {static_cast<float>(width) / 2 + object["position"][0].get<float>() * pixelsPerUnit,
                 static_cast<float>(height) / 2 - object["position"][1].get<float>() * pixelsPerUnit,
                 object["rotation"][2].get<float>()});
    }
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string{"SDL_ttf: "} + TTF_GetError());
    // This branch leaves window null, which tells the destructor that there is no window or video
    // subsystem to give back.
    if (software) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string{"SDL: "} + SDL_GetError());
        window = SDL_CreateWindow("bare", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (!window)
            throw std::runtime_error(std::string{"SDL window: "} + SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer)
        throw std::runtime_error(std::string{"SDL renderer: "} + SDL_GetError());
    atlas = makeAtlas(renderer);
    TTF_Font* font = TTF_OpenFont(fontFile, 24);
    if (!font)
        throw std::runtime_error(std::string{"font: "} + TTF_GetError());
    for (std::size_t n = 0; n < labelTexts.size(); ++n) {
        const int i = static_cast<int>(n);
        SDL_Surface* text =
            TTF_RenderUTF8_Blended(font, labelTexts[n].c_str(), SDL_Color{255, 255, 255, 255});
        texts.push_back(SDL_CreateTextureFromSurface(renderer, text));
        SDL_SetTextureScaleMode(texts.back(), SDL_ScaleModeLinear);
        // The same grid that writeBenchAssets lays out for the engine: label 5 sits in column 1 of
        // row 1, at (320, 60).
        textPlaces.push_back({20.0f + static_cast<float>(i % 4) * 300, 20.0f + static_cast<float>(i / 4) * 40,
                              static_cast<float>(text->w), static_cast<float>(text->h)});
        SDL_FreeSurface(text);
    }
    TTF_CloseFont(font);
    vertices.resize(placed.size() * 4);
    // Both triangles of a quad share the diagonal from corner 0 to corner 2; sprite 2 gets 8, 9,
    // 10 and 8, 10, 11.
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (const int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<int>(i) * 4 + corner);
}

std::string BareSdlScene::rendererName() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    return info.name ? info.name : "unknown";
}

BareSdlScene::~BareSdlScene() {
    // Destroying a renderer also frees its textures, so they go first; the renderer in turn goes
    // before the window or surface it draws on.
    for (SDL_Texture* text : texts)
        SDL_DestroyTexture(text);
    SDL_DestroyTexture(atlas);
    SDL_DestroyRenderer(renderer);
    if (window) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_FreeSurface(surface);
    TTF_Quit();
}

void BareSdlScene::frame(float turn, const char* screenshot) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    for (std::size_t n = 0; n < placed.size(); ++n) {
        const int i = static_cast<int>(n);
        const float cx = placed[n].x, cy = placed[n].y;
        // Cosine and sine come scaled by 24, half a quad's side: 48 pixels, close to the scene's
        // 0.67 units at 72 pixels each.
        const float angle = turn + placed[n].degrees * 3.14159265f / 180, c = std::cos(angle) * 24,
                    s = std::sin(angle) * 24;
        const int cell = i % 16;
        const float u = static_cast<float>(cell % 4) * 0.25f, v = static_cast<float>(cell / 4) * 0.25f;
        const SDL_FPoint corners[4] = {{-c + s, -s - c}, {c + s, s - c}, {c - s, s + c}, {-c - s, -s + c}};
        const SDL_FPoint uvs[4] = {{u, v}, {u + 0.25f, v}, {u + 0.25f, v + 0.25f}, {u, v + 0.25f}};
        for (int k = 0; k < 4; ++k)
            vertices[static_cast<std::size_t>(i * 4 + k)] = {
                {cx + corners[k].x, cy + corners[k].y}, {255, 255, 255, 255}, uvs[k]};
    }
    SDL_SetRenderDrawColor(renderer, 90, 150, 210, 255);
    SDL_RenderClear(renderer);
    SDL_RenderGeometry(renderer, atlas, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    for (std::size_t i = 0; i < texts.size(); ++i)
        SDL_RenderCopyF(renderer, texts[i], nullptr, &textPlaces[i]);
    // Read before presenting, because SDL does not keep the back buffer's contents valid
    // afterwards.
    if (screenshot) {
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
        IMG_SavePNG(shot, screenshot);
        SDL_FreeSurface(shot);
    }
    SDL_RenderPresent(renderer);
}
