#include "game/services/Toast.h"

#include "engine/Log.h"
#include "game/services/AssetHolder.h"
#include "game/services/GameSetting.h"
#include "platform/Platform.h"

namespace Kestrel::DebugT {

void Toast::ShowToast(std::string_view val, bool isLong) {
    if (!gameSetting) {
        gameSetting = AssetHolder::load<GameSetting>("Setting/GameSetting");
        if (gameSetting)
            AssetHolder::onRelease([] { gameSetting = nullptr; });
    }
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
