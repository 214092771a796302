#include "ui/watch/WatchSwitcher.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QPainter>
#include <QShowEvent>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "analysis/AnalysisSession.h"
#include "plan/TextRules.h"
#include "tracking/WatchStore.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/ContentSlot.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/watch/WatchLinks.h"
#include "ui/watch/WatchSwitcherList.h"
#include "ui/watch/WatchTexts.h"
#include "ui/watch/WatchTile.h"
#include "ui/kit/PlainText.h"
#include "platform/RefreshLog.h"
#include "ui/kit/ReturnPress.h"

namespace vantora {

WatchSwitcher::WatchSwitcher(ScreenContext context, QWidget* parent)
    : QAbstractButton(parent)
    , m_context(context)
    , m_watch(context.services.analysis().watch())
    , m_icon(new ContentSlot)
    , m_name(new ElidedLabel(TextStyle::subheadline, Palette::textPrimary()))
    , m_spinner(new MiniSpinner(12)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setAccessibleDescription(QStringLiteral("Shows every watched app"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(10);
    row->addWidget(m_icon);
    // A long name ends in "…" at the sidebar's width rather than being cut through a letter.
    row->addWidget(m_name, 1);
    row->addWidget(m_spinner);
    for (QWidget* part : {static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_name),
                          static_cast<QWidget*>(m_spinner)}) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_popover) {
            closeList();
        } else {
            openList();
        }
    });
    connect(&m_watch, &WatchStore::changed, this, &WatchSwitcher::refresh);
    context.window.onChangeOf(WindowModel::WatchID, this, [this] { refresh(); });
    refresh();
}

std::optional<WatchedApp> WatchSwitcher::selected() const {
    const std::optional<QString> id = m_context.window.watchID();
    if (!id) {
        return std::nullopt;
    }
    // Only what the store holds now: the file is read when the switcher comes on screen.
    for (const WatchedApp& app : m_watch.apps()) {
        if (app.id() == *id) {
            return app;
        }
    }
    return std::nullopt;
}

QString WatchSwitcher::labelText() const {
    return m_name->fullText();
}

bool WatchSwitcher::isPlaceholder() const {
    return !selected().has_value();
}

bool WatchSwitcher::spinning() const {
    return !m_spinner->isHidden();
}

void WatchSwitcher::refresh() {
    logRefresh(*this);
    const std::optional<WatchedApp> app = selected();
    if (app) {
        m_name->setFullText(brandPart(app->name));
        m_name->setColour(Palette::textPrimary());
        setToolTip(PlainText::toolTip(WatchTexts::switcherToolTip(*app)));
        setAccessibleName(QStringLiteral("Watched app: ") + app->name);
    } else {
        m_name->setFullText(m_watch.apps().isEmpty() ? QStringLiteral("Watch a competitor")
                                                     : QStringLiteral("All watched apps"));
        m_name->setColour(Palette::textSecondary());
        setToolTip(QStringLiteral("Watched apps"));
        setAccessibleName(QStringLiteral("Choose a watched app"));
    }
    m_spinner->setHidden(!app || !m_watch.running().contains(app->id()));
    const std::optional<QString> iconFor = app ? std::optional(app->id() + QLatin1Char('\n') +
                                                               app->artworkURL.value_or(QString()))
                                               : std::nullopt;
    if (iconFor != m_iconFor || !m_icon->content()) {
        m_iconFor = iconFor;
        if (app) {
            auto* artwork = new ArtworkView(m_context.services.artwork(), 32);
            artwork->setAddress(WatchLinks::artwork(app->artworkURL));
            m_icon->setContent(artwork);
        } else {
            m_icon->setContent(new WatchTile(32));
        }
    }
}

void WatchSwitcher::openList() {
    if (m_popover) {
        return;
    }
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setAttribute(Qt::WA_NoMouseReplay);
    auto* frame = new QVBoxLayout(popup);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* list = new WatchSwitcherList(m_context);
    connect(list, &WatchSwitcherList::dismissRequested, this, &WatchSwitcher::closeList);
    frame->addWidget(list);
    m_popover = popup;
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
}

void WatchSwitcher::closeList() {
    if (m_popover) {
        // Closed now, deleted once the row that asked has returned.
        QWidget* popup = m_popover;
        m_popover = nullptr;
        popup->setAttribute(Qt::WA_DeleteOnClose, false);
        popup->hide();
        popup->deleteLater();
    }
}

QSize WatchSwitcher::sizeHint() const {
    return {220, 44};
}

void WatchSwitcher::keyPressEvent(QKeyEvent* event) {
    if (!pressOnReturn(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

void WatchSwitcher::paintEvent(QPaintEvent*) {
    if (!underMouse() && !hasFocus()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, QRectF(rect()), 8, Palette::rowHover().resolve(palette()));
    if (hasFocus()) {
        strokeRoundedInside(painter, QRectF(rect()), 8, Palette::focusIndicator().resolve(palette()),
                            2);
    }
}

void WatchSwitcher::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    // Reading is the store's own load: an unreadable file is never written over from here.
    m_watch.loadIfNeeded();
    refresh();
}

} // namespace vantora
