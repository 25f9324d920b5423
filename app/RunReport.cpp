#include "RunReport.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

#include <fstream>
#include <nlohmann/json.hpp>

bool writeRunReport(const std::filesystem::path& file, engine::Runtime& runtime, const RunFacts& facts) {
    nlohmann::json texts = nlohmann::json::array();
    for (const auto& [object, text] : facts.texts)
        texts.push_back({{"object", object}, {"text", text}});
    const nlohmann::json report{
        {"scene", runtime.activeSceneName()},
        {"timeSinceLevelLoad", runtime.clock().timeSinceLevelLoad()},
        {"frames", facts.frames},
        {"settings", runtime.settings().values()},
        {"texts", texts},
    };
    std::ofstream out{file};
    out << report.dump(2) << '\n';
    if (!out) {
        engine::logError("Could not write the report " + file.string());
        return false;
    }
    return true;
}
