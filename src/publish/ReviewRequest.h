#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QUuid>

#include "plan/LocaleChange.h"
#include "connect/PublishSource.h"

namespace vantora {

// Asks the window to open the publish review for one app. Kept in memory only; a request with
// another id is another review, even when every other field matches.
struct ReviewRequest {
    QUuid id;
    // App Store id of the tracked app to publish for.
    QString appId;
    // The draft whose fields are to be published; absent when they come from a Plan.
    std::optional<QUuid> draftId;
    PublishSource source = PublishSource::app;
    // The fields of one locale, when they come from a Plan or an applied subtitle.
    std::optional<LocaleChange> planChange;
    // When present, the only locales the review covers.
    std::optional<QStringList> locales;
    // Storefront code of the Plan the fields come from.
    std::optional<QString> storefront;
    // The subtitles the Plan on screen proposes for the plan locale, when the review was asked
    // from that page; without them the review works them out from the run.
    std::optional<QStringList> subtitleIdeas;

    bool operator==(const ReviewRequest& other) const = default;
};

} // namespace vantora
