/*
 * Finds the current runtime's asset store and reads documents for it; a load that throws LoadError
 * becomes a log line and an empty result, which `load` passes on as null.
 */
#include "game/services/AssetHolder.h"

#include "engine/LoadError.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

AssetHolder& AssetHolder::current() { return engine::Runtime::current().state<AssetHolder>(); }

std::optional<nlohmann::json> AssetHolder::document(std::string_view resourcePath) {
    try {
        return engine::Runtime::current().resources().load(resourcePath);
    } catch (const engine::LoadError& error) {
        engine::log(error.what());
        return std::nullopt;
    }
}
