/*
 * Builds the finished texts of the confirmation dialogs from a name, a day count or a storefront
 * code. Nothing is deleted or started here; the caller gets plain values to show and acts on the
 * answer itself.
 */
#include "app/Confirmations.h"

#include "model/Storefront.h"
#include "plan/TextRules.h"

namespace vantora {

// The three deleting or unwatching dialogs give only their texts and so take the struct's
// defaults: destructive, without a cancel button of their own.
Confirmation Confirmation::explorationDeletion(const QString& explorationName) {
    return {QStringLiteral("Delete the exploration of “") + explorationName + QStringLiteral("”?"),
            QStringLiteral("Its searches and the ones you kept are removed from this computer."),
            QStringLiteral("Delete")};
}

Confirmation Confirmation::appRemoval(const QString& appName) {
    return {QStringLiteral("Remove ") + brandPart(appName) + QStringLiteral(" from Vantora?"),
            QStringLiteral("Its plans, judged searches and ticks are deleted from this computer. "
                           "Nothing changes in App Store Connect."),
            QStringLiteral("Remove")};
}

Confirmation Confirmation::unwatch(const QString& appName, qsizetype daysOfHistory) {
    return {QStringLiteral("Stop watching ") + brandPart(appName) + QLatin1Char('?'),
            QStringLiteral("Vantora stops checking it every day, and the ") +
                QString::number(daysOfHistory) +
                QStringLiteral(" days of history it kept are deleted from this computer."),
            QStringLiteral("Stop Watching")};
}

Confirmation Confirmation::findKeywordsAgain(const QString& storefrontCode) {
    // The two flags at the end follow the struct's field order, destructive then hasCancel. This
    // dialog is the one that isn't destructive, as the old analysis stays in History, and it asks
    // for a cancel button.
    return {QStringLiteral("Find keywords again for ") +
                storefrontForCode(storefrontCode).storefrontNameInSentence() + QLatin1Char('?'),
            QStringLiteral("Vantora mines and judges the searches again, which takes a few "
                           "minutes. The plan then shows the new analysis, and this one stays in "
                           "History."),
            QStringLiteral("Find Keywords"), false, true};
}

} // namespace vantora
