// The selection panel as a user drives it: clicks on rows and drops on slots
// by the slot rules, deferred reports, the status line, tip and counter, swap
// and clear, and how it follows the page's records.
#include "file_compare/views/file_compare_view_env.h"

#include "file_compare/views/file_compare_colors.h"
#include "kit/icons/material_icon.h"

#include <QTest>

namespace mofan {
namespace {

using test::diffFile;

// Holds three separate records that last for the whole test, so that the panel's slots can be
// compared with them by record as well as by name.
class FileSelectionPanelTest : public test::SelectionPanelEnv {
protected:
    // "A", "B", "C" and none by name.
    Ref<DiffFileInfo> pick(const QString& name) const
    {
        // Returns a null reference for "none", which the panel takes as an empty slot. Any name
        // other than "A" and "B" ends at c.
        if (name == u"none")
            return {};
        return name == u"A" ? a : name == u"B" ? b : c;
    }

    Ref<DiffFileInfo> a = diffFile(QStringLiteral("A"));
    Ref<DiffFileInfo> b = diffFile(QStringLiteral("B"));
    Ref<DiffFileInfo> c = diffFile(QStringLiteral("C"));
};

// A click fills the empty side, the left one first when both are empty. With both filled, a new
// file replaces the left one and a file already chosen changes nothing. With one side still empty,
// the same file may be put on both: "A,none" and a click on A give "A,A".
TEST_F(FileSelectionPanelTest, ClickOnARowFillsASlotByTheRule)
{
    const struct {
        const char* left;
        const char* right;
        const char* clicked;
        const char* after;
        bool reported;
    } cases[] = {
        {"none", "none", "A", "A,none", true},
        {"A", "none", "B", "A,B", true},
        {"A", "none", "A", "A,A", true},
        {"none", "B", "A", "A,B", true},
        {"none", "B", "B", "B,B", true},
        {"A", "B", "C", "C,B", true},
        {"A", "B", "A", "A,B", false},
        {"A", "B", "B", "A,B", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.left) + "," + row.right + " click " + row.clicked);
        // makePanel() does not clear the reports, so those of the case before have to go first.
        reports.clear();
        makePanel({a, b, c}, pick(QString::fromLatin1(row.left)), pick(QString::fromLatin1(row.right)));
        // Written with this-> because the loop variable hides the helper of the same name.
        QTest::mouseClick(this->row(QString::fromLatin1(row.clicked)), Qt::LeftButton);
        // Checked before endFrame(): the slots change at once and only the report waits.
        EXPECT_EQ(test::diffPairText(panel->leftFile(), panel->rightFile()), QString::fromLatin1(row.after));
        endFrame();
        EXPECT_EQ(reports, row.reported ? QStringList {QString::fromLatin1(row.after)} : QStringList {});
    }
}

// A drop names its side, so it sets that slot. If the file is already in the opposite slot and
// both are filled, the two swap: "A,B" with B dropped on the left gives "B,A". If the target slot
// is empty there is nothing to swap, and the file ends up on both sides.
TEST_F(FileSelectionPanelTest, RowDroppedOnASlotFillsItOrSwaps)
{
    const struct {
        const char* left;
        const char* right;
        const char* dropped;
        FileSlotSide side;
        const char* after;
    } cases[] = {
        {"A", "B", "B", FileSlotSide::left, "B,A"},
        {"A", "B", "A", FileSlotSide::right, "B,A"},
        {"none", "B", "B", FileSlotSide::left, "B,B"},
        {"A", "none", "A", FileSlotSide::right, "A,A"},
        {"A", "B", "C", FileSlotSide::left, "C,B"},
        {"A", "B", "A", FileSlotSide::left, "A,B"}, // set again, still reported
        {"none", "none", "A", FileSlotSide::right, "none,A"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.left) + "," + row.right + " drop " + row.dropped
                     + (row.side == FileSlotSide::left ? " on left" : " on right"));
        reports.clear();
        makePanel({a, b, c}, pick(QString::fromLatin1(row.left)), pick(QString::fromLatin1(row.right)));
        dropRow(QString::fromLatin1(row.dropped), row.side);
        // The drop must also end the hover state, as no leave event follows it.
        EXPECT_EQ(panel->dragHoverSide(), std::nullopt);
        endFrame();
        // Every drop is reported exactly once, even one that sets the same file again; a click on
        // a chosen file, by contrast, reports nothing.
        EXPECT_EQ(reports, QStringList {QString::fromLatin1(row.after)});
    }
}

