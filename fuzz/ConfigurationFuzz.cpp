// The remote configuration as the network may deliver it: any bytes. Reading never fails hard, and a
// record that was read is read back the same from its own JSON.
#include "game/services/DataHolder.h"

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace {

nlohmann::json written(const Kestrel::DataHolder& record) {
    return {{"About_Us", record.About_Us},
            {"Admob_App_Id", record.Admob_App_Id},
            {"Contact_Us", record.Contact_Us},
            {"gB", record.gB},
            {"gI", record.gI},
            {"gN", record.gN},
            {"gO", record.gO},
            {"gR", record.gR},
            {"mA", record.mA},
            {"pP", record.pP},
            {"sC", record.sC},
            {"tC", record.tC},
            {"v", record.v}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    std::string why;
    const std::optional<Kestrel::DataHolder> record = Kestrel::DataHolder::read(text, why);
    if (!record) {
        if (why.empty())
            std::abort();
        return 0;
    }
    // Texts that are not valid UTF-8 cannot be written back as JSON; the reader keeps them as they came.
    std::string again;
    try {
        again = written(*record).dump();
    } catch (const nlohmann::json::type_error&) {
        return 0;
    }
    std::string whyAgain;
    const std::optional<Kestrel::DataHolder> reread = Kestrel::DataHolder::read(again, whyAgain);
    if (!reread || written(*reread) != written(*record))
        std::abort();
    return 0;
}
