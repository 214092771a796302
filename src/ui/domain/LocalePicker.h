#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QWidget>

#include "ui/domain/LocalePickerRules.h"

class QAbstractButton;

namespace vantora {

class KitLabel;
class LocaleRow;
class SearchField;

// The locales to write a Plan to: the ready ones to tick (the one on screen always chosen),
// those that need a keyword analysis first, and those no storefront serves. The caller owns
// the selection: the picker shows setSelection()'s set and asks for changes by signal.
class LocalePicker : public QWidget {
    Q_OBJECT

public:
    LocalePicker(QList<PublishLocaleRow> ready, QList<PublishLocaleRow> fetchable,
                 QList<PublishLocaleRow> unavailable, std::optional<LocaleFetch> fetch,
                 QWidget* parent = nullptr);

    const QSet<QString>& selection() const { return m_selection; }
    void setSelection(const QSet<QString>& selection);
    void setDisabled(bool disabled);
    // The analysis states changed: the rows and Find All are drawn again.
    void refreshFetchStates();

    void setSearch(const QString& search);
    void setShowUnavailable(bool show);
    void selectAll();
    void clear();
    void findAll();

    SearchField* searchField() const { return m_search; }
    QList<LocaleRow*> rows() const;
    QString readyCountText() const;
    QString fetchableCountText() const;
    QAbstractButton* selectAllButton() const { return m_selectAll; }
    QAbstractButton* clearButton() const { return m_clear; }
    QAbstractButton* findAllButton() const { return m_findAll; }
    bool showsFetchable() const;
    bool unavailableOpen() const;

signals:
    void selectionChanged(const QSet<QString>& selection);
    // The locales to analyse, one at a time, in this order.
    void analysesRequested(const QStringList& codes);

private:
    void rebuild();
    void apply();
    void change(const QSet<QString>& selection);
    QWidget* section(const QString& title, QWidget* count, QList<QWidget*> buttons,
                     const QList<LocaleRow*>& rows);

    QList<PublishLocaleRow> m_ready;
    QList<PublishLocaleRow> m_fetchable;
    QList<PublishLocaleRow> m_unavailable;
    std::optional<LocaleFetch> m_fetch;
    QSet<QString> m_selection;
    bool m_disabled = false;
    QString m_searchText;
    bool m_showUnavailable = false;

    SearchField* m_search = nullptr;
    QWidget* m_body;
    QList<LocaleRow*> m_rows;
    KitLabel* m_readyCount = nullptr;
    KitLabel* m_fetchableCount = nullptr;
    QAbstractButton* m_selectAll = nullptr;
    QAbstractButton* m_clear = nullptr;
    QAbstractButton* m_findAll = nullptr;
    QAbstractButton* m_unavailableToggle = nullptr;
    QWidget* m_fetchableSection = nullptr;
    QWidget* m_unavailableWell = nullptr;
};

} // namespace vantora
