#pragma once

#include <optional>

#include <QString>

#include "plan/LocaleChange.h"

namespace vantora {

// One set of listing fields that an assistant proposes for the user to compare.
struct MetadataOption {
    // Absent fields keep their live values.
    std::optional<QString> name;
    std::optional<QString> subtitle;
    std::optional<QString> keywords;
    // One line of rationale; empty when the assistant gave none.
    QString why;

    // The change this option stands for in one locale, made for that same locale; a field that
    // is blank once trimmed is left absent.
    LocaleChange change(const QString& locale) const;

    bool operator==(const MetadataOption& other) const = default;
};

} // namespace vantora
