#pragma once

#include <cstddef>
#include <cstdint>

namespace vantora {

// The ELF note in which the network library carries its build's identity. The program reads it
// from the file before loading the file (readElfNote), so a library of another build is refused
// before any of its code runs. Laid out as the system's notes are: the sizes of the owner's name
// and of the description, the note's type, then the two, each padded to four bytes.
inline constexpr char networkIdentityNoteOwner[] = "Vantora";
inline constexpr std::uint32_t networkIdentityNoteType = 1;

template<std::size_t Size>
struct NetworkIdentityNote {
    std::uint32_t ownerSize = sizeof networkIdentityNoteOwner;
    // The identity's characters and the zero that ends them.
    std::uint32_t identitySize = Size;
    std::uint32_t noteType = networkIdentityNoteType;
    char ownerName[sizeof networkIdentityNoteOwner] = {};
    char identity[Size] = {};

    consteval explicit NetworkIdentityNote(const char (&text)[Size]) {
        for (std::size_t i = 0; i < sizeof networkIdentityNoteOwner; ++i) {
            ownerName[i] = networkIdentityNoteOwner[i];
        }
        for (std::size_t i = 0; i < Size; ++i) {
            identity[i] = text[i];
        }
    }
};

} // namespace vantora

// Defines the note of a library built with this identity (a string literal), kept though nothing
// refers to it. The address sanitizer would pad it with a guard zone, which a reader would take
// for further notes, so it leaves it alone.
#if defined(__clang__)
#define VANTORA_NOTE_UNGUARDED __attribute__((no_sanitize("address")))
#else
// GCC's sanitizer never pads a variable placed in a section of its own.
#define VANTORA_NOTE_UNGUARDED
#endif
// Aligned to four bytes as notes are: a compiler would align an object of its size further, and
// readers would take the larger alignment for the notes' own.
#define VANTORA_NETWORK_IDENTITY_NOTE(identity)                                                    \
    [[gnu::used, gnu::section(".note.vantora"), gnu::aligned(4)]] VANTORA_NOTE_UNGUARDED           \
    constinit const ::vantora::NetworkIdentityNote<sizeof(identity)> vantoraNetworkIdentityNote{   \
        identity}
