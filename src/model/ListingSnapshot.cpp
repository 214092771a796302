/*
 * Holds one captured state of an app's listing as a stored record and describes its columns to the
 * persistence layer. A snapshot is made either filled, through the long constructor, or blank,
 * through the factory in the description. Neither way links it to an app; that takes a call to
 * setApp().
 */
#include "model/ListingSnapshot.h"

#include "model/TrackedApp.h"
#include "platform/TextForms.h"
#include "platform/persistence/EntityDescription.h"

namespace vantora {

// Needed by the factory in entityDescription(), which makes a snapshot without arguments.
ListingSnapshot::ListingSnapshot() = default;

// The arguments are taken by value and moved into place, so a caller passing temporaries pays for
// no string copies. Eight QString parameters stand side by side, and the compiler cannot notice
// two of them swapped.
ListingSnapshot::ListingSnapshot(QDateTime capturedAt, QString locale, QString name,
                                 QString subtitle, QString keywords, QString storeDescription,
                                 QString promotionalText, QString versionString,
                                 QString versionState, bool isLive)
    : m_capturedAt(std::move(capturedAt))
    , m_locale(std::move(locale))
    , m_name(std::move(name))
    , m_subtitle(std::move(subtitle))
    , m_keywords(std::move(keywords))
    , m_storeDescription(std::move(storeDescription))
    , m_promotionalText(std::move(promotionalText))
    , m_versionString(std::move(versionString))
    , m_versionState(std::move(versionState))
    , m_isLive(isLive) {}

const EntityDescription& ListingSnapshot::entityDescription() {
    using S = ListingSnapshot;
    // Made at the first call and then shared by all snapshots. Counted from 0, the ten attributes
    // take places 0 to 9 and "app" comes at 10, so an attribute inserted before it shifts the
    // relationship.
    static const EntityDescription description(
        QStringLiteral("ListingSnapshot"), [] { return std::make_shared<ListingSnapshot>(); },
        {
            attribute(QStringLiteral("capturedAt"), &S::capturedAt, &S::setCapturedAt),
            attribute(QStringLiteral("locale"), &S::locale, &S::setLocale),
            attribute(QStringLiteral("name"), &S::name, &S::setName),
            attribute(QStringLiteral("subtitle"), &S::subtitle, &S::setSubtitle),
            attribute(QStringLiteral("keywords"), &S::keywords, &S::setKeywords),
            attribute(QStringLiteral("storeDescription"), &S::storeDescription,
                      &S::setStoreDescription),
            attribute(QStringLiteral("promotionalText"), &S::promotionalText,
                      &S::setPromotionalText),
            attribute(QStringLiteral("versionString"), &S::versionString, &S::setVersionString),
            attribute(QStringLiteral("versionState"), &S::versionState, &S::setVersionState),
            attribute(QStringLiteral("isLive"), &S::isLive, &S::setIsLive),
            toOneRelationship(QStringLiteral("app"), &TrackedApp::entityDescription,
                              QStringLiteral("snapshots")),
        });
    return description;
}

const EntityDescription& ListingSnapshot::entity() const {
    return entityDescription();
}

// Gives null while no app is set. The cast is unchecked and relies on the relationship being
// declared with TrackedApp as its owner.
std::shared_ptr<TrackedApp> ListingSnapshot::app() const {
    return std::static_pointer_cast<TrackedApp>(relatedOwner(AppProperty));
}

void ListingSnapshot::setApp(const std::shared_ptr<TrackedApp>& app) {
    setRelatedOwner(AppProperty, app);
}

} // namespace vantora
