#pragma once

#include "game/services/Singleton.h"

namespace kestrel {

// An empty service, made on first use and kept for the whole run.
class Utils : public Singleton<Utils> {
public:
    static constexpr std::string_view typeId = "Utils";
    static constexpr MonoSingletonAttribute monoSingleton{.IsAutoCreate = true, .IsDontDestroy = true};
    std::string_view typeName() const override { return typeId; }
};

} // namespace kestrel
