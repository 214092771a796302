#pragma once

#include <QList>
#include <QString>

namespace vantora {

// The live keyword field cut into pieces that add nothing and pieces that do, for marking the
// wasted ones: a word with the comma right after it, a space, or any other character. The same
// words and spaces the live-field review counts are the wasted ones.
namespace LiveFieldMarkup {

struct Piece {
    QString text;
    bool wasted = false;

    bool operator==(const Piece& other) const = default;
};

// The pieces of the trimmed field, in order; joined they give the trimmed field back.
QList<Piece> pieces(const QString& field, const QString& title, const QString& subtitle);

} // namespace LiveFieldMarkup

} // namespace vantora
