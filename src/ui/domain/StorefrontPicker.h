#pragma once

#include <functional>

#include <QAbstractButton>
#include <QList>
#include <QPointer>

#include "ui/domain/StorefrontSearch.h"
#include "ui/domain/StorefrontSearchList.h"

namespace vantora {


// The storefront button: the flag, the country name unless compact, and a chevron; a click
// opens the searchable list below it. It shows the caller's code and tells the caller what the
// user chose; the caller stores the choice and hands it back with setSelection().
class StorefrontPicker : public QAbstractButton {
    Q_OBJECT

public:
    using Suggestions = std::function<QList<SuggestedStorefront>()>;

    StorefrontPicker(const QString& selection, bool compact, QWidget* parent = nullptr);

    QString selection() const { return m_selection; }
    void setSelection(const QString& code);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    // Asked each time the list opens, so the suggestions are current.
    void setSuggestions(Suggestions suggestions) { m_suggestions = std::move(suggestions); }
    bool isOpen() const { return !m_list.isNull(); }
    StorefrontSearchList* list() const { return m_list; }
    void toggle();

    static QString accessibleNameFor(const QString& code);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void chosen(const QString& code);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString labelText() const;

    QString m_selection;
    bool m_compact;
    bool m_hovering = false;
    Suggestions m_suggestions;
    QPointer<StorefrontSearchList> m_list;
};

} // namespace vantora
