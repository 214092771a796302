/*
 * Lays out the fixed-width Add App sheet and keeps no state of its own beyond the progress text:
 * what the user picked and typed sits in the request. The path control and the two path widgets
 * write to that request, its changed signal leads to refresh(), and refresh() reads everything
 * back into the widgets. The main button and the Return key both go through pressMain(), which
 * starts one of three operations. Success comes back as the request's finished signal and accepts
 * the dialog, and closing in whatever way releases the request.
 */
#include "ui/apppage/AddAppSheet.h"

#include <QShowEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "platform/persistence/ModelContainer.h"
#include "reports/ASCSession.h"
#include "ui/apppage/AddAppConnectPath.h"
#include "ui/apppage/AddAppLinkPath.h"
#include "ui/apppage/AddAppRequest.h"
#include "ui/apppage/ProgressNote.h"
#include "ui/kit/FirstField.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/GlassSegmented.h"
#include "ui/kit/InputField.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SheetFooter.h"

namespace vantora {

// The request is a child of the window model, not of the sheet, so WA_DeleteOnClose takes the
// widgets and leaves the request alive. The initial values are applied before any widget exists or
// changed is connected, so the refresh() at the end is what first puts them on screen; it must
// stay after the creation of every widget it reads.
AddAppSheet::AddAppSheet(AppServices& services, WindowModel& window, Initial initial,
                         QWidget* parent)
    : QDialog(parent)
    , m_request(new AddAppRequest(services.analysis(), services.asc(),
                                  services.store().mainContext(), window, &window)) {
    setWindowTitle(QStringLiteral("Add an app"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(560);
    m_request->applyInitialValues(initial.link, initial.source, initial.watch);

    auto* sheet = new QVBoxLayout(this);
    sheet->setContentsMargins(0, 0, 0, 0);
    sheet->setSpacing(0);
    // The dialog takes its layout's size hint as a fixed size, so it grows and shrinks when one
    // path replaces the other. The width stays at 560 because the content widget is fixed to it.
    sheet->setSizeConstraint(QLayout::SetFixedSize);
    auto* content = new QWidget(this);
    content->setFixedWidth(560);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    auto* title = new KitLabel(QStringLiteral("Add an app"), TextStyle::headline,
                               Palette::textPrimary(), content);
    title->setPixelFont(17, QFont::Bold);
    title->setAccessibleName(title->text());
    column->addWidget(title);
    m_pathControl = new GlassSegmented(
        {{QVariant::fromValue(static_cast<int>(AddAppSource::Connect)),
          addAppSourceLabel(AddAppSource::Connect), std::nullopt, {}, {}},
         {QVariant::fromValue(static_cast<int>(AddAppSource::Link)),
          addAppSourceLabel(AddAppSource::Link), std::nullopt, {}, {}}},
        true, content);
    m_pathControl->setObjectName(QStringLiteral("pathControl"));
    m_pathControl->setMotionPreference(&services.motion());
    // The handler reads m_linkPath, which is created further down, so no pick may reach it before
    // the constructor has got there.
    connect(m_pathControl, &GlassSegmented::picked, this, [this](const QVariant& value) {
        const auto source = static_cast<AddAppSource>(value.toInt());
        m_request->setSource(source);
        // The link is what the user types next; left on the switch, their keys would be lost.
        if (source == AddAppSource::Link) {
            m_linkPath->linkField()->setFocus(Qt::OtherFocusReason);
        }
    });
    column->addWidget(m_pathControl);
    m_connectPath = new AddAppConnectPath(*m_request, services.asc(), services.analysis().appInfo(),
                                          services.artwork(), content);
    m_connectPath->setObjectName(QStringLiteral("connectPath"));
    // The sheet stays open for the list that follows a connect, but no longer blocks the
    // window: the settings window it sends the user to belongs to the same window.
    connect(m_connectPath, &AddAppConnectPath::openSettingsRequested, this, [this] {
        // Qt applies a new modality to a visible window only after it is hidden and shown again.
        // On a second press the sheet is already non-modal, so only the signal goes out.
        if (windowModality() != Qt::NonModal) {
            // Shown again, the sheet would be placed afresh over its window; it stays where
            // the user sees it.
            const QPoint at = pos();
            hide();
            setWindowModality(Qt::NonModal);
            move(at);
            show();
        }
        emit openSettingsRequested();
    });
    column->addWidget(m_connectPath);
    m_linkPath = new AddAppLinkPath(*m_request, content);
    m_linkPath->setObjectName(QStringLiteral("linkPath"));
    column->addWidget(m_linkPath);
    sheet->addWidget(content);

    m_progressHost = new QWidget(this);
    auto* progressLayout = new QHBoxLayout(m_progressHost);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QWidget(this);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(8);
    m_cancel = new PillButton(QStringLiteral("Cancel"), PillButton::Kind::secondary, buttons);
    m_main = new PillButton(QStringLiteral("Add"), PillButton::Kind::prominent, buttons);
    m_main->setObjectName(QStringLiteral("mainButton"));
    buttonRow->addWidget(m_cancel);
    buttonRow->addWidget(m_main);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_main, &QAbstractButton::clicked, this, &AddAppSheet::pressMain);
    sheet->addWidget(new SheetFooter(m_progressHost, buttons, this));

    connect(m_request, &AddAppRequest::finished, this, &QDialog::accept);
    connect(m_request, &Observable::changed, this, &AddAppSheet::refresh);
    connect(&services.asc(), &Observable::changed, this, &AddAppSheet::refresh);
    // However the sheet closes, the window's request is spent; the request itself lives on
    // until an import or a watch that is under way has finished.
    QPointer<WindowModel> model(&window);
    // QDialog emits finished for accept and reject alike, so one handler serves success, Cancel
    // and Escape.
    connect(this, &QDialog::finished, this, [this, model] {
        if (!model.isNull()) {
            model->addAppSheetClosed();
        }
        if (!m_request.isNull()) {
            m_request->release();
        }
    });
    refresh();
}

// Covers a sheet destroyed without having been closed. After a normal close this can be a second
// release() of a request whose operation is still running.
AddAppSheet::~AddAppSheet() {
    if (!m_request.isNull()) {
        m_request->release();
    }
}

// The purpose counts only on the link path: with Connect as the source the title is "Add" even if
// Watch was picked before the switch.
QString AddAppSheet::mainTitle() const {
    if (m_request->source() == AddAppSource::Connect ||
        m_request->purpose() == AddAppPurpose::Mine) {
        return QStringLiteral("Add");
    }
    return m_request->alreadyWatched() ? QStringLiteral("Open in Watch")
                                       : QStringLiteral("Watch");
}

QString AddAppSheet::progressText() const {
    return m_progress;
}

void AddAppSheet::refresh() {
    const AddAppRequest& request = *m_request;
    const bool connectSource = request.source() == AddAppSource::Connect;
    const auto source = QVariant::fromValue(static_cast<int>(request.source()));
    // Brings in a source that was not picked on the control, such as the one the sheet was opened
    // with.
    if (m_pathControl->selection() != source) {
        m_pathControl->setSelection(source, isVisible());
    }
    m_connectPath->setVisible(connectSource);
    m_linkPath->setVisible(!connectSource);

    // Each note belongs to its own path, so switching paths during an operation takes the note
    // away while the operation goes on.
    QString progress;
    if (connectSource && request.importing()) {
        progress = QStringLiteral("Reading the listing…");
    } else if (!connectSource && request.adding()) {
        progress = QStringLiteral("Reading its App Store page and charts…");
    }
    // This method runs on each change of the request and of the App Store Connect session;
    // rebuilding the note only when its text differs keeps the same widget through the changes in
    // between.
    if (progress != m_progress) {
        m_progress = progress;
        auto* layout = m_progressHost->layout();
        clearLayout(layout);
        if (!progress.isEmpty()) {
            layout->addWidget(progressNote(progress, m_progressHost));
        }
    }

    const QString title = mainTitle();
    if (m_main->text() != title) {
        m_main->setText(title);
        m_main->setAccessibleName(title);
        // "Open in Watch" is much wider than "Add", so the row has to be laid out again.
        m_main->updateGeometry();
    }
    // These three cases mirror the branches of pressMain(): a new path or purpose needs its rule
    // here and its action there.
    bool enabled = false;
    if (connectSource) {
        enabled = request.canImport();
    } else if (request.purpose() == AddAppPurpose::Watch) {
        enabled = request.canWatch();
    } else {
        enabled = request.canAdd();
    }
    m_main->setEnabled(enabled);
}

// Return arrives here without a click, so the button's enabled state is checked by hand. That
// state is the one gate for all three operations.
void AddAppSheet::pressMain() {
    if (!m_main->isEnabled()) {
        return;
    }
    if (m_request->source() == AddAppSource::Connect) {
        m_request->importFromConnect();
    } else if (m_request->purpose() == AddAppPurpose::Watch) {
        m_request->watch();
    } else {
        m_request->add();
    }
}

// Return is consumed here instead of reaching QDialog's handling of default buttons. Other keys
// are passed on, which keeps Escape closing the sheet.
void AddAppSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pressMain();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AddAppSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::surface().resolve(palette()));
}

void AddAppSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Typing starts in the sheet's first field, not on a control above it.
    if (!event->spontaneous()) {
        focusFirstField(this);
    }
}

} // namespace vantora
