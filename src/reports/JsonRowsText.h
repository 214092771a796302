#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace vantora {

// A JSON object's text with the array under one top-level key cut out into runs of whole
// elements, so the runs can be read side by side. Only the layout is found here; each part
// must still be parsed, and a document is only as valid as all of its parts together.
struct JsonRowsText {
    // The document with the array replaced by "[]".
    QByteArray rest;
    // Runs of the array's elements, each the text between two of the array's commas (or its
    // brackets), viewing the text split; the elements of an empty array are one blank run.
    QList<QByteArrayView> runs;

    // Splits at element boundaries into at most `parts` runs of similar length. Gives nothing
    // when the text is not a top-level object holding the key exactly once with an array value,
    // when any top-level key is written with escapes, or when the layout cannot be followed.
    static std::optional<JsonRowsText> split(QByteArrayView json, QByteArrayView key, int parts);
};

} // namespace vantora
