#pragma once

#include "engine/i18n/Catalog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::i18n {

// The language one runtime shows its texts in (Runtime::state<Translations>()): English, with no
// catalog, until the app chooses one. Kept per runtime so that runs in one process may speak different
// languages; the catalog itself is read-only and may be shared.
class Translations {
public:
    // A gettext language name: "en", "pt_BR".
    const std::string& language() const { return current; }
    const Catalog& catalog() const { return *texts; }
    void use(std::string language, std::shared_ptr<const Catalog> catalog);
    // Counts the changes of language, so that a text shown in the old one can follow.
    std::uint64_t generation() const { return changes; }

private:
    std::string current = "en";
    std::shared_ptr<const Catalog> texts = std::make_shared<const Catalog>();
    std::uint64_t changes = 0;
};

} // namespace engine::i18n
