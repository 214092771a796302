#pragma once

#include <QList>
#include <QString>

#include "model/Candidate.h"
#include "model/CompetitorApp.h"
#include "model/JSONValue.h"
#include "model/Listing.h"
#include "model/SerpEntry.h"

namespace vantora {

// The facts the classifier's questions refer to by path. Text cuts count user-perceived
// characters, and storefront codes are sent in upper case.

// The user's app and one search with up to eight of its top results, the app's own entries
// left out before the cut.
JSONValue keywordState(const Listing& listing, const Candidate& candidate,
                       const QList<SerpEntry>& topResults);

// The user's app and another app it may compete with.
JSONValue competitorState(const Listing& listing, const CompetitorApp& other);

} // namespace vantora
