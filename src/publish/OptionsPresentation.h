#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "publish/MetadataOption.h"

namespace vantora {

// Metadata options an assistant sent for the user to compare in the window. A new presentation
// gets a new id; equal only when every field is.
struct OptionsPresentation {
    QUuid id;
    // App Store id of the tracked app.
    QString appId;
    QString storefront;
    // The App Store Connect locale the options are for.
    QString locale;
    // One to five, in the order the assistant sent them.
    QList<MetadataOption> options;
    // Where an option saved from here may be published: the locale alone.
    QStringList publishableLocales;
    QDateTime receivedAt;

    bool operator==(const OptionsPresentation& other) const = default;
};

} // namespace vantora
