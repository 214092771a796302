#pragma once

#include <utility>

#include <QList>
#include <QString>

#include "model/Listing.h"
#include "plan/KeywordRow.h"
#include "plan/Packer.h"
#include "plan/PlanSuggestion.h"
#include "plan/WeakFitItem.h"

namespace vantora {

// A proposal for the app's title, subtitle and keyword field, made from one run's rows.
struct KeywordPlan {
    // Title-placed searches the title or subtitle already covers, and those whose missing words
    // fit into the title.
    QList<PlanSuggestion> titleSuggestions;
    // Those whose missing words fit into the subtitle instead.
    QList<PlanSuggestion> subtitleSuggestions;
    // Those that fit neither; at most four, the best first.
    QList<PlanSuggestion> noRoomFor;
    Packer::Result pack;
    // Rows placed neither in the title, nor in the keyword field, nor for review; highest intent
    // first.
    QList<WeakFitItem> weakFits;

    // Builds a fresh plan, with new ids, from the rows and the listing's name and subtitle. The
    // ticked rows are packed into the keyword field; with `fill`, the room left takes the live
    // field's words, then the unticked usable rows' and the pool's words.
    static KeywordPlan build(const QList<KeywordRow>& rows, const Listing& listing, bool fill,
                             const QList<std::pair<QString, double>>& pool,
                             const QString& liveKeywords);

    bool operator==(const KeywordPlan& other) const = default;
};

} // namespace vantora
