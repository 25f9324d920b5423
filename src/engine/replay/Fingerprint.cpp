/*
 * Produces two hex identities: one for the running program, one for the contents of a folder. The
 * program's is found by walking the ELF notes of the loaded image, and stays empty where the
 * platform has no such headers. The folder's is made by listing the files, sorting them, and
 * feeding each relative path and then its contents to one running hash.
 */
#include "engine/replay/Fingerprint.h"

#include "engine/AtomicFile.h"
#include "engine/Fnv1a.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string_view>
#include <vector>

// Emscripten has the header but no program headers to walk.
#if __has_include(<link.h>) && !defined(__EMSCRIPTEN__)
#include <elf.h>
#include <link.h>
#define HAS_ELF_NOTES 1
#endif

namespace engine {

namespace {

std::string hexOf(const unsigned char* bytes, std::size_t size) {
    std::ostringstream hex;
    for (std::size_t i = 0; i < size; ++i)
        hex << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(bytes[i]);
    return hex.str();
}

class Hash {
public:
    // The separator follows each piece, so the order and the boundaries of the calls both count
    // towards the result.
    void add(std::string_view bytes) {
        hash.add(bytes);
        // A separator, so "ab" + "c" and "a" + "bc" differ.
        hash.add("\xff");
    }
    std::string hex() const {
        unsigned char bytes[8];
        // Most significant byte first, whatever the machine's byte order: 0x0123456789ABCDEF gives
        // "0123456789abcdef".
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>(hash.value() >> (56 - 8 * i));
        return hexOf(bytes, sizeof bytes);
    }

private:
    Fnv1a hash;
};

#ifdef HAS_ELF_NOTES
// The first object dl_iterate_phdr reports is the program itself.
int readBuildId(dl_phdr_info* info, std::size_t, void* found) {
    auto& id = *static_cast<std::string*>(found);
    for (int i = 0; i < info->dlpi_phnum && id.empty(); ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE)
            continue;
        const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
        const unsigned char* end = at + segment.p_memsz;
        // Rounds up to a multiple of 4, the padding of a note's name and description: 5 becomes 8,
        // 4 stays 4.
        const auto aligned = [](std::size_t size) { return (size + 3) & ~std::size_t{3}; };
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            // Copied out, so the header need not be aligned in the mapped segment.
            std::memcpy(&note, at, sizeof note);
            const unsigned char* name = at + sizeof note;
            const unsigned char* description = name + aligned(note.n_namesz);
            if (description + note.n_descsz > end)
                break;
            // The name's size of 4 counts the terminating zero of "GNU", which memcmp then
            // compares too.
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                id = hexOf(description, note.n_descsz);
                break;
            }
            at = description + aligned(note.n_descsz);
        }
    }
    // Anything but zero ends dl_iterate_phdr, so the libraries loaded after the program are not
    // searched.
    return 1;
}
#endif

} // namespace

std::string programFingerprint() {
    std::string id;
#ifdef HAS_ELF_NOTES
    dl_iterate_phdr(readBuildId, &id);
#endif
    return id;
}

std::string folderFingerprint(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code forms do not throw: a folder that cannot be opened leaves the list empty and
    // hashes like an empty one.
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
        if (entry->is_regular_file(error))
            files.push_back(entry->path());
    // Directory iteration has no promised order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    Hash hash;
    for (const std::filesystem::path& file : files) {
        // Relative and with forward slashes, so where the folder lies does not change the hash.
        hash.add(file.lexically_relative(folder).generic_string());
        ReadProblem problem;
        if (const std::optional<std::string> contents = readRegularFile(file, problem))
            hash.add(*contents);
    }
    return hash.hex();
}

} // namespace engine
