#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrel {

// The remote configuration document, as a record: one JSON object whose keys are the field names, matched
// exactly. Keys the record lacks are ignored; a missing key leaves its field empty or 0.
struct DataHolder {
    std::string About_Us;
    std::string Admob_App_Id;
    std::string Contact_Us;
    // Banner ad unit.
    std::string gB;
    // Full-screen ad unit.
    std::string gI;
    std::string gN;
    std::string gO;
    // Rewarded ad unit.
    std::string gR;
    std::string mA;
    // The privacy-policy page; empty means none.
    std::string pP;
    // Every sC-th CheckForShowInterstitial shows a full-screen ad; 0 or less turns that off.
    std::int32_t sC = 0;
    std::string tC;
    std::int32_t v = 0;

    // The record in `text`; empty, with `why` saying what is wrong, when the text is not one JSON object.
    // A known key holding a value of the wrong type (a number out of range or with a fraction included) is
    // read as absent and named in `why`, and the rest of the record is used; a number field takes 3.0 as 3.
    static std::optional<DataHolder> read(std::string_view text, std::string& why);
};

} // namespace Kestrel
