/*
 * Lays out the step from the logo down to Continue and turns what the user does into one signal,
 * addAppRequested. The two cards only choose: select() records the source and ticks the matching
 * card, and Continue then sends that source without a link. A link dropped on the zone skips both
 * and is sent at once.
 */
#include "ui/account/AddFirstAppStep.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/account/LinkDropZone.h"
#include "ui/account/SourceCard.h"
#include "ui/kit/StepHeading.h"
#include "ui/kit/WideButton.h"
#include "ui/kit/Hue.h"
#include "ui/kit/VantoraMark.h"

namespace vantora {

AddFirstAppStep::AddFirstAppStep(QWidget* parent)
    : QWidget(parent)
    , m_connectCard(new SourceCard(QStringLiteral("macwindow"),
                                   QStringLiteral("From App Store Connect"),
                                   QStringLiteral("Reads each app’s live title, subtitle and "
                                                  "keyword field for every language. Nothing to "
                                                  "type."),
                                   this))
    , m_linkCard(new SourceCard(QStringLiteral("link"), QStringLiteral("From an App Store link"),
                                QStringLiteral("Paste a link, then type the short description "
                                               "and subtitle yourself."),
                                this))
    , m_drop(new LinkDropZone(this))
    , m_continue(new WideButton(QStringLiteral("Continue"), WideButton::Kind::prominent, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 0, 40, 20);
    layout->setSpacing(0);
    // This stretch and the one at the end share the spare height, so the content stays in the
    // middle.
    layout->addStretch(1);
    auto* logo = new VantoraMark(96, hueSolid(Hue::accent), this);
    logo->castShadow(ShadowLayer{0.12, 16, QPointF(0, 7)});
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    // The shadow's room under the mark is part of the gap to the title.
    layout->addSpacing(20 - logo->roomBelow());
    layout->addWidget(new StepHeading(QStringLiteral("Add your first app"),
                                      QStringLiteral("Add an app from App Store Connect or with "
                                                     "an App Store link."),
                                      this),
                      0, Qt::AlignHCenter);
    layout->addSpacing(22);
    auto* cards = new QWidget(this);
    // The same width as the drop zone below, so their edges line up; the gap of 12 leaves 588 for
    // the two cards.
    cards->setFixedWidth(600);
    auto* cardRow = new QHBoxLayout(cards);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->setSpacing(12);
    cardRow->addWidget(m_connectCard);
    cardRow->addWidget(m_linkCard);
    layout->addWidget(cards, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    m_drop->setFixedWidth(600);
    layout->addWidget(m_drop, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    m_continue->setObjectName(QStringLiteral("continue"));
    m_continue->setFixedWidth(240);
    m_continue->bindReturn(this);
    layout->addWidget(m_continue, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(m_connectCard, &QAbstractButton::clicked, this,
            [this] { select(AddAppSource::Connect); });
    connect(m_linkCard, &QAbstractButton::clicked, this, [this] { select(AddAppSource::Link); });
    // A drop always counts as a link, whichever card is ticked, and leaves the ticked card as it
    // was. The address is sent fully encoded, so its percent escapes stay in the text.
    connect(m_drop, &LinkDropZone::linkDropped, this, [this](const QUrl& url) {
        emit addAppRequested(AddAppSource::Link, url.toString(QUrl::FullyEncoded));
    });
    connect(m_continue, &QAbstractButton::clicked, this,
            [this] { emit addAppRequested(m_source, std::nullopt); });
    // Ticks the card for the starting source; until this runs, no card has been told that it is
    // chosen.
    select(AddAppSource::Connect);
}

// Writes both cards every time, so one tick at most is left and a click on the chosen card cannot
// untick it.
void AddFirstAppStep::select(AddAppSource source) {
    m_source = source;
    m_connectCard->setChecked(source == AddAppSource::Connect);
    m_linkCard->setChecked(source == AddAppSource::Link);
}

} // namespace vantora
