#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <QByteArray>

namespace vantora {

// The description of the first note of this owner and type among the notes an ELF file of this
// machine's kind gives its loader, read from the open file alone: nothing of it is loaded or
// run. None when the file is no such ELF file or holds no such note.
std::optional<QByteArray> readElfNote(int fd, std::string_view owner, std::uint32_t type);

} // namespace vantora
