#pragma once

#include <QString>

namespace vantora {

// Moves everything under `from` into `to`, creating it, and removes `from` once it is empty.
// A file both hold is kept in whichever copy is newer. A file that cannot be moved stays where
// it was (and so does its folder), so nothing is lost; the result says whether all moved.
// Nothing to move (no `from`) counts as done.
bool moveFolderInto(const QString& from, const QString& to);

} // namespace vantora
