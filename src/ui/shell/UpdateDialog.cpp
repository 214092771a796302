/*
 * Builds the offer of a newer version, passes the answer to the updater and keeps at most one
 * offer on screen. checkAndOffer() waits for a check and then either calls offer() or shows a
 * notice; offer() does nothing unless the updater holds a found version. Every way out of the
 * dialog runs through answer(), which tells the updater first and closes afterwards. The updater
 * is held by reference, so it has to outlive the dialog.
 */
#include "ui/shell/UpdateDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/Palette.h"
#include "ui/shell/ApplicationIcon.h"

namespace vantora {

namespace {

constexpr int updateDialogIconSide = 64;
constexpr int updateDialogTextWidth = 340;

// The one offer on screen; a second offer brings it forward.
QPointer<UpdateDialog>& openOffer() {
    // The QPointer turns null when the dialog is deleted, so nothing has to reset it after a
    // close.
    static QPointer<UpdateDialog> dialog;
    return dialog;
}

} // namespace

UpdateDialog::UpdateDialog(AppUpdater& updater, QWidget* parent)
    : QDialog(parent)
    , m_updater(updater) {
    setObjectName(QStringLiteral("updateDialog"));
    setWindowTitle(QStringLiteral("Software Update"));
    // offer() has already checked that a version was found; the empty fallback only matters to a
    // caller that constructs the dialog directly.
    const QString found = updater.availableVersion().value_or(QString());
    const bool hasPage = updater.releasePage().has_value();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(16);
    auto* icon = new QLabel(this);
    icon->setPixmap(applicationIcon().pixmap(updateDialogIconSide, updateDialogIconSide));
    layout->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    layout->addLayout(column);
    auto* heading = new KitLabel(QStringLiteral("A new version of Vantora is available!"),
                                 TextStyle::headline, Palette::textPrimary(), this);
    auto* body = new KitLabel(message(found, AppServices::version(), hasPage), TextStyle::body,
                              Palette::textSecondary(), this);
    body->setObjectName(QStringLiteral("updateMessage"));
    // Wrapping and width are set before the height is asked for, because a QLabel has a height for
    // a given width only once it wraps.
    for (KitLabel* label : {heading, body}) {
        label->setWordWrap(true);
        label->setFixedWidth(updateDialogTextWidth);
        // A wrapped label inside nested layouts is not given the height its lines need.
        label->setMinimumHeight(label->heightForWidth(updateDialogTextWidth));
        column->addWidget(label);
    }
    column->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    auto* skip = new QPushButton(QStringLiteral("Skip This Version"), this);
    skip->setObjectName(QStringLiteral("skipVersion"));
    auto* later = new QPushButton(QStringLiteral("Remind Me Later"), this);
    later->setObjectName(QStringLiteral("remindLater"));
    buttons->addWidget(skip);
    buttons->addStretch(1);
    buttons->addWidget(later);
    connect(skip, &QPushButton::clicked, this, [this] { answer(AppUpdater::Choice::skip); });
    connect(later, &QPushButton::clicked, this, [this] { answer(AppUpdater::Choice::dismiss); });
    // "Remind Me Later" is the default answer unless there is a page to open, in which case the
    // download button takes its place.
    QPushButton* preferred = later;
    if (hasPage) {
        auto* download = new QPushButton(QStringLiteral("Open Download Page"), this);
        download->setObjectName(QStringLiteral("openDownloadPage"));
        buttons->addWidget(download);
        connect(download, &QPushButton::clicked, this, [this] {
            // The page is read again at the click, not kept from construction. If the updater no
            // longer has one, no link opens, but the answer is still install.
            if (const auto page = m_updater.releasePage()) {
                LinkOpener::open(*page);
            }
            answer(AppUpdater::Choice::install);
        });
        preferred = download;
    }
    // Buttons in a QDialog are auto-default from the start, and the default would move to
    // whichever has the focus. Leaving it on for the preferred button alone stops that. The loop
    // has to follow the creation of the last button, since it finds them as children of the
    // dialog.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(button == preferred);
    }
    preferred->setDefault(true);
    preferred->setFocus();
}

// With found "1.3" and current "1.2" the text reads "Vantora 1.3 is now available—you have 1.2.";
// a release page adds the second sentence.
QString UpdateDialog::message(const QString& found, const QString& current, bool hasPage) {
    QString text = QStringLiteral("Vantora ") + found + QStringLiteral(" is now available\u2014you have ") +
                   current + QLatin1Char('.');
    if (hasPage) {
        text += QStringLiteral(" Its download page says what is new and how to install it.");
    }
    return text;
}

void UpdateDialog::answer(AppUpdater::Choice choice) {
    m_updater.choose(choice);
    // Calls the base class on purpose: this class's reject() calls answer() again, which would
    // send a dismiss after the real choice and never end. All answers therefore finish with the
    // Rejected result, and only the updater knows which one was given.
    QDialog::reject();
}

void UpdateDialog::reject() {
    // Escape and the window's close button put the offer off, as "Remind Me Later" does.
    answer(AppUpdater::Choice::dismiss);
}

void UpdateDialog::offer(AppUpdater& updater, QWidget* window) {
    if (!updater.availableVersion()) {
        return;
    }
    // The open dialog keeps the text, updater and window it was made with; the arguments of this
    // call are not used.
    if (UpdateDialog* open = openOffer()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* dialog = new UpdateDialog(updater, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (window) {
        dialog->setWindowModality(Qt::WindowModal);
    }
    openOffer() = dialog;
    // open() returns at once, so the dialog lives on the heap and is deleted when it closes.
    dialog->open();
}

// The window is a QPointer because it may be closed during the wait. The updater is a plain
// pointer and must live until the check has ended.
QCoro::Task<void> UpdateDialog::checkAndOffer(AppUpdater* updater, QPointer<QWidget> window) {
    auto check = updater->checkForUpdates();
    co_await std::move(check);
    if (updater->availableVersion()) {
        // A found version is offered even when the window has gone, then without a parent; the
        // notice below is dropped in that case.
        offer(*updater, window);
        co_return;
    }
    if (!window) {
        co_return;
    }
    // The error comes from the feed: the sheet shows it as plain text.
    const bool failed = !updater->lastError().isEmpty();
    AlertSheet::notice(failed ? QStringLiteral("Could not check for updates")
                              : QStringLiteral("Vantora ") + AppServices::version() +
                                    QStringLiteral(" is the newest version"),
                       failed ? updater->lastError() : QString(), window)
        ->open();
}

} // namespace vantora
