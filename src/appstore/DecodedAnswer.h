#pragma once

#include <optional>

#include <QByteArray>
#include <QFuture>
#include <QString>

#include "appstore/AppStoreRecords.h"

namespace vantora {

// A search or look-up answer of the store, decoded on a worker: its results, or why its bytes
// could not be read. Hundreds of listings took milliseconds to decode, which the window's
// thread could not spare while a table scrolled.
struct DecodedAnswer {
    std::optional<ITunesResponse> response;
    QString failure;

    static QFuture<DecodedAnswer> away(QByteArray bytes);
};

} // namespace vantora
