/*
 * Looks up one note by going from the ELF header to the program headers and on to each segment of
 * notes, whose bytes findNote() walks in memory. Reads use pread with explicit offsets, so the
 * descriptor's own file position is neither used nor moved. A failed read ends the whole search
 * with no result, while a segment that is of another type or too large is only passed over.
 */
#include "platform/ElfNote.h"

#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace vantora {

namespace {

// A loader's notes take a few hundred bytes and its headers a dozen entries; anything far larger
// is no library of ours, and is not read into memory.
constexpr std::size_t largestNotes = 64 * 1024;
constexpr std::size_t mostHeaders = 1024;

// Succeeds only when all the bytes arrive. pread may return fewer than asked, so the loop goes on
// from where it stopped; a count of 0 means the file ended early. A size of 0 succeeds without
// reading.
bool readAt(int fd, void* into, std::size_t size, off_t offset) {
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t count = ::pread(fd, bytes, size, offset);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        bytes += count;
        size -= std::size_t(count);
        offset += count;
    }
    return true;
}

// The headers are copied straight into this machine's structures, so word size, byte order and
// entry size must match before any other field can be relied on.
bool isThisMachinesKind(const ElfW(Ehdr) & header) {
    constexpr unsigned char elfClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    constexpr unsigned char byteOrder =
        std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == elfClass && header.e_ident[EI_DATA] == byteOrder &&
           header.e_phentsize == sizeof(ElfW(Phdr)) && header.e_phnum <= mostHeaders;
}

// With an alignment of 4, 13 becomes 16 / 4 * 4 = 16, and 16 stays 16.
std::size_t alignedUp(std::size_t size, std::size_t alignment) {
    return (size + alignment - 1) / alignment * alignment;
}

// The description of the note in one segment of notes, whose entries are padded to `alignment`.
std::optional<QByteArray> findNote(const std::vector<char>& notes, std::size_t alignment,
                                   std::string_view owner, std::uint32_t type) {
    std::size_t at = 0;
    while (notes.size() - at >= sizeof(ElfW(Nhdr))) {
        ElfW(Nhdr) note{};
        std::memcpy(&note, notes.data() + at, sizeof note);
        const std::size_t nameAt = at + sizeof note;
        if (note.n_namesz > notes.size() - nameAt) {
            break;
        }
        // In the first note, a 12-byte header and a 5-byte name end at 17, so the description
        // starts at 20 with four-byte padding and at 24 with eight.
        const std::size_t descriptionAt = alignedUp(nameAt + note.n_namesz, alignment);
        // Padding can carry descriptionAt past the end, where the unsigned subtraction would wrap
        // round, so that is tested first.
        if (descriptionAt > notes.size() || note.n_descsz > notes.size() - descriptionAt) {
            break;
        }
        const char* name = notes.data() + nameAt;
        // The stored name size counts the closing zero byte: the owner "GNU" needs a size of 4 and
        // a zero at index 3.
        if (note.n_type == type && note.n_namesz == owner.size() + 1 &&
            std::memcmp(name, owner.data(), owner.size()) == 0 && name[owner.size()] == '\0') {
            // Copies the bytes, so the result outlives the segment's buffer. An empty description
            // is still a found note.
            return QByteArray(notes.data() + descriptionAt, qsizetype(note.n_descsz));
        }
        at = alignedUp(descriptionAt + note.n_descsz, alignment);
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> readElfNote(int fd, std::string_view owner, std::uint32_t type) {
    ElfW(Ehdr) header{};
    if (!readAt(fd, &header, sizeof header, 0) || !isThisMachinesKind(header)) {
        return std::nullopt;
    }
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!readAt(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), off_t(header.e_phoff))) {
        return std::nullopt;
    }
    for (const ElfW(Phdr) & segment : segments) {
        if (segment.p_type != PT_NOTE || segment.p_filesz > largestNotes) {
            continue;
        }
        std::vector<char> notes(segment.p_filesz);
        if (!readAt(fd, notes.data(), notes.size(), off_t(segment.p_offset))) {
            return std::nullopt;
        }
        // Notes are padded to four bytes, or to eight in a segment aligned to eight.
        const std::size_t alignment = segment.p_align == 8 ? 8 : 4;
        if (auto found = findNote(notes, alignment, owner, type)) {
            return found;
        }
    }
    return std::nullopt;
}

} // namespace vantora
