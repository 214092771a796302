#pragma once

#include <QByteArrayView>

namespace vantora {

// Whether the two byte strings are equal, taking the same time whatever their contents, so that
// a secret cannot be guessed byte by byte from how long a comparison takes. Texts of different
// lengths differ at once; a length is no secret.
bool constantTimeEquals(QByteArrayView a, QByteArrayView b);

} // namespace vantora
