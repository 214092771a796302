#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QVariantAnimation;

namespace vantora {

// The standard text input: a raised rounded box with an optional symbol, one line or two to
// four growing lines, and an accent border while it has focus, easing between the two borders.
// A field asked for a halo instead
// draws a soft ring 3 points around its box while it has focus, red while it shows an error.
class InputField : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString symbol;
        bool multiline = false;
        bool monospaced = false;
        bool autofocus = false;
        bool halo = false;
        // A box of several lines grows from two lines to four with its text; without, the editor
        // fills whatever height its owner gives the box.
        bool fitsText = true;
        // The size of the typed text, in pixels.
        int textPixelSize = 13;
    };

    InputField(const QString& placeholder, Options options, QWidget* parent = nullptr);

    QString text() const;
    // Shows the caller's text; an equal text leaves the cursor alone.
    void setText(const QString& text);
    // The grey text shown while the field is empty; it names the editor for assistive
    // technology while the field has no label.
    void setPlaceholder(const QString& placeholder);
    QString placeholder() const;
    // The caption the field stands under: the name assistive technology reads for the field
    // and its editor, in place of the placeholder, which is an example rather than a name.
    void setLabel(const QString& label);
    QString label() const { return m_label; }
    bool editorHasFocus() const { return m_focused; }
    QWidget* editor() const;
    // Marks the field as wrong: a field with a halo draws it in the error colour.
    void setShowsError(bool error);
    bool showsError() const { return m_error; }
    // The halo's colour as drawn now; clear while the field has none or has no focus.
    QColor haloColour() const;
    // The border of a field without a halo as drawn now: the separator 1 point wide at rest,
    // the accent 2 points wide with focus, and a blend of the two while the focus changes.
    QColor borderColour() const;
    double borderWidth() const;
    // The focus coming and going: the border's or the halo's change.
    QVariantAnimation* focusAnimation() const { return m_focusChange; }
    QVariantAnimation* haloErrorAnimation() const { return m_haloError; }

signals:
    void edited(const QString& text);
    void submitted();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitLines();
    void nameEditor();

    Options m_options;
    QString m_label;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_lines = nullptr;
    bool m_focused = false;
    bool m_focusedOnce = false;
    bool m_error = false;
    // How far the focus look has come on (0 to 1) and how far the halo has turned to the error
    // colour.
    QVariantAnimation* m_focusChange;
    QVariantAnimation* m_haloError;
};

} // namespace vantora
