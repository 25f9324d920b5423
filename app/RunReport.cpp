/*
 * Gathers the run's facts, the player's settings and any playback's outcome into one JSON object
 * and writes it to a file. The "replay" and "online" sections appear only when there is something
 * to put in them. Failure to write is logged and returned as false, not thrown.
 */
#include "RunReport.h"

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/replay/Replays.h"
#include "game/online/OnlineSession.h"

#include <nlohmann/json.hpp>

bool writeRunReport(const std::filesystem::path& file, engine::Runtime& runtime, const RunFacts& facts) {
    nlohmann::json texts = nlohmann::json::array();
    for (const auto& [object, text] : facts.texts)
        texts.push_back({{"object", object}, {"text", text}});
    engine::Replays& replays = runtime.replays();
    // This is a copy, so the erase below takes the key out of the report and leaves the player's
    // store as it was.
    nlohmann::json settings = replays.playersSettings().values();
    // What proves the player's online id never leaves the device.
    settings.erase(online::playerSecretKey);
    nlohmann::json report{
        {"scene", runtime.activeSceneName()},
        {"timeSinceLevelLoad", runtime.clock().timeSinceLevelLoad()},
        {"frames", facts.frames},
        {"framesDrawn", facts.framesDrawn},
        {"settings", settings},
        {"unsavedSettings", replays.playersSettings().unsavedKeys()},
        {"texts", texts},
    };
    // A playback's store is its own, never the player's.
    if (const nlohmann::json played = replays.playbackSettings(); !played.is_null())
        report["replay"] = {{"settings", played},
                            {"checkpointsMet", replays.checkpointsMet()},
                            {"wentItsOwnWay", replays.divergence() ? nlohmann::json(*replays.divergence())
                                                                   : nlohmann::json(nullptr)}};
    // Null stands for a run with no online match, and the section is then left out entirely.
    if (!facts.online.is_null())
        report["online"] = facts.online;
    // The `replace` handler puts U+FFFD in place of invalid UTF-8, where the default handler would
    // throw and lose the whole report over one bad text. The call returns a problem only on
    // failure, so an empty result means the file was written.
    if (const auto problem = engine::writeWholeFile(
            file, report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n')) {
        engine::logError("Could not write the report " + file.string() + " (" + *problem + ")");
        return false;
    }
    return true;
}