// Each change queues a report of its own, but the pair is read when the report runs. The click on
// A therefore reports "A,B" too, because B was chosen before the frame ended.
TEST_F(FileSelectionPanelTest, ReportsComeAfterTheFrameWithTheLatestPair)
{
    makePanel({a, b, c});
    QTest::mouseClick(row(QStringLiteral("A")), Qt::LeftButton);
    QTest::mouseClick(row(QStringLiteral("B")), Qt::LeftButton);
    EXPECT_TRUE(reports.isEmpty()); // nothing inside the frame
    endFrame();
    EXPECT_EQ(reports, (QStringList {QStringLiteral("A,B"), QStringLiteral("A,B")}));

    reports.clear();
    QTest::mouseClick(row(QStringLiteral("C")), Qt::LeftButton);
    // A queued report must be dropped together with its panel. The pointer is left dangling here,
    // so nothing may use it until the next makePanel().
    delete panel; // removed before the frame ends
    endFrame();
    EXPECT_TRUE(reports.isEmpty());
}

// The status, the tip and the counter depend on which slots are filled, not on the files in them.
// With one file, the texts name the side that is still empty; with two, the tip is empty and the
// counter turns from amber to green.
TEST_F(FileSelectionPanelTest, StatusTipAndCounterFollowTheFilledSlots)
{
    const struct {
        const char* left;
        const char* right;
        const char* status;
        const char* tip;
        const char* counter;
        const char* counterColor;
    } cases[] = {
        {"none", "none", "请选择要对比的文件", "拖拽文件到选择区域，或从下方列表中点击选择文件开始对比", "0/2", "#F59E0B"},
        {"A", "none", "已选择 1 个文件，请选择右侧文件", "选择右侧文件完成对比设置，或使用交换按钮调整文件位置", "1/2",
         "#F59E0B"},
        {"none", "B", "已选择 1 个文件，请选择左侧文件", "选择左侧文件完成对比设置，或使用交换按钮调整文件位置", "1/2",
         "#F59E0B"},
        {"A", "B", "已选择 2 个文件，可以开始对比", "", "2/2", "#10B981"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.left) + "," + row.right);
        makePanel({a, b}, pick(QString::fromLatin1(row.left)), pick(QString::fromLatin1(row.right)));
        EXPECT_EQ(panel->titleText(), QStringLiteral("选择对比文件"));
        EXPECT_EQ(panel->statusText(), QString::fromUtf8(row.status));
        EXPECT_EQ(panel->tipText(), QString::fromUtf8(row.tip));
        EXPECT_EQ(panel->counterText(), QString::fromLatin1(row.counter));
        EXPECT_EQ(panel->counterColor(), QColor(row.counterColor));
    }
}

TEST_F(FileSelectionPanelTest, SwapNeedsTwoFilesAndCloseEmptiesItsSide)
{
    // Starts with the left slot filled, so the swap button has only one file to work with.
    makePanel({a, b}, a);
    SwapFilesButton* swap = panel->swapButton();
    EXPECT_EQ(swap->labelText(), QStringLiteral("交换文件"));
    EXPECT_EQ(swap->toolTip(), QStringLiteral("请选择两个文件后可互换"));
    // The click must do nothing, neither moving A to the right nor sending a report; the tooltip
    // tells the user why.
    QTest::mouseClick(swap, Qt::LeftButton);
    endFrame();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(test::diffPairText(panel->leftFile(), panel->rightFile()), QStringLiteral("A,none"));

    // B goes to the empty right side, and from here on the swap is possible.
    QTest::mouseClick(row(QStringLiteral("B")), Qt::LeftButton);
    endFrame();
    EXPECT_EQ(swap->toolTip(), QStringLiteral("互换左右文件"));
    QTest::mouseClick(swap, Qt::LeftButton);
    endFrame();
    // One report for choosing B and one for the swap.
    EXPECT_EQ(reports, (QStringList {QStringLiteral("A,B"), QStringLiteral("B,A")}));

    reports.clear();
    FileSlotView* right = panel->slotView(FileSlotSide::right);
    // The swap moved A to the right slot. The badge belongs to the slot and not to the file, so it
    // still names the right side.
    EXPECT_EQ(right->nameText(), QStringLiteral("A"));
    EXPECT_EQ(right->badgeText(), QStringLiteral("右"));
    QTest::mouseClick(right->closeButton(), Qt::LeftButton);
    // Status, tip and counter change at once; the report comes after the frame.
    EXPECT_EQ(panel->statusText(), QStringLiteral("已选择 1 个文件，请选择右侧文件"));
    EXPECT_EQ(panel->counterText(), QStringLiteral("1/2"));
    EXPECT_EQ(right->emptyTexts(), (QStringList {QStringLiteral("拖拽文件到此处"), QStringLiteral("或从下方列表中选择")}));
    endFrame();
    // Removing A leaves B where it is: the left file does not move and the right side becomes
    // empty.
    EXPECT_EQ(reports, QStringList {QStringLiteral("B,none")});
    QTest::mouseClick(panel->slotView(FileSlotSide::left)->closeButton(), Qt::LeftButton);
    endFrame();
    // Emptying the last slot is reported as well, so the page learns that nothing is chosen any
    // more.
    EXPECT_EQ(reports, (QStringList {QStringLiteral("B,none"), QStringLiteral("none,none")}));
}

