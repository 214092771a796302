/*
 * Lays out the instructions for connecting App Store Connect: a header with an icon and
 * introduction, three numbered steps, and a link to the page where a key is created. Everything is
 * built once in the constructor and nothing changes afterwards. The link button is the one child
 * kept as a member, and its click opens the address that ASCPageTexts supplies.
 */
#include "ui/settings/ASCKeyInstructions.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/StepIcon.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/Palette.h"
#include "ui/settings/ASCKeyStep.h"
#include "ui/settings/ASCPageTexts.h"

namespace vantora {

// The link is made before the layout, as a child of this widget, and takes its place on screen
// only when its row is added at the end.
ASCKeyInstructions::ASCKeyInstructions(QWidget* parent)
    : QWidget(parent)
    , m_link(new LinkButton(QStringLiteral("Open App Store Connect"), this, 12, QFont::Medium)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    header->addWidget(new StepIcon(QStringLiteral("powerplug"), 34, 15, -1, this), 0,
                      Qt::AlignTop);
    auto* text = new QVBoxLayout();
    text->setSpacing(4);
    text->addWidget(new KitLabel(QStringLiteral("Connect App Store Connect"), TextStyle::headline,
                                 Palette::textPrimary(), this));
    auto* intro = new KitLabel(QStringLiteral("Vantora reads your live title, subtitle and keyword "
                                              "field for every language, and later your search "
                                              "performance, with an API key you create."),
                               TextStyle::body, hueColor(Hue::neutral), this);
    // The introduction is longer than one line, so it has to wrap within the width left beside the
    // icon.
    intro->setWordWrap(true);
    text->addWidget(intro);
    // The stretch gives the texts all the width the icon doesn't use.
    header->addLayout(text, 1);
    layout->addLayout(header);
    // Comes on top of the layout's spacing of 10, so the steps stand further from the header than
    // from one another.
    layout->addSpacing(6);
    layout->addWidget(new ASCKeyStep(1,
                                     QStringLiteral("In App Store Connect, open Users and Access, "
                                                    "then Integrations, then App Store Connect "
                                                    "API."),
                                     this));
    // The asterisks are passed on as typed; nothing here turns them into emphasis.
    layout->addWidget(new ASCKeyStep(2,
                                     QStringLiteral("Generate a team key named Vantora with the "
                                                    "**Admin** role. Admin is the only role that "
                                                    "can set up performance reports."),
                                     this));
    layout->addWidget(new ASCKeyStep(3,
                                     QStringLiteral("Download the .p8 file. Apple lets you "
                                                    "download it only once, so keep a copy."),
                                     this));
    auto* linkRow = new QHBoxLayout();
    // Level with the steps' text: the badge's width and its gap.
    linkRow->setContentsMargins(26, 0, 0, 0);
    linkRow->addWidget(m_link);
    // Takes the rest of the row, so the link stays at the left.
    linkRow->addStretch(1);
    layout->addLayout(linkRow);
    // The mark of a page outside the program, drawn after the title and not read out.
    m_link->setTrailingSymbol(QStringLiteral("arrow.up.forward.square"), 11);
    connect(m_link, &QAbstractButton::clicked, this,
            [] { LinkOpener::open(ASCPageTexts::keyCreationPageURL()); });
}

} // namespace vantora
