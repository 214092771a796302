#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace vantora {
namespace {

struct PlatformWordsLiteral {
    QString file;
    int line;
    QString text;
};

// Skips a comment or a character literal at `at`, if one starts there; returns where scanning
// goes on, or `at` itself when nothing was skipped.
qsizetype platformWordsSkip(const QString& source, qsizetype at) {
    if (source.mid(at, 2) == QLatin1String("//")) {
        const qsizetype end = source.indexOf(QLatin1Char('\n'), at);
        return end < 0 ? source.size() : end;
    }
    if (source.mid(at, 2) == QLatin1String("/*")) {
        const qsizetype end = source.indexOf(QLatin1String("*/"), at + 2);
        return end < 0 ? source.size() : end + 2;
    }
    if (source[at] == QLatin1Char('\'')) {
        // A digit separator (1'000) is no character literal.
        if (at > 0 && source[at - 1].isLetterOrNumber()) {
            return at + 1;
        }
        qsizetype index = at + 1;
        while (index < source.size() && source[index] != QLatin1Char('\'')) {
            index += source[index] == QLatin1Char('\\') ? 2 : 1;
        }
        return index + 1;
    }
    return at;
}

// Reads the string literal that opens at `at` (its quote, after any prefix), raw strings
// included, and returns its text; `at` moves past its closing quote.
QString platformWordsReadLiteral(const QString& source, qsizetype& at, bool raw) {
    QString text;
    if (raw) {
        const qsizetype open = source.indexOf(QLatin1Char('('), at);
        const QString closing =
            QLatin1Char(')') + source.mid(at + 1, open - at - 1) + QLatin1Char('"');
        const qsizetype end = source.indexOf(closing, open);
        text = source.mid(open + 1, end - open - 1);
        at = end + closing.size();
        return text;
    }
    qsizetype index = at + 1;
    while (index < source.size() && source[index] != QLatin1Char('"')) {
        if (source[index] == QLatin1Char('\\') && index + 1 < source.size()) {
            text += source.mid(index, 2);
            index += 2;
            continue;
        }
        text += source[index];
        ++index;
    }
    at = index + 1;
    return text;
}

// Every string literal of a source file, adjacent pieces joined as the compiler joins them,
// so a sentence split over lines is checked whole. Include lines name files, not texts.
QList<PlatformWordsLiteral> platformWordsLiterals(const QString& file, const QString& source) {
    QList<PlatformWordsLiteral> literals;
    qsizetype at = 0;
    qsizetype lastEnd = -1;
    while (at < source.size()) {
        const qsizetype skipped = platformWordsSkip(source, at);
        if (skipped != at) {
            at = skipped;
            continue;
        }
        if (source[at] == QLatin1Char('#')) {
            const qsizetype lineEnd = source.indexOf(QLatin1Char('\n'), at);
            const QString directive = source.mid(at, lineEnd - at);
            if (directive.startsWith(QLatin1String("#include"))) {
                at = lineEnd < 0 ? source.size() : lineEnd;
                continue;
            }
        }
        if (source[at] != QLatin1Char('"')) {
            ++at;
            continue;
        }
        const bool raw = at > 0 && source[at - 1] == QLatin1Char('R');
        const qsizetype start = at;
        const QString text = platformWordsReadLiteral(source, at, raw);
        const QString between = lastEnd < 0 ? QString() : source.mid(lastEnd, start - lastEnd);
        static const QRegularExpression joins(QStringLiteral("^\\s*(u8|u|U|L)?R?$"),
                                              QRegularExpression::UseUnicodePropertiesOption);
        if (!literals.isEmpty() && joins.match(between).hasMatch()) {
            literals.last().text += text;
        } else {
            const int line = int(source.left(start).count(QLatin1Char('\n'))) + 1;
            literals.append({file, line, text});
        }
        lastEnd = at;
    }
    return literals;
}

// Every text the program can show or send a person, as written in its sources.
QList<PlatformWordsLiteral> platformWordsAllLiterals() {
    QList<PlatformWordsLiteral> literals;
    const QString root = QStringLiteral(VANTORA_SOURCE_ROOT "/src");
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << path.toStdString();
            continue;
        }
        literals += platformWordsLiterals(path.mid(root.size() + 1),
                                          QString::fromUtf8(file.readAll()));
    }
    return literals;
}

TEST(PlatformWords, TheScannerFindsJoinedLiteralsAndSkipsCommentsAndIncludes) {
    const QString source = QStringLiteral(
        "#include \"platform/Keychain.h\"\n"
        "// stays on this Mac\n"
        "/* in the Finder */ Keychain keychain;\n"
        "char c = '\"'; int n = 1'000;\n"
        "auto a = QStringLiteral(\"Your key stays on this \"\n"
        "                        \"Mac.\");\n"
        "auto b = u\"\\\"quoted\\\" ⌘\";\n"
        "auto r = R\"x(raw \"text\")x\";\n");
    const QList<PlatformWordsLiteral> literals =
        platformWordsLiterals(QStringLiteral("a.cpp"), source);
    QStringList texts;
    for (const PlatformWordsLiteral& literal : literals) {
        texts.append(literal.text);
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Your key stays on this Mac."),
                                  QStringLiteral("\\\"quoted\\\" ⌘"),
                                  QStringLiteral("raw \"text\"")}));
    ASSERT_EQ(literals.size(), 3);
    EXPECT_EQ(literals[0].line, 5);
}

// On this platform secrets live in the system keyring, files show in the file manager and the
// shortcuts use Ctrl and Alt: a text naming another platform's services tells the user
// something false.
TEST(PlatformWords, NoTextNamesAnotherPlatformsServicesOrKeys) {
    static const QRegularExpression wrong(
        QStringLiteral("\\b(Mac|Macs|Keychain|Finder)\\b|⌘|⌥|⌃|⇧"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QList<PlatformWordsLiteral> literals = platformWordsAllLiterals();
    ASSERT_GT(literals.size(), 1000) << "the sources were not found";
    for (const PlatformWordsLiteral& literal : literals) {
        const auto match = wrong.match(literal.text);
        EXPECT_FALSE(match.hasMatch())
            << literal.file.toStdString() << ":" << literal.line << " says \""
            << match.captured().toStdString() << "\" in: " << literal.text.toStdString();
    }
}

} // namespace
} // namespace vantora
