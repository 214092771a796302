#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

namespace vantora {

// One of an app's locales as the publish review lists it, with what it can receive.
struct PublishLocaleRow {
    // What the locale can receive.
    struct Status {
        enum class Kind {
            // It has a Plan made from a storefront's analysis.
            plan,
            // No Plan yet; the storefront carries the locale and can be analysed.
            fetchable,
            // No storefront carries the locale as its first locale.
            unavailable,
        };

        Kind kind = Kind::unavailable;
        // For plan and fetchable.
        QString storefront;
        // For plan: the Plan's date.
        QDateTime date;
        // For plan: whether it is the Plan shown in the window.
        bool onScreen = false;

        static Status plan(QString storefront, QDateTime date, bool onScreen);
        static Status fetchable(QString storefront);
        static Status unavailable() { return {}; }

        bool operator==(const Status& other) const = default;
    };

    // The App Store Connect locale code; unique within the groups, so it tells rows apart.
    QString code;
    // The locale's English display name.
    QString name;
    Status status;
    // One line for the user, built from the status.
    QString note;

    const QString& id() const { return code; }

    bool operator==(const PublishLocaleRow& other) const = default;
};

// A Plan of one locale: the storefront whose analysis made it and its date.
struct LocalePlan {
    QString storefront;
    QDateTime date;
};

// The Plan shown in the window, with its locale.
struct OnScreenPlan {
    QString locale;
    QString storefront;
    QDateTime date;
};

// The rows in their three groups, each sorted by display name (the on-screen Plan first).
struct PublishLocaleGroups {
    QList<PublishLocaleRow> plans;
    QList<PublishLocaleRow> fetchable;
    QList<PublishLocaleRow> unavailable;
};

// One locale's row; `otherPlans` is keyed by exact locale code.
PublishLocaleRow publishLocaleRow(const QString& code, const OnScreenPlan& onScreen,
                                  const QMap<QString, LocalePlan>& otherPlans);

// The app's locales grouped for the publish review; the on-screen Plan's locale leads the Plan
// rows once, whether or not the set holds it.
PublishLocaleGroups publishLocaleGroups(const OnScreenPlan& onScreen,
                                        const QSet<QString>& appLocales,
                                        const QMap<QString, LocalePlan>& otherPlans);

// The language subtag in lower case, with a four-letter script subtag capitalised after "-"
// when the code has one: "zh-Hant-TW" -> "zh-Hant", "pt-BR" -> "pt".
QString localeLanguageTag(const QString& code);

} // namespace vantora
