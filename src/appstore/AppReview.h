#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

namespace vantora {

// One customer review of an app.
struct AppReview {
    QString id;
    qint64 rating = 0;
    QString title;
    QString body;
    QString version;
    QString author;
    std::optional<QDateTime> date;

    bool operator==(const AppReview& other) const = default;
};

// Over every field, consistent with equality.
size_t qHash(const AppReview& review, size_t seed = 0);

} // namespace vantora
