/*
 * Sends a debug text to the device or the log when the settings allow it. ShowToast loads the
 * settings asset and keeps the pointer in the runtime's state; gameSetting only reads that pointer
 * and never starts a load.
 */
#include "game/services/Toast.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/services/AssetHolder.h"
#include "game/services/GameSetting.h"
#include "platform/Platform.h"

namespace Kestrel::DebugT {

namespace {
// What the toast loaded on one runtime, kept in that runtime's state.
struct ToastSettings {
    GameSetting* gameSetting = nullptr;
};
} // namespace

GameSetting* Toast::gameSetting() {
    engine::Runtime* runtime = engine::Runtime::currentOrNull();
    return runtime ? runtime->state<ToastSettings>().gameSetting : nullptr;
}

void Toast::ShowToast(std::string_view val, bool isLong) {
    // A reference into the runtime's state, so the result of the load is remembered there; after a
    // failed load it is still null and the next toast tries again.
    GameSetting*& gameSetting = engine::Runtime::current().state<ToastSettings>().gameSetting;
    if (!gameSetting)
        gameSetting = AssetHolder::load<GameSetting>("Setting/GameSetting");
    if (!gameSetting || !gameSetting->isDebuging)
        return;
    if (platform::Platform::current().device().isAndroid())
        showAndroidToast(val, isLong);
    else
        engine::log(val);
}

void Toast::showAndroidToast(std::string_view val, bool isLong) {
    platform::Platform::current().device().toast(val, isLong);
}

} // namespace Kestrel::DebugT
