#pragma once

#include <optional>

#include <QJsonValue>
#include <QList>
#include <QString>

#include "connect/ASCResource.h"

namespace vantora {

// The paging links of a JSON:API document.
struct ASCLinks {
    static ASCLinks fromJson(const QJsonValue& value);

    // The complete URL of the next page, when there is one.
    std::optional<QString> next;
};

// A JSON:API document of App Store Connect: its primary data (one resource, or a list of them)
// and its paging links. Any fault anywhere fails the whole document.
template<typename Data>
struct ASCDocument {
    // Throws DecodingError. Defined for lists of, and single, resources of each attribute record.
    static ASCDocument fromJson(const QJsonValue& value);

    Data data;
    std::optional<ASCLinks> links;
};

template<typename Attributes>
using ASCListDocument = ASCDocument<QList<ASCResource<Attributes>>>;

} // namespace vantora
