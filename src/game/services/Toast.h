#pragma once

#include "engine/Component.h"

#include <string_view>

class GameSetting;

namespace Kestrel::DebugT {

// Debug toasts: short diagnostics shown only while the settings asset's isDebuging is on. On Android
// they are the platform's toasts; elsewhere the text goes to the log unchanged.
class Toast : public engine::Component {
public:
    static constexpr std::string_view typeId = "Toast";
    std::string_view typeName() const override { return typeId; }

    static void ShowToast(std::string_view val, bool isLong = false);

    // The settings asset as the toast loaded it on the current runtime ("Setting/GameSetting"); null
    // before the runtime's first toast, when no asset lies there, and with no runtime alive.
    static GameSetting* gameSetting();

private:
    static void showAndroidToast(std::string_view val, bool isLong);
};

} // namespace Kestrel::DebugT
