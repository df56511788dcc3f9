// The file list under the slots: its empty state, the marks of chosen rows and
// the click hint of the others.
#include "file_compare/views/file_compare_view_env.h"

#include "file_compare/views/file_compare_colors.h"
#include "kit/icons/material_icon.h"

namespace mofan {
namespace {

using test::diffFile;

// Reaches the list through the whole panel, so the marks are tested as they follow from the files
// in the slots.
class FileListSectionTest : public test::SelectionPanelEnv {};

TEST_F(FileListSectionTest, NoFilesShowsOnlyTheEmptyState)
{
    // The left slot holds a file although the list is empty: a chosen file adds no row of its own
    // and does not hide the empty state.
    makePanel({}, diffFile(QStringLiteral("A")));
    FileListSection* list = panel->fileList();
    EXPECT_TRUE(list->isShowingEmptyState());
    EXPECT_TRUE(list->rows().isEmpty());
    EXPECT_EQ(list->emptyStateTexts(), (QStringList {QStringLiteral("暂无可对比文件"), QStringLiteral("请添加文件后进行对比")}));
    // The same list has to change over when files arrive later, without a new panel.
    panel->setInputs({diffFile(QStringLiteral("B"))}, {}, {});
    EXPECT_FALSE(list->isShowingEmptyState());
    EXPECT_EQ(list->rows().size(), 1);
}

// A row is marked when its name equals that of a file in a slot. The twin is a record of its own
// but shares the name "A", so it carries the same mark as the first row in every case.
TEST_F(FileListSectionTest, RowsShowTheirSideOrTheClickHint)
{
    const Ref<DiffFileInfo> a = diffFile(QStringLiteral("A"), 30);
    const Ref<DiffFileInfo> twin = diffFile(QStringLiteral("A"), 120);
    const Ref<DiffFileInfo> b = diffFile(QStringLiteral("B"), 60 * 24 * 3);
    const Ref<DiffFileInfo> c = diffFile(QStringLiteral("C"));
    const FileCompareColors colors = FileCompareColors::of(Brightness::light);
    const struct {
        Ref<DiffFileInfo> left;
        Ref<DiffFileInfo> right;
        // Per row A, twin, B, C: "L", "R" or "-".
        const char* marks;
    } cases[] = {
        {{}, {}, "----"},
        {a, {}, "LL--"},
        {{}, b, "--R-"},
        {b, a, "RRL-"},
        {a, a, "LL--"}, // a file in both slots shows the left badge
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.marks);
        makePanel({a, twin, b, c}, row.left, row.right);
        const QList<FileListRow*> rows = panel->fileList()->rows();
        // The loop below indexes four rows and four marks, so a different count has to stop the
        // test.
        ASSERT_EQ(rows.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const char mark = row.marks[i];
            EXPECT_EQ(rows[i]->isSelected(), mark != '-') << i;
            if (mark == '-') {
                EXPECT_EQ(rows[i]->trailingText(), QStringLiteral("点击选择"));
                // Zero stands for no badge; a row shows either the hint or a badge, not both.
                EXPECT_EQ(rows[i]->badgeIcon(), 0);
                EXPECT_EQ(rows[i]->nameColor(), colors.primaryText);
            } else {
                EXPECT_EQ(rows[i]->trailingText(), QString());
                EXPECT_EQ(rows[i]->badgeIcon(), mark == 'L' ? material::kSideArrowLeft : material::kSideArrowRight);
                EXPECT_EQ(rows[i]->nameColor(), mark == 'L' ? colors.leftAccent : colors.rightAccent);
            }
        }
    }
    // Read again from the panel of the last case, since the earlier ones are gone. The ages 30,
    // 120 and 4320 minutes give one text each in minutes, hours and days.
    const QList<FileListRow*> rows = panel->fileList()->rows();
    EXPECT_EQ(rows[0]->nameText(), QStringLiteral("A"));
    EXPECT_EQ(rows[0]->ageText(), QStringLiteral("30分钟前"));
    EXPECT_EQ(rows[1]->ageText(), QStringLiteral("2小时前"));
    EXPECT_EQ(rows[2]->ageText(), QStringLiteral("3天前"));
}

} // namespace
} // namespace mofan
