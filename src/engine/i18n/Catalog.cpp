/*
 * Turns the bytes of a gettext .mo file into a map from context and text to translated forms, and
 * looks texts up in it. MoReader checks bounds and byte order, parse() walks the tables of
 * originals and translations side by side, and key() builds the same key for text() and plural().
 * The map copies its strings, so the bytes may go after parsing. Lookups return views into the
 * catalog or of the caller's own text, which must outlive them.
 */
#include "engine/i18n/Catalog.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine::i18n {

namespace {

// The magic number as a little-endian read gives it; the swapped value marks a big-endian file.
constexpr std::uint32_t magic = 0x950412de;
constexpr std::uint32_t swappedMagic = 0xde120495;

// Holds a view of the bytes and a reference to the name, so both must outlive the reader.
class MoReader {
public:
    MoReader(std::string_view bytes, const std::string& name) : bytes(bytes), name(name) {
        // The byte order is not known yet, so this first word is read as little-endian.
        const std::uint32_t first = word(0, false);
        if (first != magic && first != swappedMagic)
            fail("not a gettext catalog (no .mo magic number)");
        swapped = first == swappedMagic;
    }

    std::uint32_t word(std::size_t at) const { return word(at, swapped); }

    // The string the table entry at `entry` points to.
    std::string_view string(std::size_t entry) const {
        const std::uint32_t length = word(entry);
        const std::uint32_t offset = word(entry + 4);
        // Testing the offset first keeps the subtraction from wrapping. The >= leaves room for the
        // '\0' after each string: in a 100-byte file, a string at offset 90 may have at most 9
        // bytes.
        if (offset > bytes.size() || length >= bytes.size() - offset)
            fail("a string runs past the end of the file");
        return bytes.substr(offset, length);
    }

    [[noreturn]] void fail(const std::string& why) const { throw std::runtime_error(name + ": " + why); }

private:
    std::uint32_t word(std::size_t at, bool reversed) const {
        if (at > bytes.size() || bytes.size() - at < 4)
            fail("the file ends inside its tables");
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            // Takes the most significant byte first: de 12 04 95 in a little-endian file gives
            // 0x950412de. The cast keeps bytes of 0x80 and up from turning negative.
            const auto byte =
                static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(reversed ? i : 3 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

    std::string_view bytes;
    const std::string& name;
    bool swapped = false;
};

// Returns at least one part, an empty one for empty input, so front() on a stored entry is valid.
std::vector<std::string> split(std::string_view forms) {
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t end = forms.find('\0');
        parts.emplace_back(forms.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        forms.remove_prefix(end + 1);
    }
}

// Made in a buffer the calling thread keeps: the HUD looks its texts up every frame, and a key made anew
// each time cost two heap allocations a lookup.
const std::string& key(std::string_view text, std::string_view context) {
    // The next call on the same thread overwrites this, so the result must be used at once and not
    // kept.
    thread_local std::string joined;
    joined.assign(context);
    if (!context.empty())
        joined += '\4';
    joined += text;
    return joined;
}

} // namespace

Catalog Catalog::parse(std::string_view bytes, const std::string& name) {
    const MoReader mo{bytes, name};
    // The header holds the number of strings at 8 and the offsets of the two tables at 12 and 16.
    // A table entry is 8 bytes, a length and then an offset, so entry 3 starts 24 bytes in.
    const std::uint32_t count = mo.word(8);
    const std::uint32_t originals = mo.word(12);
    const std::uint32_t translated = mo.word(16);
    Catalog catalog;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string_view original = mo.string(originals + std::size_t{8} * i);
        const std::string_view forms = mo.string(translated + std::size_t{8} * i);
        // The singular keys the entry; a plural's English plural follows it after a '\0'.
        const std::string_view singular = original.substr(0, original.find('\0'));
        // The entry with an empty original holds the catalog's header, not a text, so it is read
        // for the plural rule and never stored.
        if (singular.empty()) {
            const std::size_t header = forms.find("Plural-Forms:");
            if (header != std::string_view::npos) {
                try {
                    catalog.rule = PluralRule::parse(forms.substr(header, forms.find('\n', header) - header));
                } catch (const std::invalid_argument& bad) {
                    mo.fail(bad.what());
                }
            }
            continue;
        }
        catalog.translations.emplace(singular, split(forms));
    }
    return catalog;
}

Catalog Catalog::read(const std::filesystem::path& file) {
    std::ifstream in{file, std::ios::binary};
    std::ostringstream bytes;
    // An empty file fails here too, as streaming no characters sets the fail bit.
    if (!in || !(bytes << in.rdbuf()))
        throw std::runtime_error(file.string() + ": cannot be read");
    return parse(bytes.str(), file.string());
}

std::string_view Catalog::text(std::string_view text, std::string_view context) const {
    const auto found = translations.find(key(text, context));
    return found == translations.end() || found->second.front().empty() ? text : found->second.front();
}

std::string_view Catalog::plural(std::string_view singular, std::string_view plural, unsigned long count,
                                 std::string_view context) const {
    const auto found = translations.find(key(singular, context));
    // The catalog's rule does not apply to English forms: 1 takes the singular, 0 and 5 the
    // plural.
    if (found == translations.end())
        return count == 1 ? singular : plural;
    const auto form = static_cast<std::size_t>(rule.formFor(count));
    return form < found->second.size() && !found->second[form].empty() ? found->second[form]
                                                                       : found->second.front();
}

} // namespace engine::i18n
