#include <gtest/gtest.h>

#include "plan/Packer.h"
#include "plan/PlanWords.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

// The memo answers exactly what Packer's word functions answer, however often it is asked and
// in whatever order the texts come.
TEST(PlanWordsTest, AnswersAsPackerDoes) {
    const char* texts[] = {
        "Photo Boxes box",   "boxes photo",   "the best app", "CAFE\xCC\x81 caf\xC3\xA9s",
        "stories story",     "glass glasses", "फोटो फोटो",    "புகைப்படம் 2024 mp3",
        "Photo Boxes box",   "",              "a\xCC\x80 de", "glasses",
    };
    PlanWords memo;
    QHash<QString, int> formOfSingular;
    QHash<int, QString> singularOfForm;
    for (const char* text : texts) {
        const QStringList tokens = Packer::tokenize(q(text));
        const QList<PlanWord> words = memo.of(q(text));
        ASSERT_EQ(words.size(), tokens.size()) << text;
        for (qsizetype index = 0; index < words.size(); ++index) {
            const PlanWord& word = words[index];
            EXPECT_EQ(word.text, tokens[index]) << text;
            EXPECT_EQ(word.isStop, Packer::isStopWord(tokens[index])) << text;
            // One number per singular form, and one singular form per number.
            const QString singular = Packer::singular(tokens[index]);
            EXPECT_EQ(formOfSingular.value(singular, word.form), word.form) << text;
            EXPECT_EQ(singularOfForm.value(word.form, singular), singular) << text;
            formOfSingular.insert(singular, word.form);
            singularOfForm.insert(word.form, singular);
            EXPECT_EQ(memo.formOf(singular), word.form) << text;
        }
    }
    EXPECT_EQ(memo.forms(q("boxes Box")), QSet<int>{memo.formOf(q("box"))});
}

} // namespace
} // namespace vantora
