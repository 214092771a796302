#pragma once

#include <QProxyStyle>

namespace vantora {

// The program's own drawing of the few stock controls every window still shows: scroll bars
// are a thin rounded thumb over the page with no arrow buttons, and check boxes a rounded box
// filled with the accent when on. Both take their colours from the kit's palette, so they look
// the same in every window and follow light and dark like the kit's own controls.
class KitStyle : public QProxyStyle {
    Q_OBJECT

public:
    KitStyle();

    // The scroll bar's thickness and the check box's side, in pixels.
    static constexpr int scrollBarExtent = 10;
    static constexpr int checkBoxSide = 16;
    // The room round a check box for its focus ring.
    static constexpr int checkBoxRingRoom = 3;
    // The room above and below a menu's section title.
    static constexpr int menuSectionRoom = 4;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl sub, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    // A check box keeps room round its box for the focus ring, which would be cut off at the
    // edge of the control.
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    // A menu bar's overflow button is the kit's own chevron: the stock one is an image file whose
    // reading loads every image-format plug-in while the first window is made.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override;
    // A scroll area that only holds a page takes no Tab stop of its own: focused, it would show
    // nothing, and Tab already scrolls to the controls inside it. One the program names (a list
    // the keyboard moves through) keeps its stop.
    // The stock push and tool buttons a page shows take Return and Enter as Space, as the kit's
    // own buttons do; a dialog's push buttons keep the dialog's own default-button rule.
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the kit's style on the application.
void applyKitStyle();

} // namespace vantora
