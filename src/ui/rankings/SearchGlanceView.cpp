/*
 * Shows a popup that fetches one search's apps once and lists them a step at a time. The
 * constructor builds the fixed header and a loading body; start() launches the fetch, whose reply
 * sets either the apps or a failure and then calls rebuild(). That method is the single place that
 * decides what the body shows, and showMore() goes through it too. The row layout, the row count
 * and the load button are valid together, only while the list is the body's content. The window
 * has to be set before the rows are made, since each row reads it once while it is built.
 */
#include "ui/rankings/SearchGlanceView.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "appstore/StoreText.h"
#include "platform/Async.h"
#include "platform/Error.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/StatusLine.h"
#include "ui/domain/NextTurn.h"
#include "ui/kit/ContentSwap.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/rankings/SearchGlanceTexts.h"
#include "ui/domain/AppWatchToggle.h"

namespace vantora {

namespace {

// The row's menu button: the "ellipsis.circle" symbol at 14 points in the secondary text
// colour, drawn again when the appearance changes.
class GlanceMoreButton : public QToolButton {
public:
    GlanceMoreButton() {
        setObjectName(QStringLiteral("glanceMore"));
        setAutoRaise(true);
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        setIconSize(QSize(14, 14));
        setFocusPolicy(Qt::StrongFocus);
        paintSymbol();
    }

protected:
    // The symbol's colour is fixed in the icon when it is made, so a new palette needs a new icon.
    // The base class handles the event first.
    void changeEvent(QEvent* event) override {
        QToolButton::changeEvent(event);
        if (event->type() == QEvent::PaletteChange) {
            paintSymbol();
        }
    }

private:
    void paintSymbol() {
        setIcon(SymbolProvider::icon(QStringLiteral("ellipsis.circle"),
                                     Palette::textSecondary().resolve(palette())));
    }
};

} // namespace


namespace {

// The place number on its small rounded plate: white on the accent for the own app.
class GlancePlace : public QWidget {
public:
    // The plate is measured once, with the same 10-pixel bold font that paintEvent() draws with.
    // Change the font in both places, or the number will no longer fit its plate.
    GlancePlace(int position, bool own)
        : m_text(QString::number(position))
        , m_own(own) {
        const QFontMetrics metrics(pixelFont(font(), 10, QFont::Bold));
        setFixedSize(metrics.horizontalAdvance(m_text) + 10, metrics.height() + 2);
    }

protected:
    // Colours are resolved against the palette on each paint, so nothing here has to be renewed
    // when the appearance changes.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_own ? Palette::accentFill().resolve(palette())
                               : Palette::neutralWash().resolve(palette()));
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        painter.setFont(pixelFont(font(), 10, QFont::Bold));
        painter.setPen((m_own ? Palette::onSolid() : Palette::textSecondary()).resolve(palette()));
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    bool m_own;
};

// The own app's row sits on a wash of the accent.
class GlanceRow : public QWidget {
public:
    explicit GlanceRow(bool own)
        : m_own(own) {}

protected:
    // Other apps' rows paint nothing, which leaves the popup's own background showing.
    void paintEvent(QPaintEvent*) override {
        if (m_own) {
            QPainter painter(this);
            painter.fillRect(rect(), hueWash(Hue::accent).resolve(palette()));
        }
    }

private:
    bool m_own;
};

} // namespace

// The arguments are moved into the members, so the body must read m_search and not the emptied
// parameter. The storefront is lowercased here because the link builders accept only lowercase
// codes.
SearchGlanceView::SearchGlanceView(AnalysisSession& session, ArtworkSource* artwork, QString search,
                                   QString storefront, QString ownAppId, QWidget* parent)
    : QWidget(parent, Qt::Popup)
    , m_session(session)
    , m_artwork(artwork)
    , m_search(std::move(search))
    , m_storefront(std::move(storefront).toLower())
    , m_ownAppId(std::move(ownAppId)) {
    // The press that closes the popup isn't passed on to the widget beneath it, so clicking the
    // control that opened the glance doesn't also press that control.
    setAttribute(Qt::WA_NoMouseReplay);
    setFixedSize(520, 540);
    setAccessibleName(m_search);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 12, 16, 12);
    headerColumn->setSpacing(2);
    auto* title = new KitLabel(m_search, TextStyle::headline, Palette::textPrimary());
    title->setPixelFont(15, QFont::DemiBold);
    headerColumn->addWidget(title);
    m_subtitle = new KitLabel(QString(), TextStyle::footnote, Palette::textSecondary());
    headerColumn->addWidget(m_subtitle);
    // The header keeps its height, and the body, added with a stretch of 1, takes the rest of the
    // fixed size.
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(header);
    column->addWidget(new Hairline);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_body, 1);
    // Needs m_subtitle and m_body to exist. With neither apps nor a failure yet, this first call
    // puts up the spinner.
    rebuild();
}

