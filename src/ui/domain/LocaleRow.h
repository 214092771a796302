#pragma once

#include <optional>

#include <QWidget>

#include "ui/domain/LocalePickerRules.h"

class QCheckBox;

namespace vantora {

class PillButton;

// One locale of the locale picker: a ready locale with its checkbox and chips, a locale
// without a Plan with its analysis control, or one no storefront serves, dimmed.
class LocaleRow : public QWidget {
    Q_OBJECT

public:
    enum class Kind { ready, fetchable, unavailable };

    LocaleRow(const PublishLocaleRow& row, Kind kind, QWidget* parent = nullptr);

    // A ready row: ticked, locked and whether the picker takes changes.
    void setTick(bool ticked, bool locked, bool disabled);
    // A fetchable row: its analysis state, absent when the picker has no analysis hooks.
    void setFetch(std::optional<LocaleFetchState> state, bool disabled);

    const QString& code() const { return m_row.code; }
    QCheckBox* checkBox() const { return m_check; }
    PillButton* fetchButton() const { return m_fetch; }
    QString trailingText() const;

    static QString planLabel(const QDateTime& date);
    static QString fetchTitle(const PublishLocaleRow& row);

signals:
    void toggle(const QString& code);
    void requestFetch(const QString& code);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    PublishLocaleRow m_row;
    Kind m_kind;
    bool m_takesClicks = false;
    QCheckBox* m_check = nullptr;
    QWidget* m_trailing = nullptr;
    PillButton* m_fetch = nullptr;
    QString m_trailingText;
    std::optional<LocaleFetchState> m_shownState;
    bool m_stateShown = false;
};

} // namespace vantora
