#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include "platform/CancellationToken.h"
#include "ui/plan/PackedWord.h"
#include "ui/plan/WordHighlight.h"
#include "ui/plan/WordTransition.h"

class QVariantAnimation;

namespace vantora {

// A packed keyword field as it will be pasted, word by word in monospaced type, above a meter
// of the characters each word uses; inside a well that turns red and shakes once when the field
// goes over its limit. Words that appear briefly light up. Words slide to their new places, and
// those that come or go fade, growing or shrinking unless motion is reduced.
class KeywordFieldView : public QWidget {
    Q_OBJECT

public:
    KeywordFieldView(int limit, QString emptyText, QWidget* parent = nullptr);
    ~KeywordFieldView() override;

    void setWords(const QList<PackedWord>& words);
    const QList<PackedWord>& words() const { return m_words; }
    void setReduceMotion(bool reduced) { m_reduceMotion = reduced; }
    // Words lit because they were just added.
    const QSet<QString>& recent() const { return m_recent; }
    bool shaking() const;

    // The running motions: of the words and meter after a change of words, of the highlight,
    // and of the shake.
    QVariantAnimation* wordsMotion() const { return m_wordsMotion; }
    QVariantAnimation* highlightMotion() const { return m_highlightMotion; }
    QVariantAnimation* shakeMotion() const { return m_shaker; }
    // What is drawn now: the words of the text and the shares of the meter, and how far a word
    // is lit.
    QList<WordFrame> wordFrames() const;
    QList<WordFrame> meterFrames() const;
    double highlightLevel(const QString& word) const;

    // The text "Copy Keyword Field" puts on the pasteboard.
    QString fieldText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    static constexpr double flashSeconds = 1.2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placed {
        QRectF box;
        int word = 0;
    };
    QList<Placed> layoutWords(double width, double* height) const;
    QFont wordFont() const;
    // Where the words and the meter's shares rest, coloured by origin and fullness alone.
    QList<WordFrame> restingWordFrames() const;
    QList<WordFrame> restingMeterFrames() const;
    double wordsProgress() const;
    double highlightProgress() const;
    double overLevel() const;
    void setRecent(const QSet<QString>& recent);
    // Lays the two parts a reader hears, the words and the meter, over where they are drawn.
    void placeSpokenParts();
    static QCoro::Task<void> dropRecentLater(QPointer<KeywordFieldView> view, QSet<QString> added,
                                             CancellationToken token);

    int m_limit;
    QString m_emptyText;
    QList<PackedWord> m_words;
    QSet<QString> m_recent;
    bool m_reduceMotion = false;
    bool m_shown = false;
    double m_shake = 1;
    QVariantAnimation* m_shaker;
    QVariantAnimation* m_wordsMotion;
    QVariantAnimation* m_highlightMotion;
    WordTransition m_textTransition;
    WordTransition m_meterTransition;
    WordHighlight m_highlight;
    // How red the well was when the words last changed, and how red it is going to be.
    double m_overFrom = 0;
    double m_overTo = 0;
    CancellationToken m_token;
    // Drawn by the field itself; these only speak for the text and for the meter.
    QWidget* m_spokenText;
    QWidget* m_spokenMeter;
};

} // namespace vantora