QString SearchGlanceView::subtitleText() const {
    return SearchGlanceTexts::subtitle(m_apps, m_ownAppId, m_storefront);
}

// The flag is set before the fetch and isn't cleared afterwards, so a second call does nothing,
// even after a failure. Trying again takes a new view.
void SearchGlanceView::start() {
    if (m_started) {
        return;
    }
    m_started = true;
    fireAndForget(fetch(QPointer<SearchGlanceView>(this), &m_session, m_search, m_storefront));
}

// Static, with its arguments held by value, so that nothing after the wait relies on a view that
// may have been deleted meanwhile. The view is reached only through the guarded pointer.
QCoro::Task<void> SearchGlanceView::fetch(QPointer<SearchGlanceView> view, AnalysisSession* session,
                                          QString search, QString storefront) {
    std::optional<QList<ITunesApp>> apps;
    std::optional<QString> failure;
    try {
        auto request = session->glance(search, storefront);
        apps = co_await std::move(request);
    } catch (const std::exception& error) {
        // The apps stay unset on this path, so rebuild() shows the message and the subtitle keeps
        // its loading wording.
        failure = QString::fromUtf8(error.what());
    }
    // A popover closed before the reply takes nothing from it.
    if (!view || !view->isVisible()) {
        co_return;
    }
    view->m_apps = std::move(apps);
    view->m_failure = std::move(failure);
    view->rebuild();
}

// The count isn't held to the number of apps. With 23 apps it goes 10, 20, 30; rebuild() then
// stops at 23 rows and hides the button.
void SearchGlanceView::showMore() {
    m_shown += SearchGlanceTexts::step;
    rebuild();
}

void SearchGlanceView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit closed();
}

// Repeats the conditions and order of showMenu(), so an entry changed in one has to be changed in
// the other.
QStringList SearchGlanceView::menuTitles(const ITunesApp& app) const {
    QStringList titles;
    if (SearchGlanceTexts::storeLink(app, m_storefront)) {
        titles << QStringLiteral("Copy Link") << QStringLiteral("Open in App Store");
    }
    if (SearchGlanceTexts::sensorTowerLink(app, m_storefront)) {
        titles << QStringLiteral("Open in Sensor Tower");
    }
    return titles;
}

// Brings the subtitle and body in line with the current state. Without apps the whole body is
// replaced; with them the list is made once and later calls only append the rows it lacks.
void SearchGlanceView::rebuild() {
    m_subtitle->setText(subtitleText());
    if (m_failure || !m_apps) {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        if (m_failure) {
            layout->setContentsMargins(16, 16, 16, 16);
            layout->addWidget(new StatusLine(*m_failure, Hue::warning));
            layout->addStretch(1);
        } else {
            layout->addWidget(new MiniSpinner(16), 0, Qt::AlignCenter);
        }
        // These point into the list that the swap takes out of the body, so they are cleared
        // together. A null m_rows is what makes a later call build a new list.
        m_rows = nullptr;
        m_loadMore = nullptr;
        m_rowCount = 0;
        swapContent(*m_body, m_bodyContent, box);
        return;
    }
    // Past this point both m_rows and m_loadMore are set, because makeList() creates them
    // together.
    if (!m_rows) {
        makeList();
    }
    // Rows already shown stay as they are, so loading more keeps the list where the user
    // scrolled it and the button they pressed.
    const int count = std::min<int>(m_shown, int(m_apps->size()));
    // m_rowCount is both the index of the next app and the number of rows already made. Going from
    // 10 to 20 shown adds indexes 10 to 19, at places 11 to 20.
    for (; m_rowCount < count; ++m_rowCount) {
        if (m_rowCount > 0) {
            auto* rule = new QWidget;
            auto* ruleRow = new QHBoxLayout(rule);
            // Lines the rule up with the texts of a row with artwork: 16 margin, 48 artwork and 12
            // spacing make 76.
            ruleRow->setContentsMargins(76, 0, 0, 0);
            ruleRow->addWidget(new Hairline);
            m_rows->addWidget(rule);
            rule->show();
        }
        // Shown now rather than on the layout's next turn, so the rows arrive with the reply.
        QWidget* row = makeRow(m_apps->at(m_rowCount), m_rowCount + 1);
        m_rows->addWidget(row);
        row->show();
    }
    const auto more = SearchGlanceTexts::loadMoreTitle(int(m_apps->size()), m_shown);
    m_loadMore->setText(more.value_or(QString()));
    m_loadMore->setVisible(more.has_value());
}

