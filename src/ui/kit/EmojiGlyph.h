#pragma once

#include <QString>
#include <QWidget>

namespace vantora {

// A short run of colour emoji, such as a flag, shown beside a line of text in the widget's
// font. The system draws a colour emoji from an image it decodes every time the text around it
// is measured or drawn, so each run is measured and drawn once for its font, colour and screen,
// and that image is shared by every glyph that shows it. Hidden from assistive technology: the
// text beside it, or the owner's name for the whole, says what it means.
class EmojiGlyph : public QWidget {
    Q_OBJECT

public:
    explicit EmojiGlyph(QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_text;
};

} // namespace vantora