// The rules for clicks, drops and marks compare files by name, while the slots keep the records
// they were given.
TEST_F(FileSelectionPanelTest, RecordsWithOneNameAreOneFile)
{
    // A different age makes this a record of its own under the same name.
    const Ref<DiffFileInfo> aAgain = diffFile(QStringLiteral("A"), 90);
    makePanel({a, b, aAgain}, a, b);
    // The second "A" record dropped on the right slot, opposite the first: swap.
    std::unique_ptr<QMimeData> data(panel->fileList()->rows().at(2)->dragMimeData());
    // The left slot holds "A" by name, so dropping this twin on the right counts as moving A
    // across: "A,B" becomes "B,A".
    drop(panel->slotView(FileSlotSide::right), data.get());
    endFrame();
    EXPECT_EQ(reports, QStringList {QStringLiteral("B,A")});
    EXPECT_EQ(panel->rightFile(), a); // the record in the slot, not the dropped one
    // Both rows named "A" carry the right mark.
    const QList<FileListRow*> rows = panel->fileList()->rows();
    // Rows 0 and 2 are the two records named "A"; the name is now in the right slot, so neither
    // may show the left mark.
    for (int i : {0, 2}) {
        EXPECT_TRUE(rows[i]->isSelected());
        EXPECT_FALSE(rows[i]->isLeft());
        EXPECT_EQ(rows[i]->badgeIcon(), material::kSideArrowRight);
    }
    // Clicking the twin of a chosen file while both slots are filled does nothing.
    reports.clear();
    QTest::mouseClick(rows[2], Qt::LeftButton);
    endFrame();
    EXPECT_TRUE(reports.isEmpty());
}

