#pragma once

#include <QLocale>
#include <QString>

#include "appstore/AppReview.h"

namespace vantora {

// The short texts a review card and its detail show.
namespace ReviewTexts {

// "★★★★☆": filled stars up to the rating, outlines after.
QString stars(qint64 rating);
// "12 Mar · v2.1" on the card.
QString cardMeta(const AppReview& review);
QString cardMeta(const AppReview& review, const QLocale& locale);
// "Ann · 12 March 2025 · version 2.1" in the detail.
QString detailMeta(const AppReview& review);
// Title, a blank line, body: what the detail's Copy puts on the clipboard.
QString copyText(const AppReview& review);

} // namespace ReviewTexts

} // namespace vantora
