/*
 * Builds the popup that searches storefronts, made of a search field, a scrolling list and a
 * footer note. Typing reaches setQuery(), which stores the query and has rebuild() replace all
 * rows with those StorefrontSearch finds. A clicked row or a submitted field ends in choose(),
 * which reports the code and closes the popup. Closing also deletes the object, so an owner should
 * hold it through a guarded pointer, as StorefrontPicker does.
 */
#include "ui/domain/StorefrontSearchList.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/domain/StorefrontRow.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InputField.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

namespace {

constexpr int storefrontListWidth = 320;
constexpr int storefrontListHeight = 440;

QWidget* storefrontSectionHeader(const QString& title, QWidget* parent) {
    auto* label = new KitLabel(title, TextStyle::footnote, Palette::textSecondary(), parent);
    label->setPixelFont(11, QFont::DemiBold);
    // sectionTitles() finds the headings by this object name, so the two strings must stay the
    // same.
    label->setObjectName(QStringLiteral("storefrontSection"));
    label->setContentsMargins(8, 8, 8, 2);
    return label;
}

} // namespace

StorefrontSearchList::StorefrontSearchList(QString selection,
                                           QList<SuggestedStorefront> suggested, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_selection(std::move(selection))
    , m_suggested(std::move(suggested)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // A click outside closes the popup and is not passed on to the widget beneath. Otherwise a
    // click on the picker's button would close the list and at once open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    setFixedSize(storefrontListWidth, storefrontListHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Palette::surface().resolve(palette()));
    setPalette(pal);
    setFrameShape(QFrame::StyledPanel);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* searchRow = new QWidget(this);
    auto* searchLayout = new QVBoxLayout(searchRow);
    searchLayout->setContentsMargins(10, 10, 10, 10);
    m_search = new InputField(StorefrontSearch::placeholder(),
                              {QStringLiteral("magnifyingglass"), false, false, true}, searchRow);
    searchLayout->addWidget(m_search);
    column->addWidget(searchRow);
    connect(m_search, &InputField::edited, this, &StorefrontSearchList::setQuery);
    connect(m_search, &InputField::submitted, this, &StorefrontSearchList::submit);

    // The button is a child of the field and in no layout, so placeClearButton() has to position
    // it by hand.
    m_clear = new QToolButton(m_search);
    m_clear->setAutoRaise(true);
    m_clear->setIcon(SymbolProvider::icon(QStringLiteral("xmark.circle.fill"),
                                          hueSolid(Hue::neutral).resolve(palette())));
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    m_clear->setToolTip(QStringLiteral("Clear search"));
    // Set explicitly because a child widget otherwise takes over its parent's cursor.
    m_clear->setCursor(Qt::ArrowCursor);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->hide();
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_search->setText(QString());
        // Applies the empty query whether or not setText() reports an edit; if it does, this
        // second call finds nothing changed and returns.
        setQuery(QString());
    });
    // Installed only after m_clear exists, because the filter moves that button whenever the field
    // is resized.
    m_search->installEventFilter(this);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);

    // A child of the scroll area itself, not of its content, so it survives the replacement of the
    // content in rebuild().
    m_empty = new QWidget(m_scroll);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setSpacing(8);
    emptyColumn->setAlignment(Qt::AlignCenter);
    auto* globe = new SymbolGlyph(QStringLiteral("globe"), 18, Palette::textSecondary(), m_empty);
    emptyColumn->addWidget(globe, 0, Qt::AlignHCenter);
    m_emptyText = new KitLabel(QString(), TextStyle::caption, Palette::textPrimary(), m_empty);
    static_cast<KitLabel*>(m_emptyText)->setPixelFont(12, QFont::DemiBold);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    emptyColumn->addWidget(m_emptyText);
    m_empty->hide();

    column->addWidget(new Hairline(Qt::Horizontal, this));

    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(12, 12, 12, 12);
    footerRow->setSpacing(6);
    footerRow->addWidget(new SymbolGlyph(QStringLiteral("info.circle"), 11,
                                         hueSolid(Hue::neutral), footer),
                         0, Qt::AlignTop);
    auto* note = new KitLabel(QStringLiteral("The AI classifier is strongest in English. Plans in "
                                             "other languages work, but check them more "
                                             "carefully."),
                              TextStyle::footnote, Palette::textSecondary(), footer);
    note->setWordWrap(true);
    footerRow->addWidget(note, 1);
    column->addWidget(footer);

    // Has to come last, as it uses the field, the clear button, the scroll area and the
    // empty-state widgets created above.
    rebuild();
}

void StorefrontSearchList::popUpBelow(QWidget* anchor) {
    QPoint origin = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // Keeps the list within the screen's sides: with room from 0 to 1919 and a width of 320,
        // an origin of 1800 moves back to 1599. The inner max covers a screen narrower than the
        // list, since std::clamp requires its lower bound not to exceed the upper.
        origin.setX(std::clamp(origin.x(), room.left(), std::max(room.left(),
                                                                 room.right() - width())));
    }
    move(origin);
    show();
    m_search->setFocus();
}

