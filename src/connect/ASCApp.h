#pragma once

#include <QString>

namespace vantora {

// An app of the App Store Connect account. Lists key their rows by id: two values of one id
// are the same app even when other fields differ.
struct ASCApp {
    // Texts compare in canonical form, every field counting.
    bool operator==(const ASCApp& other) const;

    QString id;
    QString name;
    QString bundleId;
    QString primaryLocale;
};

} // namespace vantora
