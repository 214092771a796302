#pragma once

#include <QAbstractButton>
#include <QPointer>

#include "appstore/AppReview.h"

namespace vantora {

// One review in the browser's grid: stars, date and version, the title on one line and the
// body cut to a few lines. Clicking it opens the whole review beside it.
class ReviewCard : public QAbstractButton {
    Q_OBJECT

public:
    ReviewCard(AppReview review, int lines, QWidget* parent = nullptr);

    const AppReview& review() const { return m_review; }
    // The body as the card shows it: at most `lines` lines of `width`, the review's own line
    // breaks kept, the last line ending in an ellipsis when more was left out.
    static QString clippedBody(const QString& body, const QFont& font, int width, int lines);
    // The popover with the whole review, while it is open.
    QWidget* detail() const { return m_detail; }
    void openDetail();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    AppReview m_review;
    bool m_hovering = false;
    QPointer<QWidget> m_detail;
};

// The whole review: stars and Copy, the title, author, date and version, then the body.
class ReviewDetail : public QWidget {
    Q_OBJECT

public:
    explicit ReviewDetail(const AppReview& review, QWidget* parent = nullptr);
};

} // namespace vantora
