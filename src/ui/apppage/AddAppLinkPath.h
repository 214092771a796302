#pragma once

#include <QWidget>

namespace vantora {

class AddAppRequest;
class FieldLabel;
class GlassSegmented;
class InputField;
class KitLabel;
class PillButton;
class StorefrontPicker;

// The link side of the Add App sheet: the link or id with its storefront and "Look up", then
// the found app's facts, whose app it is, and either the two texts the classifier judges
// against or what watching a competitor means.
class AddAppLinkPath : public QWidget {
    Q_OBJECT

public:
    AddAppLinkPath(AddAppRequest& request, QWidget* parent = nullptr);

    InputField* linkField() const { return m_linkField; }
    StorefrontPicker* storefrontPicker() const { return m_picker; }
    PillButton* lookUpButton() const { return m_lookUp; }
    QWidget* spinner() const { return m_spinner; }
    QWidget* errorLine() const { return m_errorHost; }
    QWidget* found() const { return m_found; }
    QWidget* form() const { return m_form; }
    QWidget* watchNotice() const { return m_notice; }
    QString watchNoticeText() const;
    InputField* oneLinerField() const { return m_oneLiner; }
    InputField* subtitleField() const { return m_subtitle; }
    GlassSegmented* purposeControl() const { return m_purpose; }
    QString linkLabelTrailing() const;

    // What the watch notice says for the storefront and whether the app is watched there.
    static QString watchNoticeFor(const QString& storefront, bool alreadyWatched);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildFacts();

    AddAppRequest& m_request;
    QString m_trailing;
    InputField* m_linkField;
    StorefrontPicker* m_picker;
    PillButton* m_lookUp;
    QWidget* m_spinner;
    QWidget* m_errorHost;
    QWidget* m_found;
    QWidget* m_factsHost;
    GlassSegmented* m_purpose;
    QWidget* m_form;
    InputField* m_oneLiner;
    InputField* m_subtitle;
    QWidget* m_notice;
    KitLabel* m_noticeText;
    QWidget* m_addErrorHost;
    QString m_shownError;
    QString m_shownAddError;
    qint64 m_shownTrackId = -1;
    bool m_focusedForm = false;
};

} // namespace vantora