// The panel compares the records from the page with those the page gave last time, not with its
// current slots. This keeps a user's change alive when the page merely repeats its inputs, and
// still lets new records through.
TEST_F(FileSelectionPanelTest, FollowsThePageRecordsByIdentityWithoutReporting)
{
    makePanel({a, b, c}, a, b);
    // The page hands over its files again with the same records: nothing moves.
    QTest::mouseClick(panel->slotView(FileSlotSide::right)->closeButton(), Qt::LeftButton);
    // The right slot has just been emptied by the user, and the page still passes b. As it passed
    // b before, the slot stays empty.
    panel->setInputs({a, b, c}, a, b);
    EXPECT_EQ(test::diffPairText(panel->leftFile(), panel->rightFile()), QStringLiteral("A,none"));
    // Other records (even with the same names) replace both slots, unreported.
    endFrame();
    // Drops the report of the close button, so that whatever is left at the end would come from
    // setInputs().
    reports.clear();
    const Ref<DiffFileInfo> newA = diffFile(QStringLiteral("A"));
    panel->setInputs({a, b, c}, c, newA);
    EXPECT_EQ(panel->leftFile(), c);
    // Has the name of the earlier file but is a new record, and the slot must hold the new one.
    EXPECT_EQ(panel->rightFile(), newA);
    EXPECT_EQ(panel->statusText(), QStringLiteral("已选择 2 个文件，可以开始对比"));
    // A new file list leaves the slots, even when their files are gone from it.
    panel->setInputs({b}, c, newA);
    // Neither C nor A is in the list of only b any longer, yet both slots keep them.
    EXPECT_EQ(test::diffPairText(panel->leftFile(), panel->rightFile()), QStringLiteral("C,A"));
    EXPECT_EQ(panel->fileList()->rows().size(), 1);
    // Runs whatever is queued before the check; without it a deferred report would go unnoticed.
    endFrame();
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FileSelectionPanelTest, DragHoverTurnsTheSlotBorderGreenAndOutsideDataIsRefused)
{
    makePanel({a, b}, a);
    const FileCompareColors colors = FileCompareColors::of(Brightness::light);
    FileSlotView* right = panel->slotView(FileSlotSide::right);
    EXPECT_EQ(right->borderWidth(), 1);

    std::unique_ptr<QMimeData> data(row(QStringLiteral("B"))->dragMimeData());
    dragOver(right, data.get());
    // Entering a slot with a row of this panel makes it the hovered side. Its border doubles from
    // 1 to 2, and the other slot stays as it was.
    EXPECT_EQ(panel->dragHoverSide(), FileSlotSide::right);
    EXPECT_EQ(right->borderColor(), colors.dropHoverBorder);
    EXPECT_EQ(right->borderWidth(), 2);
    EXPECT_EQ(panel->slotView(FileSlotSide::left)->borderWidth(), 1);
    QDragLeaveEvent leave;
    // Leaving without a drop has to undo both the hovered side and the border.
    QCoreApplication::sendEvent(right, &leave);
    EXPECT_EQ(panel->dragHoverSide(), std::nullopt);
    EXPECT_EQ(right->borderWidth(), 1);

    // Text, files, or even our type from another program are refused.
    QMimeData text;
    text.setText(QStringLiteral("B"));
    QMimeData urls;
    urls.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/B.md"))});
    QMimeData forged;
    // Carries the right type name and even the name of a listed file, so neither is enough for the
    // slot to accept it.
    forged.setData(QStringLiteral("application/x-mofan-diff-file"), "B");
    for (QMimeData* outside : {&text, &urls, &forged}) {
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, outside, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(right, &enter);
        EXPECT_FALSE(enter.isAccepted());
        // In a real drag Qt would send no drop after a refused enter. Sending it anyway shows that
        // the slot also turns down the move and the drop by themselves.
        drop(right, outside);
        EXPECT_EQ(panel->dragHoverSide(), std::nullopt);
    }
    endFrame();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(test::diffPairText(panel->leftFile(), panel->rightFile()), QStringLiteral("A,none"));
}

TEST_F(FileSelectionPanelTest, DraggedRowLeavesAPlaceholderAndADropElsewhereChangesNothing)
{
    makePanel({a, b}, a, b);
    FileListRow* dragged = row(QStringLiteral("A"));
    // Kept from before the drag, because the row shrinks to the placeholder height while it is
    // dragged.
    const int height = dragged->height();
    const FileCompareColors colors = FileCompareColors::of(Brightness::light);
    bool sawDrag = false;
    // The checks run inside the signal, since this is the only moment when the row is a
    // placeholder. The lambda uses local variables by reference, so the signal has to arrive while
    // the test is still running.
    QObject::connect(dragged, &FileListRow::dragStarted, dragged, [&] {
        sawDrag = true;
        EXPECT_TRUE(dragged->isPlaceholder());
        EXPECT_EQ(dragged->height(), FileListRow::kPlaceholderHeight);
        // The card under the pointer: right-side colours though the row is left.
        const QImage card = dragged->dragImage();
        const qreal ratio = card.devicePixelRatio();
        // Pixels are counted in device units, so the logical point is scaled: at a ratio of 2,
        // (100, 8) becomes (200, 16).
        const QColor border = card.pixelColor(QPoint(100, 8) * ratio);
        // rgb() leaves the opacity out, so a translucent card still matches the accent colour.
        EXPECT_EQ(border.rgb(), colors.rightAccent.rgb());
    });
    QTest::mousePress(dragged, Qt::LeftButton, {}, QPoint(20, 20));
    // The pointer moves 40 pixels across and 20 down with the button held, well beyond Qt's
    // default drag distance of 10.
    QTest::mouseMove(dragged, QPoint(60, 40));
    // Offscreen the drag ends at once without a drop target.
    EXPECT_TRUE(sawDrag);
    QTest::mouseRelease(dragged, Qt::LeftButton, {}, QPoint(60, 40));
    endFrame();
    EXPECT_FALSE(dragged->isPlaceholder());
    // The height is awaited and not checked at once, because it may come back over several events;
    // the placeholder state itself must already be over.
    ASSERT_TRUE(test::pumpUntil([&] { return dragged->height() == height; })) << dragged->height();
    EXPECT_TRUE(reports.isEmpty());
    // Nothing took the row, so the slots keep their files and no report is sent.
    EXPECT_EQ(test::diffPairText(panel->leftFile(), panel->rightFile()), QStringLiteral("A,B"));
}

} // namespace
} // namespace mofan
