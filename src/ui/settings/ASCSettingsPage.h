#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/kit/AlertSheet.h"

class QAbstractButton;
class QGridLayout;
class QVBoxLayout;

namespace vantora {

class ASCReportSection;
class ASCSession;
class AppInfoStore;
class ArtworkSource;
class InfoButton;
class KeyEntryForm;
class KitLabel;
class MiniSpinner;
class PillButton;
class TintedIconLabel;

// The App Store Connect tab: while no key is stored, the form that connects one; otherwise the
// key, the apps it reaches, what it may do and how the performance reports are set up, with
// Check again and Disconnect.
class ASCSettingsPage : public QWidget {
    Q_OBJECT

public:
    ASCSettingsPage(ASCSession& asc, AppInfoStore& infos, ArtworkSource& artwork,
                    QWidget* parent = nullptr);

    // The shown texts of the key rows, the apps row, the capability lines and the check row,
    // one a line; what a reader of the page learns.
    QString summary() const;

private:
    void refresh();
    void refreshApps();
    void refreshCapabilities();
    void confirmDisconnect();

    ASCSession& m_asc;
    KeyEntryForm* m_form;
    QWidget* m_instructions;
    QWidget* m_connected;
    TintedIconLabel* m_acceptedHeader;
    QWidget* m_rejectedHeader;
    PillButton* m_useAnother;
    KitLabel* m_keyValue;
    KitLabel* m_issuerLabel;
    KitLabel* m_issuerValue;
    MiniSpinner* m_appsSpinner;
    KitLabel* m_appsText;
    QWidget* m_appsInfoSlot;
    InfoButton* m_appsInfo = nullptr;
    QWidget* m_capabilitySection;
    QVBoxLayout* m_capabilityRows;
    QString m_capabilityShown;
    PillButton* m_check;
    MiniSpinner* m_checkSpinner;
    KitLabel* m_checkError;
    QAbstractButton* m_disconnect;
    ASCReportSection* m_reports;
    QPointer<AlertSheet> m_confirm;
};

} // namespace vantora
