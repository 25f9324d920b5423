#include "WindowMemory.h"

namespace {

constexpr const char* xKey = "WindowX";
constexpr const char* yKey = "WindowY";
constexpr const char* widthKey = "WindowWidth";
constexpr const char* heightKey = "WindowHeight";

} // namespace

std::optional<engine::ScreenRect> storedWindowPlace(const engine::SettingsStore& store) {
    for (const char* key : {xKey, yKey, widthKey, heightKey})
        if (!store.hasKey(key))
            return std::nullopt;
    return engine::ScreenRect{store.getInt(xKey), store.getInt(yKey), store.getInt(widthKey),
                              store.getInt(heightKey)};
}

void storeWindowPlace(engine::SettingsStore& store, const engine::ScreenRect& place) {
    store.setInt(xKey, place.x);
    store.setInt(yKey, place.y);
    store.setInt(widthKey, place.width);
    store.setInt(heightKey, place.height);
}
