// The weighted title length, the title check and the body images a Baijiahao
// article is counted by.
#include "publishing/services/publish_validation.h"
#include "publishing/conversion/publish_validation_services.h"

#include "records/value.h"
#include "support/async.h"
#include "support/document_blocks.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// The weights add up per character: "abc中文" is three halves plus two ones, 3.5, and the two
// book-title marks weigh 2 each, 4.0.
TEST(WeightedTitleLength, WeighsAsciiHalfCjkOneAndTheRestTwo)
{
    struct Case {
        QString text;
        double weight;
    };
    // A surrogate pair is two units but weighs 2 in all, so it is counted as one character. A lone
    // surrogate weighs 2 as well, and an empty text 0.
    const Case cases[] = {
        {QStringLiteral("abc中文"), 3.5},
        {QStringLiteral("《》"), 4.0},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), 2.0}, // an emoji as a surrogate pair
        {QString(QChar(0x2764)), 2.0},                 // an emoji of one unit
        {QString(QChar(0xD83D)), 2.0},                 // a lone surrogate
        {QString(10, QChar(0x4E2D)), 10.0},
        {QString(20, QLatin1Char('a')), 10.0},
        {QString(), 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(weightedTitleLength(c.text), c.weight) << c.text.toStdString();
}

// The character check comes first, so an empty title is reported as invalid characters and not as
// too short.
TEST(CheckTitle, ChecksCharactersFirstThenTheWeightedBounds)
{
    struct Case {
        QString title;
        TitleCheckResult result;
    };
    // Both bounds are inclusive: "abcd" weighs 2.0 and passes where "abc" at 1.5 is too short, and
    // 60 letters weigh 30.0 and pass where 61 at 30.5 are too long. The ASCII exclamation mark is
    // refused although the full-width one is allowed.
    const Case cases[] = {
        {QString(), TitleCheckResult::invalidCharacter},
        {QStringLiteral("abc"), TitleCheckResult::tooShort},
        {QStringLiteral("abcd"), TitleCheckResult::valid},
        {QString(60, QLatin1Char('a')), TitleCheckResult::valid},
        {QString(61, QLatin1Char('a')), TitleCheckResult::tooLong},
        {QStringLiteral("abcd!"), TitleCheckResult::invalidCharacter},
        {QStringLiteral("今天天气真好！"), TitleCheckResult::valid},
        {QStringLiteral("《书名》：“引语”——说明｜你好？"), TitleCheckResult::valid},
        {QStringLiteral("a"), TitleCheckResult::tooShort},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkTitle(c.title), c.result) << c.title.toStdString();
}

TEST(CheckTitle, PrintsWithItsEnumerationName)
{
    EXPECT_EQ(toString(TitleCheckResult::tooShort), QStringLiteral("TitleCheckResult.tooShort"));
}

TEST(ContentImageSources, ListsTheImageAddressesOfTheBaijiahaoBodyInOrder)
{
    using namespace test;
    // The paragraph between the images must add nothing and must not disturb their order.
    const QString content = pageContent({imageBlock("https://img.example/a.png"), textBlock("paragraph", "x"),
                                         imageBlock("https://img.example/b.png")});
    EXPECT_EQ(runTask(contentImageSources(content)),
              (QStringList{QStringLiteral("https://img.example/a.png"), QStringLiteral("https://img.example/b.png")}));
    // A body without images gives an empty list, not an error.
    EXPECT_EQ(runTask(contentImageSources(pageContent({textBlock("paragraph", "x")}))), QStringList());
}

} // namespace
} // namespace mofan
