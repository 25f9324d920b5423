#pragma once

#include "engine/SettingsStore.h"
#include "engine/render/WindowPlace.h"

#include <optional>

// The window's place on the screens between runs, in the settings store (WindowX, WindowY, WindowWidth,
// WindowHeight, in screen points): none until a window has been closed once.
inline constexpr const char* windowPlaceKeys[] = {"WindowX", "WindowY", "WindowWidth", "WindowHeight"};

std::optional<engine::ScreenRect> storedWindowPlace(const engine::SettingsStore& store);
void storeWindowPlace(engine::SettingsStore& store, const engine::ScreenRect& place);
