/*
 * Checks a text field that grows with its content and keeps that content on one paragraph. The
 * first test sets texts of different lengths on one editor and reads the line count and scroll bar
 * policy after each; the second types Return and pastes several lines, then checks the text and
 * the edits reported.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>

#include "ui/publish/GrowingFieldEditor.h"

namespace vantora::test {
namespace {

// Exposes the paste path, which the clipboard reaches only through a real user gesture.
class GrowingEditorProbe : public GrowingFieldEditor {
public:
    using GrowingFieldEditor::insertFromMimeData;
};

// The field grows to three lines, scrolls past them, and gives the scroll bar up again when the
// text shrinks back.
TEST(GrowingFieldEditorTest, GrowsFromOneLineToThreeThenScrolls) {
    struct Case {
        QString text;
        int lines;
        Qt::ScrollBarPolicy scrollBar;
    };
    const QString word = QStringLiteral("harbor,");
    // The order matters, because one editor goes through them all. The 41 words arrive with the
    // scroll bar already allowed and must keep it; the short text at the end must undo both the
    // height and the bar.
    const QList<Case> cases = {
        {QString(), 1, Qt::ScrollBarAlwaysOff},
        {QStringLiteral("Tide charts"), 1, Qt::ScrollBarAlwaysOff},
        {word.repeated(9), 2, Qt::ScrollBarAlwaysOff},
        {word.repeated(40), 3, Qt::ScrollBarAsNeeded},
        {word.repeated(41), 3, Qt::ScrollBarAsNeeded},
        {QStringLiteral("Tide charts"), 1, Qt::ScrollBarAlwaysOff},
    };
    GrowingFieldEditor editor;
    // Wrapping depends on the width, so it is fixed before any lines are counted.
    editor.setFixedWidth(320);
    editor.show();
    for (const Case& c : cases) {
        editor.setText(c.text);
        QApplication::processEvents();
        EXPECT_EQ(editor.shownLines(), c.lines) << c.text.toStdString();
        EXPECT_EQ(editor.verticalScrollBarPolicy(), c.scrollBar) << c.text.toStdString();
    }
}

TEST(GrowingFieldEditorTest, KeepsTheFieldOnOneParagraph) {
    GrowingEditorProbe editor;
    QStringList edits;
    QObject::connect(&editor, &GrowingFieldEditor::edited,
                     [&](const QString& text) { edits.append(text); });
    editor.setText(QStringLiteral("tide"));
    EXPECT_TRUE(edits.isEmpty()) << "the caller's own text is not an edit";
    // Puts the cursor after "tide", where the pasted text has to land.
    editor.moveCursor(QTextCursor::End);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&editor, &enter);
    EXPECT_EQ(editor.text(), "tide");
    QMimeData pasted;
    pasted.setText(QStringLiteral(",moon\r\nsea\nbay"));
    editor.insertFromMimeData(&pasted);
    // Return added nothing, and each line break in the paste became one space, with "\r\n" counted
    // as a single break.
    EXPECT_EQ(editor.text(), "tide,moon sea bay");
    EXPECT_EQ(edits.last(), "tide,moon sea bay");
}

} // namespace
} // namespace vantora::test
