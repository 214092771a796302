// The review side of a metadata write: what each locale would change and what blocks it.

#include "connect/ASCMetadataWriter.h"

#include <algorithm>

#include <QSet>

#include "plan/MetadataTools.h"
#include "platform/TextForms.h"

namespace vantora::ASCMetadataWriter {

namespace {

// A null pointer means the locale has no live texts; the result is then absent, which differs from
// a live text that is empty.
std::optional<QString> liveText(const LiveTexts* live, MetadataField field) {
    if (!live) {
        return std::nullopt;
    }
    switch (field) {
    case MetadataField::name:
        return live->name;
    case MetadataField::subtitle:
        return live->subtitle;
    case MetadataField::keywords:
        return live->keywords;
    }
    return std::nullopt;
}

// The text a write would replace. The field decides the source: keywords come from the version
// localization, name and subtitle from the app info localization. When that localization is null
// but a version is being prepared, the result is absent rather than the live text.
std::optional<QString> editableText(MetadataField field, const Targets& targets,
                                    const LiveTexts* live, const InfoLocalization* info,
                                    const VersionLocalization* version) {
    if (field == MetadataField::keywords && version) {
        return version->keywords;
    }
    if (field == MetadataField::name && info) {
        return info->name;
    }
    if (field == MetadataField::subtitle && info) {
        return info->subtitle;
    }
    // With no version being prepared, the write would land on what is live now.
    return targets.versionId ? std::nullopt : liveText(live, field);
}

// Returns a reference into the given change, so the change must outlive the result. An absent
// value means that no new text is proposed for the field.
const std::optional<QString>& proposed(const LocaleChange& change, MetadataField field) {
    switch (field) {
    case MetadataField::name:
        return change.name;
    case MetadataField::subtitle:
        return change.subtitle;
    case MetadataField::keywords:
        break;
    }
    return change.keywords;
}

// An empty result means nothing blocks the title and subtitle. The missing app info is tested
// first because it affects all locales, while a missing localization concerns this one.
QString titleBlocker(const LocaleChange& change, const Targets& targets, bool infoWritable,
                     const InfoLocalization* info) {
    if (!infoWritable) {
        QString sentence = QStringLiteral(
            "The title and subtitle are locked: App Store Connect has no app info being prepared");
        if (targets.infoState) {
            sentence += QStringLiteral(" (") + stateWords(*targets.infoState) + u')';
        }
        return sentence + QStringLiteral(". They change with a new version.");
    }
    if (!info) {
        return QStringLiteral("The app info has no ") + change.locale +
               QStringLiteral(" localization. Vantora does not create localizations.");
    }
    return {};
}

// A QSet has no defined order, so the codes are sorted to give the same list on each call.
QStringList sortedUnique(const QSet<QString>& locales) {
    QStringList sorted(locales.cbegin(), locales.cend());
    std::sort(sorted.begin(), sorted.end(), TextForms::codePointLess);
    return sorted;
}

template<typename Value>
void addKeys(QSet<QString>& into, const QMap<QString, Value>& map) {
    for (auto it = map.keyBegin(); it != map.keyEnd(); ++it) {
        into.insert(*it);
    }
}

} // namespace

// Each lookup becomes a pointer that is null when the locale is absent. The pointers refer into
// the targets' maps and are used only within this call.
LocalePreview checkLocales(const LocaleChange& change, const Targets& targets, bool infoWritable) {
    const auto liveIt = targets.live.constFind(change.locale);
    const auto versionIt = targets.versionLocales.constFind(change.locale);
    const auto infoIt = targets.infoLocales.constFind(change.locale);
    const LiveTexts* live = liveIt != targets.live.cend() ? &*liveIt : nullptr;
    const VersionLocalization* version =
        versionIt != targets.versionLocales.cend() ? &*versionIt : nullptr;
    const InfoLocalization* info = infoIt != targets.infoLocales.cend() ? &*infoIt : nullptr;

    LocalePreview result;
    result.locale = change.locale;
    result.hasLocalization = version != nullptr && targets.versionId.has_value();
    for (MetadataField field : allMetadataFields) {
        // Fields without a proposal get no diff at all. A proposal equal to the present text still
        // gets one, and isChange() tells the two apart later.
        if (const std::optional<QString>& text = proposed(change, field)) {
            result.fields.append({field, liveText(live, field),
                                  editableText(field, targets, live, info, version), *text});
        }
    }

    // Letter case is ignored here: a change for "en-us" passes with a plan for "en-US", while
    // "en-GB" with that plan is blocked.
    if (change.locale.compare(change.planLocale, Qt::CaseInsensitive) != 0) {
        result.blockers.append(change.locale +
                               QStringLiteral(" has its own listing and searches; this was made "
                                              "for ") +
                               change.planLocale +
                               QStringLiteral(". Each locale is written only from its own Plan or "
                                              "draft."));
    }
    const bool titleChanges =
        std::any_of(result.fields.cbegin(), result.fields.cend(), [](const FieldDiff& diff) {
            return diff.field != MetadataField::keywords && diff.isChange();
        });
    // The app info matters only if the name or subtitle really changes, so a change of keywords
    // alone is not held up by a locked title.
    if (titleChanges) {
        const QString blocker = titleBlocker(change, targets, infoWritable, info);
        if (!blocker.isEmpty()) {
            result.blockers.append(blocker);
        }
    }

    // The text being prepared comes first, then the live one, then an empty text. With "Notes 2"
    // in the app info and "Notes" live, validation gets "Notes 2" as the current name. An empty
    // prepared text still wins over the live one, since the test is for the localization and not
    // for its content.
    const QString currentName = info ? info->name : live ? live->name : QString();
    const QString currentSubtitle = info ? info->subtitle : live ? live->subtitle : QString();
    const QString currentKeywords = version ? version->keywords : live ? live->keywords : QString();
    result.validation =
        MetadataTools::validateMetadata(change, currentName, currentSubtitle, currentKeywords);
    return result;
}

PublishPreview preview(const QString& appId, const QString& appName,
                       const QList<LocaleChange>& changes, const Targets& targets) {
    PublishPreview result;
    result.appId = appId;
    result.appName = appName;
    result.version = targets.versionString;
    result.versionState = targets.versionState;
    if (targets.versionProblem) {
        result.versionProblem = targets.versionProblem->message();
    }
    QSet<QString> requested;
    for (const LocaleChange& change : changes) {
        // Whether an app info is being prepared holds for the whole request, so the same answer
        // goes to each locale.
        result.locales.append(checkLocales(change, targets, targets.infoId.has_value()));
        requested.insert(change.locale);
    }

    QSet<QString> known;
    addKeys(known, targets.live);
    addKeys(known, targets.infoLocales);
    // Missing locales are those with live or app info texts but neither a version localization nor
    // a change in this request. With live en-US and de-DE, app info en-US and fr-FR, version en-US
    // and a request for de-DE, the known ones are de-DE, en-US and fr-FR, and only fr-FR is
    // missing.
    QSet<QString> missing = known;
    addKeys(known, targets.versionLocales);
    for (auto it = targets.versionLocales.keyBegin(); it != targets.versionLocales.keyEnd(); ++it) {
        missing.remove(*it);
    }
    missing -= requested;
    result.knownLocales = sortedUnique(known);
    result.missingLocales = sortedUnique(missing);
    return result;
}

} // namespace vantora::ASCMetadataWriter
