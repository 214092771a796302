/*
 * Shows the screenshots of one app in a horizontal strip with a toolbar for stepping, selecting
 * and saving. User actions change the shared ScreenshotViewerModel, whose changed signal requests
 * a rebuild; rebuild then brings the tiles, toolbar, scroll position and error alert into line
 * with it. Scrolling works in both directions: moving the strip makes the middle tile current, and
 * a new current screenshot moves the strip. The dynamic properties "scrolling" and "following"
 * keep those two directions apart. Saves run as detached coroutines, so they hold guarded pointers
 * to the model.
 */
#include "ui/competitors/ScreenshotsWindow.h"

#include <utility>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <qcorosignal.h>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/competitors/ScreenshotTile.h"
#include "ui/competitors/ScreenshotViewerModel.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/GlassSegmented.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/InspectorEmptyState.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/WindowAccessible.h"

namespace vantora {

namespace {

// The desktop's file panels, opened without a nested event loop; the path chosen, or none.
QCoro::Task<std::optional<QString>> screenshotsAsk(QPointer<QFileDialog> dialog) {
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // The dialog is a child of whichever window was active and may have been destroyed with it;
    // that counts as no choice.
    if (!dialog) {
        co_return std::nullopt;
    }
    const QStringList chosen = dialog->selectedFiles();
    // The dialog is released on acceptance and on cancel alike. Without this it would stay,
    // hidden, as a child of its parent window after each question.
    dialog->deleteLater();
    if (result != QDialog::Accepted || chosen.isEmpty()) {
        co_return std::nullopt;
    }
    co_return chosen.first();
}

QCoro::Task<std::optional<QString>> screenshotsAskFile(QString proposed, QString message) {
    auto* dialog = new QFileDialog(QApplication::activeWindow(), message,
                                   QDir::home().filePath(proposed), QStringLiteral("PNG images (*.png)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension is given .png.
    dialog->setDefaultSuffix(QStringLiteral("png"));
    return screenshotsAsk(dialog);
}

QCoro::Task<std::optional<QString>> screenshotsAskFolder(QString message) {
    auto* dialog = new QFileDialog(QApplication::activeWindow(), message, QDir::homePath());
    dialog->setFileMode(QFileDialog::Directory);
    // Files are left out of the listing, since the answer has to be a folder to save into.
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Save"));
    return screenshotsAsk(dialog);
}

// Answers the saver's questions with Qt file dialogs. Both methods hand back the dialog's running
// task without waiting, so the event loop goes on while the user decides.
class DesktopScreenshotPanels : public ScreenshotPanels {
public:
    QCoro::Task<std::optional<QString>> saveFile(QString proposedName, QString message) override {
        return screenshotsAskFile(std::move(proposedName), std::move(message));
    }
    QCoro::Task<std::optional<QString>> chooseFolder(QString message) override {
        return screenshotsAskFolder(std::move(message));
    }
    void reveal(const QString& path) override {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

// Callers drop the returned task. A QCoro task starts running when called and carries on after its
// handle is destroyed, so the save still completes.
QCoro::Task<void> screenshotsRun(QPointer<ScreenshotViewerModel> model, bool selectedOnly) {
    if (!model) {
        co_return;
    }
    // The model outlives every window, and records its own failures.
    auto saving = selectedOnly ? model->saveSelected() : model->saveAll();
    co_await std::move(saving);
}

// The address is taken by value so that the coroutine keeps its own copy: the tile or menu that
// asked may be gone before the save ends.
QCoro::Task<void> screenshotsSaveOne(QPointer<ScreenshotViewerModel> model, QString address) {
    if (!model) {
        co_return;
    }
    auto saving = model->saveOne(address);
    co_await std::move(saving);
}

PillButton* screenshotsButton(const QString& title, const QString& symbol, const QString& tip,
                              PillButton::Kind kind, QWidget* parent) {
    auto* button = new PillButton(title, kind, parent);
    if (!symbol.isEmpty()) {
        button->setSymbol(symbol);
    }
    button->setToolTip(tip);
    button->setCompact(true);
    return button;
}

} // namespace

// Finds the model among the direct children of the analysis session, or creates it there on first
// use. The session thereby owns it and destroys it, and later callers get the same gallery, picks
// and running save.
ScreenshotViewerModel& ScreenshotsWindow::sharedModel(AppServices& services) {
    QObject& owner = services.analysis();
    if (auto* model = owner.findChild<ScreenshotViewerModel*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *model;
    }
    auto* model = new ScreenshotViewerModel(std::make_shared<DesktopScreenshotPanels>(), &owner);
    // The client is configured once, when the model is made, and then serves the tiles' images as
    // well as the saves.
    model->saver().http().allowPlainHttpToLoopbackFor(
        services.analysis().lookupClient().endpoints().storeBaseUrl);
    return *model;
}

ScreenshotsWindow* ScreenshotsWindow::open(AppServices& services) {
    ScreenshotViewerModel& model = sharedModel(services);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Comparing models, not just window types, leaves alone a window that shows some other
        // model.
        if (auto* window = qobject_cast<ScreenshotsWindow*>(widget); window && &window->model() == &model) {
            window->show();
            window->raise();
            window->activateWindow();
            return window;
        }
    }
    auto* window = new ScreenshotsWindow(model);
    // Closing destroys the window but not the model, so a window opened later starts from the same
    // gallery and picks.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

bool ScreenshotsWindow::isInFront() {
    return qobject_cast<ScreenshotsWindow*>(QApplication::activeWindow()) != nullptr;
}

void ScreenshotsWindow::saveSelected(AppServices& services) {
    // Goes straight to the shared model, so no Screenshots window needs to be open.
    screenshotsRun(&sharedModel(services), true);
}

void ScreenshotsWindow::saveAll(AppServices& services) {
    screenshotsRun(&sharedModel(services), false);
}

ScreenshotsWindow::ScreenshotsWindow(ScreenshotViewerModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_model(&model)
    , m_toolbar(new QWidget(this))
    , m_strip(new QScrollArea(this))
    , m_empty(new InspectorEmptyState(
          QStringLiteral("No Screenshots"),
          QStringLiteral("Click a screenshot in a competitor's inspector to see it here."),
          QStringLiteral("photo.on.rectangle"), this))
    , m_rebuild(this, &ScreenshotsWindow::rebuild) {
    setObjectName(QStringLiteral("screenshots"));
    setAccessibleWindow(*this);
    setWindowTitle(QStringLiteral("Screenshots"));
    resize(defaultWidth, defaultHeight);
    setMinimumSize(520, 420);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    new QHBoxLayout(m_toolbar);
    m_toolbar->layout()->setContentsMargins(12, 8, 12, 8);
    column->addWidget(m_toolbar);
    m_strip->setFrameShape(QFrame::NoFrame);
    // A scroll bar that is permanently present keeps the viewport's height steady as the content
    // widens; the tiles take their height from that viewport.
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setWidgetResizable(true);
    // The strip and the empty state have equal stretch, but rebuild shows one of them at a time,
    // so the visible one fills the window.
    column->addWidget(m_strip, 1);
    m_empty->setObjectName(QStringLiteral("noScreenshots"));
    m_empty->setMinimumSize(480, 360);
    column->addWidget(m_empty, 1);

    m_glide.setDuration(300);
    m_glide.setEasingCurve(QEasingCurve::OutCubic);
    // The glide moves the strip to the screenshot already made current: the strip's own
    // following of the middle waits until it ends.
    connect(&m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_strip->horizontalScrollBar()->setValue(value.toInt());
    });
    // QVariantAnimation emits finished when it reaches its end, not when stop() is called, so
    // scrollToCurrent looks after the flag itself when it interrupts a glide.
    connect(&m_glide, &QVariantAnimation::finished, this, [this] { setProperty("scrolling", false); });
    connect(m_strip->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_model || m_tiles.isEmpty() || property("scrolling").toBool()) {
            return;
        }
        // Tile geometry is measured within the scrolled row, so the viewport's middle is converted
        // to the same coordinates. With the bar at 400 and a viewport 1000 wide the middle is 900,
        // and a tile centred at 850 wins over one at 1200.
        const int middle = m_strip->horizontalScrollBar()->value() + m_strip->viewport()->width() / 2;
        ScreenshotTile* nearest = m_tiles.first();
        for (ScreenshotTile* tile : m_tiles) {
            if (std::abs(tile->geometry().center().x() - middle) <
                std::abs(nearest->geometry().center().x() - middle)) {
                nearest = tile;
            }
        }
        // Marks a change of current that came from the strip's own movement; a rebuild running
        // while it is set schedules no scroll.
        setProperty("following", true);
        m_model->setCurrent(nearest->address());
        setProperty("following", false);
    });
    // The window has no menu bar, so the Close Window key of the main windows' File menu never
    // reaches it: it answers that key itself.
    auto* closeWindow = new QAction(QStringLiteral("Close Window"), this);
    closeWindow->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    connect(closeWindow, &QAction::triggered, this, &QWidget::close);
    addAction(closeWindow);
    connect(m_model, &Observable::changed, this, [this] { m_rebuild.request(); });
    // The first build is direct, because the signal connected above reports later changes and not
    // what the model already holds.
    rebuild();
}

ScreenshotsWindow::~ScreenshotsWindow() = default;

ScreenshotViewerModel& ScreenshotsWindow::model() const {
    return *m_model;
}

// Tiles are made anew when the list of addresses differs from the one shown. Otherwise the
// existing tiles merely take on the new selection, so picking a screenshot does not load the
// images again.
void ScreenshotsWindow::rebuild() {
    if (!m_model) {
        return;
    }
    const QStringList images = m_model->images();
    const bool empty = !m_model->gallery() || images.isEmpty();
    m_empty->setVisible(empty);
    m_strip->setVisible(!empty);
    m_toolbar->setVisible(!empty);
    if (empty) {
        setWindowTitle(QStringLiteral("Screenshots"));
        qDeleteAll(m_tiles);
        m_tiles.clear();
        // Forgetting the shown list makes the next gallery build its tiles, even if it has the
        // same addresses as before.
        m_shown.clear();
        showSaveError();
        return;
    }
    setWindowTitle(m_model->gallery()->appName);
    if (images != m_shown) {
        // The property still holds the device of the previous build here; it is updated further
        // down, after this comparison.
        const bool deviceChanged = !m_shown.isEmpty() && property("device").toInt() != int(m_model->device());
        m_shown = images;
        if (m_row) {
            m_row->deleteLater();
        }
        // The tiles are children of the old row and are destroyed with it, so the list is just
        // emptied.
        m_tiles.clear();
        m_row = new QWidget(m_strip);
        auto* row = new QHBoxLayout(m_row);
        row->setContentsMargins(32, 0, 32, 0);
        row->setSpacing(24);
        const bool iPad = m_model->device() == ScreenshotDevice::iPad;
        // Leaves 64 pixels around the tile but does not go below 200: a viewport 700 high gives
        // 636, one of 240 gives 200. resizeEvent uses the same formula, and the two must stay
        // equal.
        const int height = qMax(m_strip->viewport()->height() - 64, 200);
        for (const QString& address : images) {
            // If no thumbnail address can be made the tile gets none and shows its failed mark.
            // The aspect passed here shapes the placeholder until the image arrives: 636 high at
            // 0.46 is 293 wide.
            auto* tile = new ScreenshotTile(m_model->saver(), address,
                                            ScreenshotSaver::thumbnailURL(address, iPad ? 2048 : 1290),
                                            height, iPad ? 0.75 : 0.46, 16, m_row);
            // A click outside selection mode does nothing. The address is captured by value, as
            // the list being looped over is local to rebuild.
            connect(tile, &QAbstractButton::clicked, this, [this, address] {
                if (m_model && m_model->selecting()) {
                    m_model->toggle(address);
                }
            });
            tile->setOffersSave(true);
            connect(tile, &ScreenshotTile::saveRequested, this,
                    [this, address] { screenshotsSaveOne(m_model, address); });
            tile->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(tile, &QWidget::customContextMenuRequested, this, [this, tile, address](const QPoint& point) {
                // The menu belongs to the tile and deletes itself on closing, so repeated right
                // clicks do not pile up menus.
                auto* menu = new QMenu(tile);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                connect(menu->addAction(QStringLiteral("Save Screenshot…")), &QAction::triggered, this,
                        [this, address] { screenshotsSaveOne(m_model, address); });
                menu->addSeparator();
                // Opening and copying need an address to work with, so a tile without one offers
                // just the save.
                if (const auto display = tile->display()) {
                    const QUrl url = *display;
                    connect(menu->addAction(QStringLiteral("Open Image in Browser")), &QAction::triggered,
                            menu, [url] { LinkOpener::open(url); });
                    connect(menu->addAction(QStringLiteral("Copy Image Address")), &QAction::triggered,
                            menu, [url] { QApplication::clipboard()->setText(url.toString(QUrl::FullyEncoded)); });
                }
                menu->popup(tile->mapToGlobal(point));
            });
            row->addWidget(tile, 0, Qt::AlignVCenter);
            m_tiles.append(tile);
        }
        // The stretch takes the spare width, keeping a short row of tiles together at the left.
        row->addStretch(1);
        m_strip->setWidget(m_row);
        // A switch of device drops the picks, which belong to the other list, and starts at the
        // first screenshot. A target not yet followed is the exception: show has already cleared
        // the picks, and followTarget below chooses the current screenshot.
        if (deviceChanged && !(m_model->target() && m_model->target()->token != m_lastToken)) {
            m_model->setSelected({});
            m_model->setCurrent(images.first());
        }
    }
    setProperty("device", int(m_model->device()));
    for (ScreenshotTile* tile : m_tiles) {
        tile->setSelection(m_model->selecting(), m_model->selected().contains(tile->address()));
    }
    followTarget();
    refreshControls();
    if (!property("following").toBool()) {
        // Newly made tiles have no final geometry until the layout has run, so the scroll waits
        // for the event loop to come round.
        QTimer::singleShot(0, this, &ScreenshotsWindow::scrollToCurrent);
    }
    showSaveError();
}

void ScreenshotsWindow::followTarget() {
    const auto& target = m_model->target();
    if (target && target->token != m_lastToken) {
        // The token is stored before current changes, so a rebuild caused by that change finds the
        // request already served. Comparing tokens and not addresses lets a second request for the
        // same screenshot count as new.
        m_lastToken = target->token;
        m_model->setCurrent(target->url);
    }
}

void ScreenshotsWindow::scrollToCurrent() {
    if (!m_model || !m_model->current()) {
        return;
    }
    for (ScreenshotTile* tile : m_tiles) {
        if (tile->address() == *m_model->current()) {
            // Puts the tile's centre at the viewport's middle: a centre at 1500 in a viewport 900
            // wide gives 1050. The scroll bar limits values beyond its range, so tiles near the
            // ends may sit off centre.
            const int to = tile->geometry().center().x() - m_strip->viewport()->width() / 2;
            const bool gliding = m_glide.state() == QAbstractAnimation::Running;
            // A rebuild in the middle of a glide ends up here with the same destination; returning
            // lets the glide run on instead of jumping to its end.
            if (gliding && m_glide.endValue().toInt() == to && !m_glideNext) {
                return;
            }
            m_glide.stop();
            // Has to be set before the bar moves. Otherwise the strip's handler would make current
            // whichever tile it passes, or a neighbour when an end tile cannot be centred.
            setProperty("scrolling", true);
            // Stepping asks for one glide, and the request is used up here; other changes of the
            // current screenshot jump to their place.
            if (std::exchange(m_glideNext, false)) {
                m_glide.setStartValue(m_strip->horizontalScrollBar()->value());
                m_glide.setEndValue(to);
                m_glide.start();
                return;
            }
            m_strip->horizontalScrollBar()->setValue(to);
            // No animation runs on this path, so no finished signal would clear the flag.
            setProperty("scrolling", false);
            return;
        }
    }
}

void ScreenshotsWindow::step(int delta) {
    if (!m_model) {
        return;
    }
    const QStringList images = m_model->images();
    if (images.isEmpty()) {
        return;
    }
    // With no current screenshot, or one missing from the list, stepping counts from the first. In
    // a list of five, index 4 plus 1 is held at 4, and index 0 minus 1 at 0.
    const qsizetype at = m_model->current() ? qMax<qsizetype>(0, images.indexOf(*m_model->current())) : 0;
    const qsizetype next = qBound<qsizetype>(0, at + delta, images.size() - 1);
    // Stepping past an end leaves the current screenshot as it is, and nothing to glide to.
    m_glideNext = m_model->current() != images.at(next);
    m_model->setCurrent(images.at(next));
}

void ScreenshotsWindow::refreshControls() {
    // Needs a gallery; rebuild returns before this call when there is none.
    const auto& gallery = *m_model->gallery();
    const QStringList images = m_model->images();
    const qsizetype picks = m_model->selected().size();
    QString subtitle;
    if (m_model->selecting()) {
        subtitle = picks > 0 ? QStringLiteral("%1 selected").arg(picks)
                             : QStringLiteral("Click screenshots to select them");
    } else {
        subtitle = QStringLiteral("%1 screenshots").arg(images.size());
    }
    // Joins what the toolbar depends on into one string, and an unchanged string leaves the
    // toolbar alone. Scrolling therefore does not replace buttons while they are in use. Anything
    // new that buildControls displays has to be added here, or its changes will not appear.
    const QString shape = subtitle + u'|' + QString::number(int(m_model->device())) + u'|' +
                          QString::number(gallery.iPhone.size()) + u'|' +
                          QString::number(gallery.iPad.size()) + u'|' +
                          QString::number(picks) + u'|' +
                          (m_model->saving() ? u'S' : u'-') +
                          gallery.storeURL.value_or(QUrl()).toString();
    if (shape == m_controlsShown) {
        return;
    }
    m_controlsShown = shape;
    buildControls(images, picks, subtitle);
}

void ScreenshotsWindow::buildControls(const QStringList& images, qsizetype picks,
                                      const QString& subtitle) {
    const auto& gallery = *m_model->gallery();
    QLayout* layout = m_toolbar->layout();
    // The bar is filled from scratch, so the old controls are removed first; they would otherwise
    // stand beside the new ones.
    clearLayout(layout);
    auto* bar = static_cast<QHBoxLayout*>(layout);
    auto* title = new KitLabel(subtitle, TextStyle::footnote, hueColor(Hue::neutral), m_toolbar);
    title->setObjectName(QStringLiteral("subtitle"));
    bar->addWidget(title);
    bar->addStretch(1);
    // The device switch appears when both lists have screenshots, since with one empty there is
    // nothing to switch to.
    if (!gallery.iPhone.isEmpty() && !gallery.iPad.isEmpty()) {
        auto* devices = new GlassSegmented(
            {{QVariant(int(ScreenshotDevice::iPhone)), QStringLiteral("iPhone"), std::nullopt, {}, {}},
             {QVariant(int(ScreenshotDevice::iPad)), QStringLiteral("iPad"), std::nullopt, {}, {}}},
            false, m_toolbar);
        devices->setObjectName(QStringLiteral("device"));
        devices->setAccessibleName(QStringLiteral("Device"));
        devices->setSelection(QVariant(int(m_model->device())));
        connect(devices, &GlassSegmented::picked, this, [this](const QVariant& value) {
            if (m_model) {
                // Setting the device is enough: the model's change leads to a rebuild, which
                // fetches the other list.
                m_model->setDevice(ScreenshotDevice(value.toInt()));
            }
        });
        bar->addWidget(devices);
        bar->addStretch(1);
    }
    // Takes a finished button and either adds it or, during a save, deletes it and puts a spinner
    // in its place. The button must not be used after this call.
    const auto spinnerOr = [&](PillButton* button) {
        if (m_model->saving()) {
            delete button;
            bar->addWidget(new MiniSpinner(14, m_toolbar));
        } else {
            bar->addWidget(button);
        }
    };
    if (!m_model->selecting()) {
        auto* previous = screenshotsButton(QStringLiteral("Previous"), QStringLiteral("chevron.left"),
                                           QStringLiteral("Previous screenshot (←)"),
                                           PillButton::Kind::secondary, m_toolbar);
        previous->setObjectName(QStringLiteral("previousScreenshot"));
        connect(previous, &QAbstractButton::clicked, this, [this] { step(-1); });
        bar->addWidget(previous);
        auto* next = screenshotsButton(QStringLiteral("Next"), QStringLiteral("chevron.right"),
                                       QStringLiteral("Next screenshot (→)"),
                                       PillButton::Kind::secondary, m_toolbar);
        next->setObjectName(QStringLiteral("nextScreenshot"));
        connect(next, &QAbstractButton::clicked, this, [this] { step(1); });
        bar->addWidget(next);
        auto* select = screenshotsButton(QStringLiteral("Select"), QString(),
                                         QStringLiteral("Choose which screenshots to save"),
                                         PillButton::Kind::secondary, m_toolbar);
        select->setObjectName(QStringLiteral("selectScreenshots"));
        connect(select, &QAbstractButton::clicked, this, [this] { m_model->setSelecting(true); });
        bar->addWidget(select);
        auto* saveAll = screenshotsButton(
            QStringLiteral("Save All"), QStringLiteral("square.and.arrow.down"),
            QStringLiteral("Save all %1 screenshots at full resolution (%2)")
                .arg(images.size())
                .arg(QKeySequence(QStringLiteral("Ctrl+Shift+S")).toString(QKeySequence::NativeText)),
            PillButton::Kind::secondary, m_toolbar);
        saveAll->setObjectName(QStringLiteral("saveAll"));
        connect(saveAll, &QAbstractButton::clicked, this, [this] { screenshotsRun(m_model, false); });
        spinnerOr(saveAll);
        if (gallery.storeURL) {
            // The copy lets the button go on working with its own address after the gallery
            // reference above has gone.
            const QUrl store = *gallery.storeURL;
            auto* open = screenshotsButton(QStringLiteral("Open in App Store"),
                                           QStringLiteral("arrow.up.forward.app"),
                                           QStringLiteral("Open in the App Store"),
                                           PillButton::Kind::secondary, m_toolbar);
            connect(open, &QAbstractButton::clicked, open, [store] { LinkOpener::open(store); });
            bar->addWidget(open);
        }
    } else {
        // Picking every shown screenshot turns the button into Deselect All; with 4 of 5 picked it
        // still reads Select All.
        const bool all = picks == images.size();
        auto* toggleAll = screenshotsButton(all ? QStringLiteral("Deselect All") : QStringLiteral("Select All"),
                                            QString(), QString(), PillButton::Kind::secondary, m_toolbar);
        toggleAll->setObjectName(QStringLiteral("selectAll"));
        connect(toggleAll, &QAbstractButton::clicked, this, [this] {
            // The list is read at the time of the click, so the choice matches what the model
            // shows then.
            const QStringList shown = m_model->images();
            m_model->setSelected(m_model->selected().size() == shown.size()
                                     ? QSet<QString>()
                                     : QSet<QString>(shown.begin(), shown.end()));
        });
        bar->addWidget(toggleAll);
        auto* cancel = screenshotsButton(QStringLiteral("Cancel"), QString(), QString(),
                                         PillButton::Kind::secondary, m_toolbar);
        cancel->setObjectName(QStringLiteral("cancelSelecting"));
        connect(cancel, &QAbstractButton::clicked, this, [this] {
            m_model->setSelecting(false);
            m_model->setSelected({});
        });
        bar->addWidget(cancel);
        auto* save = screenshotsButton(
            picks == 1 ? QStringLiteral("Save Screenshot…") : QStringLiteral("Save %1 Screenshots…").arg(picks),
            QString(),
            QStringLiteral("Save the selected screenshots at full resolution (%1)")
                .arg(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText)),
            PillButton::Kind::prominent, m_toolbar);
        save->setObjectName(QStringLiteral("saveSelected"));
        // With nothing picked there is nothing to save, so the button stays visible but disabled.
        save->setEnabled(picks > 0);
        connect(save, &QAbstractButton::clicked, this, [this] { screenshotsRun(m_model, true); });
        spinnerOr(save);
    }
}

void ScreenshotsWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int height = qMax(m_strip->viewport()->height() - 64, 200);
    for (ScreenshotTile* tile : m_tiles) {
        // setTileHeight ignores an unchanged height, so a change in width alone causes no new tile
        // layout.
        tile->setTileHeight(height);
    }
}

void ScreenshotsWindow::keyPressEvent(QKeyEvent* event) {
    if (!m_model || !m_model->gallery()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool selecting = m_model->selecting();
    // Arrow keys step only without modifiers and outside selection mode; other combinations fall
    // through to QWidget at the end.
    if (!selecting && event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        step(event->key() == Qt::Key_Left ? -1 : 1);
        return;
    }
    if (selecting && event->key() == Qt::Key_Escape) {
        m_model->setSelecting(false);
        m_model->setSelected({});
        return;
    }
    if (selecting && event->matches(QKeySequence::SelectAll)) {
        const QStringList shown = m_model->images();
        // Select All works as a toggle here, as the toolbar button does: with the full set picked
        // it clears the picks.
        m_model->setSelected(m_model->selected().size() == shown.size()
                                 ? QSet<QString>()
                                 : QSet<QString>(shown.begin(), shown.end()));
        return;
    }
    // Return and Enter save under the same conditions as the toolbar's save button: at least one
    // pick and no save under way.
    if (selecting && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !m_model->selected().isEmpty() && !m_model->saving()) {
        screenshotsRun(m_model, true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScreenshotsWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        QPalette shade = palette();
        const QColor under = Palette::pictureGround().resolve(isDarkPalette(shade));
        // setPalette itself sends another PaletteChange event. Acting only on a different colour
        // ends that chain after one round.
        if (shade.color(QPalette::Window) != under) {
            shade.setColor(QPalette::Window, under);
            setPalette(shade);
        }
    }
}

void ScreenshotsWindow::showSaveError() {
    // rebuild calls this on each pass, so the flag keeps a second alert from opening over the
    // first while the error is still recorded.
    if (!m_model || !m_model->saveError() || m_alertOpen) {
        return;
    }
    m_alertOpen = true;
    auto* alert = AlertSheet::notice(QStringLiteral("Could not save the screenshots"),
                                     *m_model->saveError(), this);
    alert->setObjectName(QStringLiteral("saveErrorAlert"));
    connect(alert, &QDialog::finished, this, [this] {
        m_alertOpen = false;
        if (m_model) {
            // Dismissing the alert clears the recorded error, so the rebuild that follows does not
            // open it again.
            m_model->setSaveError(std::nullopt);
        }
    });
    alert->open();
}

} // namespace vantora
