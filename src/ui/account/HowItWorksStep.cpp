/*
 * Lays out an introduction page: a mark, a heading, one row for each entry of points(), and a
 * Continue button. The rows are built once in the constructor from that list, so changing the list
 * changes the page with no layout work. The page decides nothing about what follows; it only
 * passes the button's click on as continueRequested().
 */
#include "ui/account/HowItWorksStep.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/StepHeading.h"
#include "ui/kit/StepIcon.h"
#include "ui/kit/WideButton.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/VantoraMark.h"

namespace vantora {

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid for callers.
const QList<HowItWorksStep::Point>& HowItWorksStep::points() {
    static const QList<Point> list{
        {QStringLiteral("macwindow"), QStringLiteral("Reads your listing"),
         QStringLiteral("Your live title, subtitle and keyword field in every language, from "
                        "App Store Connect.")},
        {QStringLiteral("person.2"), QStringLiteral("Maps who ranks around you"),
         QStringLiteral("The searches people type for apps like yours, who wins each one, and "
                        "what their listings target.")},
        {QStringLiteral("sparkles"), QStringLiteral("Judges each search for your app"),
         QStringLiteral("How well it fits your app and how hard it is to climb, so you go after "
                        "the ones you can win.")},
        {QStringLiteral("chart.line.uptrend.xyaxis"), QStringLiteral("Turns the winners into a plan"),
         QStringLiteral("A title, subtitle and keyword field to paste in, then your rank every "
                        "day and what each change did.")},
    };
    return list;
}

HowItWorksStep::HowItWorksStep(QWidget* parent)
    : QWidget(parent)
    , m_continue(new WideButton(QStringLiteral("Continue"), WideButton::Kind::prominent, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 0, 40, 16);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(new VantoraMark(76, hueSolid(Hue::accent), this), 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(new StepHeading(QStringLiteral("How Vantora works"),
                                      QStringLiteral("Four things happen for every app you "
                                                     "track."),
                                      this),
                      0, Qt::AlignHCenter);
    layout->addSpacing(24);
    // The fixed width makes the room for text known before any layout has run, which the height
    // calculation in the loop depends on.
    auto* list = new QWidget(this);
    list->setFixedWidth(460);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(16);
    for (const Point& point : points()) {
        auto* row = new QHBoxLayout();
        row->setSpacing(14);
        // Aligned to the top, the icon stays level with the title when the detail below it wraps
        // over several lines.
        row->addWidget(new StepIcon(point.symbol, 34, 14, 9, list), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        texts->addWidget(new KitLabel(point.title, TextStyle::subheadline, Palette::textPrimary(),
                                      list));
        auto* detail = new KitLabel(point.detail, TextStyle::caption, Palette::textSecondary(),
                                    list);
        // Wrapping is switched on before the height is asked for, so the height covers the wrapped
        // lines. The width used is 412: the list's 460 less 34 for the icon and 14 for the row
        // spacing. A change to one of those numbers has to be made here too, or the reserved
        // height no longer fits the text.
        detail->setWordWrap(true);
        // Nested rows do not pass the height of wrapped lines up, so each detail claims it.
        detail->setFixedHeight(detail->heightForWidth(460 - 34 - 14));
        texts->addWidget(detail);
        row->addLayout(texts, 1);
        rows->addLayout(row);
    }
    layout->addWidget(list, 0, Qt::AlignHCenter);
    layout->addSpacing(26);
    m_continue->setFixedWidth(240);
    m_continue->bindReturn(this);
    layout->addWidget(m_continue, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    m_continue->setObjectName(QStringLiteral("continue"));
    connect(m_continue, &QAbstractButton::clicked, this, &HowItWorksStep::continueRequested);
}

} // namespace vantora