void StorefrontSearchList::setQuery(const QString& query) {
    // Stops repeated work and also ends any loop in which writing to the field reports the same
    // text back.
    if (m_query == query) {
        return;
    }
    m_query = query;
    // When the edit came from the field its text already agrees and is left alone; only a query
    // set from elsewhere is written into it.
    if (m_search->text() != query) {
        m_search->setText(query);
    }
    rebuild();
}

void StorefrontSearchList::submit() {
    const StorefrontSearch search(m_query, m_suggested);
    // Uses the same query and suggestions as the last rebuild, so Return takes the highlighted row
    // when there is one. With no match nothing is sent and the list stays open.
    if (const auto store = search.submitChoice()) {
        choose(*store);
    }
}

void StorefrontSearchList::choose(const Storefront& store) {
    // The signal goes out before closing, while the list is still alive for its receivers.
    emit chosen(store.code());
    close();
}

QList<StorefrontRow*> StorefrontSearchList::rows() const {
    if (m_content == nullptr) {
        return {};
    }
    // Rows come in the order they were created, suggestions first, and a storefront listed in both
    // sections appears twice. The pointers last only until the next rebuild.
    return m_content->findChildren<StorefrontRow*>(QString(), Qt::FindDirectChildrenOnly);
}

QStringList StorefrontSearchList::sectionTitles() const {
    QStringList titles;
    if (m_content == nullptr) {
        return titles;
    }
    for (const auto* label : m_content->findChildren<QLabel*>(QStringLiteral("storefrontSection"),
                                                              Qt::FindDirectChildrenOnly)) {
        titles.append(label->text());
    }
    return titles;
}

bool StorefrontSearchList::showsEmptyState() const {
    // Asks isHidden() and not isVisible(), which would be false whenever the popup itself is not
    // on screen.
    return !m_empty->isHidden();
}

void StorefrontSearchList::rebuild() {
    const StorefrontSearch search(m_query, m_suggested);
    const QList<SuggestedMatch> suggested = search.suggestedMatches();
    const QList<Storefront> all = search.allMatches();
    const std::optional<Storefront> first = search.firstMatch();
    // Storefront codes are compared in lower case, so a selection given as "SE" still marks the
    // row with the code "se".
    const QString selected = m_selection.toLower();

    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(6, 0, 6, 6);
    list->setSpacing(1);
    const auto addRow = [&](const Storefront& store, std::optional<QString> note) {
        // Both flags go by code, so a storefront listed in both sections is marked in both places.
        auto* row = new StorefrontRow(store, std::move(note), store.code() == selected,
                                      first && first->code() == store.code(), content);
        // The store is captured by value because the lists it comes from are gone once rebuild()
        // returns, long before a click.
        connect(row, &QAbstractButton::clicked, this, [this, store] { choose(store); });
        list->addWidget(row);
    };
    if (!suggested.isEmpty()) {
        list->addWidget(storefrontSectionHeader(QStringLiteral("Your storefronts"), content));
        for (const SuggestedMatch& match : suggested) {
            addRow(match.store, match.note);
        }
    }
    if (!all.isEmpty()) {
        list->addWidget(storefrontSectionHeader(search.allSectionTitle(), content));
        for (const Storefront& store : all) {
            addRow(store, std::nullopt);
        }
    }
    list->addStretch(1);
    // The scroll area takes ownership of the new content and deletes the previous one with its
    // rows. The layout is filled beforehand because QScrollArea expects the widget to have its
    // layout by this call.
    m_scroll->setWidget(content);
    m_content = content;

    const bool nothing = suggested.isEmpty() && all.isEmpty();
    m_emptyText->setText(search.emptyText());
    m_empty->setVisible(nothing);
    // No layout manages this overlay, so it is fitted to the scroll area here and again in
    // resizeEvent(), then raised above the list.
    m_empty->setGeometry(m_scroll->rect());
    m_empty->raise();
    m_clear->setVisible(!m_query.isEmpty());
    placeClearButton();
}

void StorefrontSearchList::placeClearButton() {
    const QSize size(16, 16);
    m_clear->setIconSize(QSize(12, 12));
    m_clear->resize(size);
    // Sits 8 pixels from the right edge and centred vertically: in a field of 300 by 28 the
    // 16-pixel button goes to x 276 and y 6.
    m_clear->move(m_search->width() - size.width() - 8, (m_search->height() - size.height()) / 2);
}

void StorefrontSearchList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Leaves without emitting chosen, so the caller's selection stays as it was.
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void StorefrontSearchList::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    m_empty->setGeometry(m_scroll->rect());
    placeClearButton();
}

bool StorefrontSearchList::eventFilter(QObject* watched, QEvent* event) {
    // The field can change size without the popup doing so, for instance when the layout first
    // gives it its width. The event is only observed and still reaches the field unless the base
    // filter stops it.
    if (watched == m_search && event->type() == QEvent::Resize) {
        placeClearButton();
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace vantora
