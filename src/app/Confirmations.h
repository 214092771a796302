#pragma once

#include <QString>

namespace vantora {

// The texts of one confirmation dialog. The confirming button comes first; a dialog with a
// cancel button shows it after, and Return chooses the confirming one.
struct Confirmation {
    QString title;
    QString message;
    QString confirmTitle;
    bool destructive = true;
    bool hasCancel = false;

    bool operator==(const Confirmation&) const = default;

    static Confirmation explorationDeletion(const QString& explorationName);
    static Confirmation appRemoval(const QString& appName);
    static Confirmation unwatch(const QString& appName, qsizetype daysOfHistory);
    // storefrontCode is the app's storefront, named as in a sentence ("the United States").
    static Confirmation findKeywordsAgain(const QString& storefrontCode);
};

} // namespace vantora
