/*
 * Lays out a scrolling sheet with a title, a sentence about the options and the list where they
 * can be saved as drafts, above a fixed footer with Done. The sheet works on its own copy of the
 * presentation and touches the center again only in reject(), where Done, Return and Escape all
 * arrive.
 */
#include "ui/publish/PresentedOptionsSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "model/TrackedApp.h"
#include "publish/PublishCenter.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SheetFooter.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/publish/MetadataOptionsList.h"
#include "ui/domain/ReviewTexts.h"

namespace vantora {

PresentedOptionsSheet::PresentedOptionsSheet(PublishCenter& center,
                                             OptionsPresentation presentation,
                                             std::shared_ptr<TrackedApp> app, QWidget* parent)
    : QDialog(parent)
    , m_center(center)
    , m_presentation(std::move(presentation)) {
    setWindowTitle(QStringLiteral("Options from your AI"));
    setWindowModality(Qt::WindowModal);
    resize(720, 680);
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With widgetResizable on, the content takes the viewport's width, so the sentence wraps and
    // the sheet scrolls only downwards.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* title = new QHBoxLayout();
    title->setSpacing(8);
    // The glyph is left out when the symbol is missing, and the title then starts the row.
    if (SymbolProvider::has(QStringLiteral("sparkles"))) {
        title->addWidget(
            new SymbolGlyph(QStringLiteral("sparkles"), 22, hueSolid(Hue::accent), content));
    }
    title->addWidget(new KitLabel(QStringLiteral("Options from your AI"), TextStyle::largeTitle,
                                  Palette::textPrimary(), content));
    title->addStretch(1);
    column->addLayout(title);
    // Reads m_presentation, not the parameter, which was moved from in the initializer list.
    auto* sentence = new KitLabel(
        ReviewTexts::optionsSentence(m_presentation.options.size(),
                                     app->displayName(app->storefront()), m_presentation.locale),
        TextStyle::body, Palette::textSecondary(), content);
    sentence->setWordWrap(true);
    column->addWidget(sentence);
    // The presentation's id goes along as the source's presentationId, which ties the list's
    // options to this request.
    m_list = new MetadataOptionsList(
        center.drafts(), app,
        {m_presentation.storefront, m_presentation.locale, m_presentation.options,
         PlanDraft::Origin::mcp, m_presentation.id},
        content);
    column->addWidget(m_list);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* done = new PillButton(QStringLiteral("Done"), PillButton::Kind::prominent, this);
    connect(done, &QAbstractButton::clicked, this, &PresentedOptionsSheet::reject);
    outer->addWidget(new SheetFooter(nullptr, done, this));
}

void PresentedOptionsSheet::reject() {
    // The center may hold newer options by the time this sheet closes. Comparing ids clears only
    // the request this sheet was made for, so closing the sheet for request A leaves a request B
    // in place.
    if (m_center.presentation() && m_center.presentation()->id == m_presentation.id) {
        m_center.setPresentation(std::nullopt);
    }
    QDialog::reject();
}

void PresentedOptionsSheet::keyPressEvent(QKeyEvent* event) {
    // Return and the keypad's Enter close the sheet like Done; other keys, Escape among them, go
    // on to QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vantora
