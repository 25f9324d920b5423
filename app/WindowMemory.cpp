/*
 * Keeps the window's place as four integers in the settings store; a place with some key absent
 * counts as none.
 */
#include "WindowMemory.h"

namespace {

// The indexes rely on the order of windowPlaceKeys: reordering it would make places already stored
// read back wrongly.
const char* const xKey = windowPlaceKeys[0];
const char* const yKey = windowPlaceKeys[1];
const char* const widthKey = windowPlaceKeys[2];
const char* const heightKey = windowPlaceKeys[3];

} // namespace

std::optional<engine::ScreenRect> storedWindowPlace(const engine::SettingsStore& store) {
    for (const char* key : windowPlaceKeys)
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
