// The engine against diffs made offline by the reference implementation
// (python3-diff-match-patch, see make_diff_vectors.py): plain diffs, line mode
// on long texts, the semantic clean-up and a deadline already past.
#include "platform/diff/diff_engine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace mofan {
namespace {

enum class DiffVectorKind { plain, charMode, lineMode, semantic, expired };

struct DiffVectorPart {
    int op;
    const char16_t* text;
};

struct DiffVectorCase {
    const char* name;
    DiffVectorKind kind;
    const char16_t* left;
    const char16_t* right;
    std::vector<DiffVectorPart> expected;
};

const std::vector<DiffVectorCase>& diffVectorCases()
{
    static const std::vector<DiffVectorCase> cases = {
#include "platform/diff/diff_vectors.inc"
    };
    return cases;
}

QList<DiffPart> expectedDiffParts(const DiffVectorCase& c)
{
    QList<DiffPart> parts;
    for (const DiffVectorPart& part : c.expected)
        parts.push_back({DiffOperation(part.op), QString::fromUtf16(part.text)});
    return parts;
}

QList<DiffPart> engineDiffParts(const DiffEngine& engine, const DiffVectorCase& c)
{
    const QString left = QString::fromUtf16(c.left);
    const QString right = QString::fromUtf16(c.right);
    switch (c.kind) {
    case DiffVectorKind::plain:
    case DiffVectorKind::lineMode:
        return engine.diffMain(left, right, true);
    case DiffVectorKind::charMode:
        return engine.diffMain(left, right, false);
    case DiffVectorKind::semantic: {
        QList<DiffPart> parts = engine.diffMain(left, right, true);
        engine.cleanupSemantic(parts);
        return parts;
    }
    case DiffVectorKind::expired:
        return engine.diffMain(left, right, true, DiffEngine::Deadline {});
    }
    return {};
}

// The parts spell the left text through equal and delete parts, the right
// text through equal and insert parts.
std::pair<QString, QString> spelledDiffTexts(const QList<DiffPart>& parts)
{
    QString left;
    QString right;
    for (const DiffPart& part : parts) {
        if (part.operation != DiffOperation::insert)
            left += part.text;
        if (part.operation != DiffOperation::delete_)
            right += part.text;
    }
    return {left, right};
}

const DiffVectorCase& diffVectorNamed(const char* name)
{
    for (const DiffVectorCase& c : diffVectorCases())
        if (std::string_view(c.name) == name)
            return c;
    throw std::runtime_error(name);
}

TEST(DiffEngine, GivesTheReferenceDiffForEveryVector)
{
    const DiffEngine engine(1.0);
    ASSERT_GT(diffVectorCases().size(), 250u);
    for (const DiffVectorCase& c : diffVectorCases()) {
        SCOPED_TRACE(c.name);
        const QList<DiffPart> parts = engineDiffParts(engine, c);
        EXPECT_EQ(parts, expectedDiffParts(c));
        const auto [left, right] = spelledDiffTexts(parts);
        EXPECT_EQ(left, QString::fromUtf16(c.left));
        EXPECT_EQ(right, QString::fromUtf16(c.right));
    }
}

TEST(DiffEngine, LineModeChangesTheResultOfLongTexts)
{
    // The same pairs with and without the speed-up give different parts, so
    // the vectors above show line mode itself, not only the character diff.
    for (const char* name : {"line mode 0", "line mode 1", "line mode 2"}) {
        const DiffVectorCase& lines = diffVectorNamed(name);
        const DiffVectorCase& chars = diffVectorNamed((std::string("char mode ") + name[10]).c_str());
        EXPECT_NE(expectedDiffParts(lines), expectedDiffParts(chars)) << name;
    }
}

TEST(DiffEngine, PastTheDeadlineTheResultIsADeletionThenAnInsertion)
{
    const DiffEngine engine(1.0);
    const QList<DiffPart> coarse = engine.diffMain(QStringLiteral("abcdefgh"), QStringLiteral("axcyezgh"), true,
                                                   DiffEngine::Deadline {});
    const QList<DiffPart> expected {{DiffOperation::equal, QStringLiteral("a")},
                                    {DiffOperation::delete_, QStringLiteral("bcdef")},
                                    {DiffOperation::insert, QStringLiteral("xcyez")},
                                    {DiffOperation::equal, QStringLiteral("gh")}};
    EXPECT_EQ(coarse, expected);
    // With time left the same pair is refined.
    EXPECT_GT(engine.diffMain(QStringLiteral("abcdefgh"), QStringLiteral("axcyezgh")).size(), expected.size());
}

TEST(DiffEngine, PeriodicTextsStayWithinTheDeadline)
{
    // A long seed found at every period of the other text: the half-match
    // search stops at the deadline, and the result still spells both texts.
    const DiffEngine engine(0.05);
    const QString period = QStringLiteral("ab\n");
    const QString left = u"X"_qs + period.repeated(60000) + u"Z"_qs;
    const QString right = u"Y"_qs + period.repeated(60000) + u"W"_qs + period.repeated(3);
    QList<DiffPart> parts = engine.diffMain(left, right);
    engine.cleanupSemantic(parts);
    const auto [spelledLeft, spelledRight] = spelledDiffTexts(parts);
    EXPECT_EQ(spelledLeft, left);
    EXPECT_EQ(spelledRight, right);
}

TEST(DiffEngine, SharedEngineHasATimeOutOfOneSecond)
{
    EXPECT_EQ(DiffEngine::shared().timeoutSeconds(), 1.0);
    EXPECT_EQ(&DiffEngine::shared(), &DiffEngine::shared());
}

TEST(DiffEngine, PartsPrintAsRecords)
{
    std::ostringstream out;
    out << DiffPart {DiffOperation::delete_, QStringLiteral("ab")};
    EXPECT_EQ(out.str(), "DiffPart(operation: DiffOperation.delete, text: ab)");
}

} // namespace
} // namespace mofan
