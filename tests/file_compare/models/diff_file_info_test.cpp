// The file record of file compare: its narrow printed form, value equality over
// all four fields, and the name test that tells files apart.
#include "file_compare/models/diff_file_info.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Language and time are fixed, the time being midnight UTC at the start of 2024. Two calls with
// the same arguments therefore give equal records.
DiffFileInfo diffInfoSample(const QString& name, const QString& content)
{
    return DiffFileInfo {name, content, QStringLiteral("markdown"),
                         QDateTime::fromMSecsSinceEpoch(1704067200000, Qt::UTC)};
}

TEST(DiffFileInfoTest, PrintsNameAndLanguageButNeverTheContent)
{
    const DiffFileInfo file = diffInfoSample(QStringLiteral("草稿 1"), QStringLiteral("x"));
    EXPECT_EQ(toString(file), QStringLiteral("DiffFileInfo(name: 草稿 1, language: markdown)"));
    // A reference prints like the record it points to, not as an address.
    EXPECT_EQ(toString(makeRef<DiffFileInfo>(file)), toString(file));
}

TEST(DiffFileInfoTest, EqualityAndHashCoverEveryField)
{
    const DiffFileInfo base = diffInfoSample(QStringLiteral("a.md"), QStringLiteral("one"));
    // Each copy differs from the base in a single field, so a comparison that left this field out
    // would fail on that copy alone.
    DiffFileInfo otherContent = base;
    otherContent.content = QStringLiteral("two");
    DiffFileInfo otherTime = base;
    otherTime.modifiedTime = base.modifiedTime.addSecs(1);
    DiffFileInfo otherLanguage = base;
    otherLanguage.language = QStringLiteral("md");
    EXPECT_EQ(base, diffInfoSample(QStringLiteral("a.md"), QStringLiteral("one")));
    // Equal records must hash alike. Nothing is asked of unequal ones, since different values may
    // share a hash.
    EXPECT_EQ(hashValue(base), hashValue(diffInfoSample(QStringLiteral("a.md"), QStringLiteral("one"))));
    for (const DiffFileInfo& other : {otherContent, otherTime, otherLanguage})
        EXPECT_NE(base, other) << toString(other).toStdString();
}

TEST(DiffFileInfoTest, RefsCompareByIdentityWhileTheSameFileMeansTheSameName)
{
    const auto a = makeRef<DiffFileInfo>(diffInfoSample(QStringLiteral("a.md"), QStringLiteral("one")));
    // Holds the same four values as a, but in an object of its own, so the two references are
    // unequal.
    const auto twin = makeRef<DiffFileInfo>(diffInfoSample(QStringLiteral("a.md"), QStringLiteral("one")));
    const auto sameName = makeRef<DiffFileInfo>(diffInfoSample(QStringLiteral("a.md"), QStringLiteral("two")));
    const auto b = makeRef<DiffFileInfo>(diffInfoSample(QStringLiteral("b.md"), QStringLiteral("one")));
    EXPECT_NE(a, twin);
    EXPECT_EQ(a, a);
    // The contents differ here, one against two, and the files still count as the same by name.
    EXPECT_TRUE(isSameDiffFile(a, sameName));
    EXPECT_FALSE(isSameDiffFile(a, b));
    EXPECT_FALSE(isSameDiffFile(a, Ref<DiffFileInfo>()));
    // An empty reference matches nothing, not even another empty one, so two unset files are never
    // taken for the same file.
    EXPECT_FALSE(isSameDiffFile(Ref<DiffFileInfo>(), Ref<DiffFileInfo>()));
}

} // namespace
} // namespace mofan