// Makes an empty list and puts it in the body; rebuild() then fills it.
void SearchGlanceView::makeList() {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("glanceList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The rows get a layout of their own, so those appended later land above the button and not
    // after it.
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column->addLayout(m_rows);
    column->addSpacing(12);
    m_loadMore = new LinkButton(QString(), nullptr, 12, QFont::Medium);
    m_loadMore->setObjectName(QStringLiteral("glanceLoadMore"));
    connect(m_loadMore, &QAbstractButton::clicked, this, &SearchGlanceView::showMore);
    column->addWidget(m_loadMore, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    // Takes up the spare height, so a short list stays at the top.
    column->addStretch(1);
    scroll->setWidget(list);
    // A new list holds no rows, so counting has to start again or the first apps would be skipped.
    m_rowCount = 0;
    swapContent(*m_body, m_bodyContent, scroll);
}

QWidget* SearchGlanceView::makeRow(const ITunesApp& app, int position) {
    const bool own = QString::number(app.trackId) == m_ownAppId;
    auto* row = new GlanceRow(own);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);
    // Without an artwork source the row simply starts with its texts.
    if (m_artwork) {
        auto* artwork = new ArtworkView(*m_artwork, 48);
        artwork->setAddress(app.artworkUrl100);
        layout->addWidget(artwork, 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    nameLine->addWidget(new GlancePlace(position, own));
    auto* name = new KitLabel(app.trackName, TextStyle::body, Palette::textPrimary());
    name->setPixelFont(13, QFont::DemiBold);
    nameLine->addWidget(name, 1);
    texts->addLayout(nameLine);
    const QString blurb = collapseWhitespace(app.description);
    if (!blurb.isEmpty()) {
        auto* description = new KitLabel(blurb, TextStyle::footnote, Palette::textSecondary());
        // An explicit minimum replaces the one the label would ask for, so a long description
        // can't force the row wider than the list.
        description->setMinimumWidth(1);
        texts->addWidget(description);
    }
    texts->addWidget(new KitLabel(SearchGlanceTexts::facts(app), TextStyle::footnote,
                                  Palette::textSecondary()));
    layout->addLayout(texts, 1);
    layout->addSpacing(8);
    // The own app gets no watch control. For the others, the seller falls back to the artist name
    // and the large artwork to the small one.
    if (!own) {
        AppWatchToggle::App watched;
        watched.appId = QString::number(app.trackId);
        watched.storefront = m_storefront;
        watched.name = app.trackName;
        watched.seller = app.sellerName ? app.sellerName : app.artistName;
        watched.artworkURL = app.artworkUrl512 ? app.artworkUrl512 : app.artworkUrl100;
        watched.storeURL = app.trackViewUrl;
        // An empty own id is handed over as none, so that it isn't taken for an app's id.
        watched.ownAppId = m_ownAppId.isEmpty() ? std::nullopt : std::optional(m_ownAppId);
        layout->addWidget(new AppWatchToggle(m_session.watch(), m_window.data(), watched, WatchToggle::Style::row),
                          0, Qt::AlignVCenter);
    }
    auto* more = new GlanceMoreButton;
    more->setAccessibleName(QStringLiteral("More for ") + app.trackName);
    // The app is captured by copy, so the menu doesn't depend on the list the reference came from.
    connect(more, &QToolButton::clicked, this, [this, app, more] { showMenu(app, more); });
    layout->addWidget(more, 0, Qt::AlignVCenter);
    return row;
}

// popup() returns at once, so the menu lives on the heap and deletes itself on closing. Each
// action keeps its own copy of the address, since the local optional is gone before anything is
// chosen.
void SearchGlanceView::showMenu(const ITunesApp& app, QWidget* anchor) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (const auto link = SearchGlanceTexts::storeLink(app, m_storefront)) {
        const QUrl url = *link;
        menu->addAction(QStringLiteral("Copy Link"), menu, [url] {
            QClipboard* clipboard = QApplication::clipboard();
            clipboard->clear();
            // Copied in percent-encoded form, so spaces and letters outside ASCII don't break the
            // address where it is pasted.
            clipboard->setText(url.toString(QUrl::FullyEncoded));
        });
        menu->addAction(QStringLiteral("Open in App Store"), menu, [url] { LinkOpener::open(url); });
    }
    if (const auto tower = SearchGlanceTexts::sensorTowerLink(app, m_storefront)) {
        const QUrl url = *tower;
        menu->addAction(QStringLiteral("Open in Sensor Tower"), menu, [url] { LinkOpener::open(url); });
    }
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

} // namespace vantora
