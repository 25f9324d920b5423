/*
 * Swaps language and catalog together, with an empty catalog for null so catalog() can always
 * dereference.
 */
#include "engine/i18n/Translations.h"

namespace engine::i18n {

void Translations::use(std::string language, std::shared_ptr<const Catalog> catalog) {
    current = std::move(language);
    texts = catalog ? std::move(catalog) : std::make_shared<const Catalog>();
    ++changes;
}

} // namespace engine::i18n
