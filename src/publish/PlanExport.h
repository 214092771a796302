#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/JsonWriter.h"

namespace vantora {

// A Plan as one versioned JSON document: the app and analysis it comes from, the proposed
// fields, the live fields and how the keyword field differs from them, and every judged search
// with its scores. Keys are snake_case and sorted; dates ISO 8601 in UTC to the second.
struct PlanExport {
    struct App {
        // App Store id as decimal text.
        QString id;
        QString name;
        // Left out when unset.
        std::optional<QString> bundleId;

        QJsonObject toJson() const;
        bool operator==(const App& other) const = default;
    };

    struct Analysis {
        QDateTime judgedAt;
        // The classifier that judged the searches, as the analysis recorded it.
        QString judge;
        qint64 searches = 0;

        QJsonObject toJson() const;
        bool operator==(const Analysis& other) const = default;
    };

    struct Suggestion {
        QString text;
        double fit = 0;
        QString why;
        bool alreadyThere = false;

        QJsonObject toJson() const;
        bool operator==(const Suggestion& other) const = default;
    };

    struct SubtitleProposal {
        QString text;
        // The searches it covers.
        QStringList covers;

        QJsonObject toJson() const;
        bool operator==(const SubtitleProposal& other) const = default;
    };

    struct Plan {
        QString title;
        QString subtitle;
        QString keywordField;
        // In user-perceived characters.
        qint64 keywordFieldLength = 0;
        QStringList keywordFieldWords;
        QList<Suggestion> titleSuggestions;
        QList<Suggestion> subtitleSuggestions;
        QList<SubtitleProposal> subtitleProposals;

        QJsonObject toJson() const;
        bool operator==(const Plan& other) const = default;
    };

    // The live fields as last read from App Store Connect.
    struct Live {
        QString locale;
        QString version;
        QString name;
        QString subtitle;
        QString keywords;
        // The locale is not the storefront's own first locale.
        bool isFallback = false;
        QDateTime readAt;

        QJsonObject toJson() const;
        bool operator==(const Live& other) const = default;
    };

    // The Plan's keyword field against the live one.
    struct Diff {
        QStringList adds;
        QStringList drops;
        QStringList keeps;
        qint64 wastedCharacters = 0;

        QJsonObject toJson() const;
        bool operator==(const Diff& other) const = default;
    };

    // One judged search; the four scores are written as null when unknown.
    struct Keyword {
        // The whole search text.
        QString search;
        double fit = 0;
        std::optional<qint64> popularity;
        std::optional<qint64> difficulty;
        std::optional<qint64> chance;
        std::optional<qint64> rank;
        QString placement;
        QString kind;
        bool ticked = false;

        QJsonObject toJson() const;
        bool operator==(const Keyword& other) const = default;
    };

    static constexpr qint64 currentSchemaVersion = 1;

    qint64 schemaVersion = currentSchemaVersion;
    QDateTime generatedAt;
    App app;
    // Lower-case storefront code.
    QString storefront;
    std::optional<QString> locale;
    Analysis analysis;
    Plan plan;
    std::optional<Live> live;
    std::optional<Diff> diff;
    QList<Keyword> keywords;

    QJsonObject toJson() const;
    // The document's text, indented when `pretty`; throws EncodingError for a fit that is not a
    // finite number.
    QByteArray encode(bool pretty) const;

    bool operator==(const PlanExport& other) const = default;
};

// The one way every Plan document and its parts are written: sorted keys, plain slashes, and
// non-finite numbers refused; indented only when `pretty`.
JsonWriteOptions planExportEncoder(bool pretty);

} // namespace vantora
