/*
 * Holds one listing capture as a persistent object: ten plain values, each read through a getter
 * and changed through a setter that hands the field to setIfChanged. The static
 * entityDescription() gives the type's description without an instance, which is how
 * Schema::current() lists it, and entity() gives a description through a base reference. The link
 * to the app stands apart from the ten values: it has no data member here and the constructor does
 * not take it.
 */
#pragma once

#include <memory>

#include <QDateTime>
#include <QString>

#include "platform/persistence/PersistentModel.h"

namespace vantora {

class EntityDescription;
class TrackedApp;

// What one locale of an app's listing said at one moment, as read from App Store Connect.
class ListingSnapshot : public PersistentModel {
public:
    static constexpr int AppProperty = 10;

    ListingSnapshot();
    ListingSnapshot(QDateTime capturedAt, QString locale, QString name, QString subtitle,
                    QString keywords, QString storeDescription, QString promotionalText,
                    QString versionString, QString versionState, bool isLive);

    // Static because the schema needs the description before any snapshot exists.
    static const EntityDescription& entityDescription();
    const EntityDescription& entity() const override;

    QDateTime capturedAt() const { return m_capturedAt; }
    // This setter and those below pass the member itself to setIfChanged. Assigning a member
    // directly would skip that step, so a new setter should follow the same form.
    void setCapturedAt(const QDateTime& value) { setIfChanged(m_capturedAt, value); }
    QString locale() const { return m_locale; }
    void setLocale(const QString& value) { setIfChanged(m_locale, value); }
    QString name() const { return m_name; }
    void setName(const QString& value) { setIfChanged(m_name, value); }
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString& value) { setIfChanged(m_subtitle, value); }
    QString keywords() const { return m_keywords; }
    void setKeywords(const QString& value) { setIfChanged(m_keywords, value); }
    QString storeDescription() const { return m_storeDescription; }
    void setStoreDescription(const QString& value) { setIfChanged(m_storeDescription, value); }
    QString promotionalText() const { return m_promotionalText; }
    void setPromotionalText(const QString& value) { setIfChanged(m_promotionalText, value); }
    QString versionString() const { return m_versionString; }
    void setVersionString(const QString& value) { setIfChanged(m_versionString, value); }
    QString versionState() const { return m_versionState; }
    void setVersionState(const QString& value) { setIfChanged(m_versionState, value); }
    bool isLive() const { return m_isLive; }
    void setIsLive(bool value) { setIfChanged(m_isLive, value); }

    // The owning app; setting it appends the snapshot to the app's snapshots.
    std::shared_ptr<TrackedApp> app() const;
    // The value constructor has no parameter for the app, so a snapshot built from values is
    // linked by a separate call to this.
    void setApp(const std::shared_ptr<TrackedApp>& app);

private:
    QDateTime m_capturedAt;
    QString m_locale;
    QString m_name;
    QString m_subtitle;
    QString m_keywords;
    QString m_storeDescription;
    QString m_promotionalText;
    QString m_versionString;
    QString m_versionState;
    // A bool has no default value of its own, unlike the Qt types above, which start out null, so
    // it needs this initialiser.
    bool m_isLive = false;
};

} // namespace vantora
