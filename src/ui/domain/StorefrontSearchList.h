#pragma once

#include <QFrame>
#include <QList>

#include "ui/domain/StorefrontSearch.h"

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace vantora {

class InputField;
class StorefrontRow;

// The picker's popover: a search field, the suggested storefronts and every storefront of the
// table filtered by what is typed, and a note on languages. It closes after a choice.
class StorefrontSearchList : public QFrame {
    Q_OBJECT

public:
    StorefrontSearchList(QString selection, QList<SuggestedStorefront> suggested,
                         QWidget* parent = nullptr);

    // Shows the list as a popup under the anchor.
    void popUpBelow(QWidget* anchor);

    QString query() const { return m_query; }
    void setQuery(const QString& query);
    // Return in the search field.
    void submit();
    void choose(const Storefront& store);

    InputField* searchField() const { return m_search; }
    QToolButton* clearButton() const { return m_clear; }
    QList<StorefrontRow*> rows() const;
    QStringList sectionTitles() const;
    bool showsEmptyState() const;

signals:
    void chosen(const QString& code);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void placeClearButton();

    QString m_selection;
    QList<SuggestedStorefront> m_suggested;
    QString m_query;
    InputField* m_search;
    QToolButton* m_clear;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    QWidget* m_empty;
    QLabel* m_emptyText;
};

} // namespace vantora
