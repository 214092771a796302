#pragma once

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include <QCache>
#include <QFont>
#include <QMargins>
#include <QSize>
#include <QString>

class QLabel;

namespace vantora {

// The heights texts take where they are laid out, measured once and shared by every label and
// painted text that lays out the same text the same way. Every relayout of a sheet asks each
// wrapped label again, a grid of cards shows the same lines over and over and a grid of tiles
// repeats its reasons: shaping the text each time made a keystroke cost a multiple of a frame.
// Used on the window's thread only.
class LabelHeights {
public:
    // What measures a height: a label, within its margins and at least its least size, or the
    // text's lines alone.
    enum class Measure { label, text };

    // Everything but the text and the width that a height depends on.
    struct Look {
        Measure measure = Measure::label;
        QFont font;
        // The alignment and text flags it is laid out with, wrapping among them.
        int flags = 0;
        // For a label: its text format, how its text may be selected (a label with either laid
        // out as a document), whether a buddy's mnemonic is hidden, and the space round the text.
        int format = 0;
        int interaction = 0;
        bool buddy = false;
        QMargins around;
        int margin = 0;
        int indent = 0;
        int frame = 0;
        QSize minimum;
        int maximumWidth = 0;

        bool operator==(const Look&) const = default;
        // A label's look as it is now.
        static Look of(const QLabel& label);
    };

    // The heights of one text in one look at the widths lately asked, the latest first: a layout
    // pass asks at the width a label has and at widths of its hint, which may be new on every
    // pass, and those must not push the first out.
    class Widths {
    public:
        // The height at the width, measured by `measure(width)` when it is not known.
        template <typename Measurer>
        int at(int width, Measurer&& measure) {
            if (const std::optional<int> known = find(width)) {
                return *known;
            }
            const int height = measure(width);
            add(width, height);
            return height;
        }

    private:
        std::optional<int> find(int width);
        void add(int width, int height);

        std::array<std::pair<int, int>, 8> m_heights{};
        int m_count = 0;
    };

    // The texts measured in one look, the least lately asked going first.
    class Texts {
    public:
        Texts();
        // The heights of the text, made empty when it was not asked before. The reference lasts
        // until the next text is asked; a copy of the pointer lasts as long as it is kept.
        const std::shared_ptr<Widths>& of(const QString& text);

    private:
        QCache<QString, std::shared_ptr<Widths>> m_texts;
    };

    // The texts measured in the look, shared by everything that asks.
    static std::shared_ptr<Texts> of(const Look& look);
    // The heights of the text in the look: what a label keeps while neither changes.
    static std::shared_ptr<Widths> of(const Look& look, const QString& text);
};

size_t qHash(const LabelHeights::Look& look, size_t seed = 0);

} // namespace vantora
