/*
 * Builds the scene as JSON in memory, then writes it beside a build.json that lists it. Object
 * names, the rotation key and the order of a label's components matter to BareSdlScene, which
 * finds sprites and texts by them.
 */
#include "BenchScene.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

fs::path writeBenchAssets(const fs::path& art, const fs::path& assets) {
    fs::remove_all(assets);
    fs::create_directories(assets / "scenes");
    fs::copy(art, assets / "art", fs::copy_options::recursive);

    json objects = json::array();
    objects.push_back(
        {{"name", "Main Camera"},
         {"tag", "MainCamera"},
         {"position", {0, 0, -10}},
         {"components", {{{"type", "Camera"}, {"orthographicSize", 5}, {"backgroundColor", "#5a96d2"}}}}});
    for (int i = 0; i < 300; ++i) {
        // The remainders scatter the sprites over a 1280x720 frame at 72 pixels a unit,
        // identically on each run: sprite 1 gets x = 97 / 72 - 8.8, about -7.45, and y = 53 / 72 -
        // 5, about -4.26.
        const double x = (i * 97 % 1280) / 72.0 - 8.8, y = (i * 53 % 720) / 72.0 - 5;
        objects.push_back({{"name", "Sprite" + std::to_string(i)},
                           {"position", {x, y, 0}},
                           {"rotation", {0, 0, i * 5.7}},
                           {"components",
                            {{{"type", "SpriteRenderer"},
                              {"texture", "bench-" + std::to_string(i % 4)},
                              {"size", {0.67, 0.67}}}}}});
    }
    json labels = json::array();
    // Labels are anchored to the top left corner with y pointing up, so rows step down by negative
    // offsets: label 5 gets (320, -60).
    for (int i = 0; i < 20; ++i)
        labels.push_back(
            {{"name", "Label" + std::to_string(i)},
             {"components",
              {{{"type", "RectTransform"},
                {"anchorMin", {0, 1}},
                {"anchorMax", {0, 1}},
                {"pivot", {0, 1}},
                {"anchoredPosition", {20 + (i % 4) * 300, -20 - (i / 4) * 40}},
                {"sizeDelta", {280, 36}}},
               {{"type", "Text"}, {"text", "Label " + std::to_string(i) + ": 42"}, {"fontSize", 24}}}}});
    objects.push_back({{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", labels}});
    std::ofstream{assets / "scenes" / "BenchSprites.json"} << json{{"objects", objects}}.dump(1);
    std::ofstream{assets / "scenes" / "build.json"} << json{{"scenes", {"BenchSprites"}}}.dump();
    return assets;
}
