// The file compare page as a user meets it: what the compare area shows from
// the route's extras, after each choice and around a failing comparison, the
// view toggle and its shortcuts, back, and the page background.
#include "file_compare/views/diff_comparison_page_env.h"

#include "file_compare/views/compare_start_view.h"
#include "file_compare/views/comparison_status_views.h"
#include "file_compare/views/diff_panes_view.h"
#include "file_compare/views/diff_row_list.h"
#include "file_compare/views/file_list_section.h"
#include "file_compare/views/file_selection_panel.h"
#include "file_compare/views/original_text_view.h"
#include "kit/buttons/general_button.h"
#include "shell/router/route_history.h"

#include <QSignalSpy>
#include <QTest>

namespace mofan {
namespace {

using test::comparedFile;

class DiffComparisonPageTest : public test::DiffComparisonPageEnv {
protected:
    // The first two files differ in their third line alone, while the third file shares no line
    // with them.
    Ref<DiffFileInfo> a = comparedFile(QStringLiteral("a.md"), QStringLiteral("# 标题\n第一行\n第二行\n"));
    Ref<DiffFileInfo> b = comparedFile(QStringLiteral("b.md"), QStringLiteral("# 标题\n第一行\n第三行\n"));
    Ref<DiffFileInfo> c = comparedFile(QStringLiteral("c.md"), QStringLiteral("另一个文件\n"));

    DiffComparisonParams withFiles() const
    {
        DiffComparisonParams params;
        params.files = {a, b, c};
        return params;
    }

    // Counts the comparisons the page starts, each finished at once.
    DiffComparisonParams counting(DiffComparisonParams params)
    {
        // Counts when the page asks for a diff, not when the result arrives, so a comparison whose
        // result is dropped would count as well.
        params.lineDiff = [this](QString left, QString right) {
            ++comparisons;
            return computeLineDiff(std::move(left), std::move(right));
        };
        return params;
    }

    // Runs the event loop, so a comparison waiting for the end of the frame gets to start and
    // finish here.
    bool panesShown() { return test::pumpUntil([this] { return shown<DiffPanesView>() != nullptr; }); }

    int comparisons = 0;
};

TEST_F(DiffComparisonPageTest, WithoutExtrasThePageShowsTheStartViewUnderItsDefaultTitleWithoutToggle)
{
    openRoute({});
    EXPECT_EQ(page->titleText(), QStringLiteral("文件对比"));
    EXPECT_TRUE(page->panel()->fileList()->rows().isEmpty());
    ASSERT_TRUE(shown<CompareStartView>());
    EXPECT_EQ(page->viewToggle(), nullptr);
    // A comparison would be scheduled for after the frame, so the checks are made again once the
    // frame has ended.
    endFrame();
    EXPECT_TRUE(shown<CompareStartView>());
    EXPECT_FALSE(page->controller().state().isComputing);
}

TEST_F(DiffComparisonPageTest, OnlyALeftFileKeepsTheStartViewUntilARightFileIsChosenThenComparesOnce)
{
    DiffComparisonParams params = counting(withFiles());
    params.initialLeftFile = a;
    openPage(std::move(params));
    endFrame();
    EXPECT_TRUE(shown<CompareStartView>());
    EXPECT_EQ(page->panel()->leftFile(), a);
    EXPECT_EQ(comparisons, 0);

    // The left slot is already taken by the initial file, so this choice lands in the right slot
    // and completes the pair.
    page->panel()->chooseFile(b);
    ASSERT_TRUE(panesShown());
    EXPECT_EQ(comparisons, 1);
    EXPECT_EQ(page->controller().state().rightFile, b);
    // One more frame would bring out a second comparison scheduled for the same choice.
    endFrame();
    EXPECT_EQ(comparisons, 1);
}

TEST_F(DiffComparisonPageTest, BothInitialFilesCompareAfterTheFirstFrameShowingProgressMeanwhile)
{
    test::HeldLineDiffs diffs;
    DiffComparisonParams params = withFiles();
    params.initialLeftFile = a;
    params.initialRightFile = b;
    params.lineDiff = diffs.function();
    // Made but not shown, so that no event runs before the next checks; openPage() would show the
    // frame straight away.
    makePage(std::move(params));
    EXPECT_TRUE(diffs.held.empty()); // not inside the page's construction
    auto* comparing = shown<ComparingView>();
    // The progress view is already there although no diff has been asked for: a complete pair is
    // enough to show it.
    ASSERT_TRUE(comparing);
    EXPECT_EQ(comparing->titleText(), QStringLiteral("正在计算差异..."));
    EXPECT_EQ(comparing->messageText(), QStringLiteral("正在分析\"a.md\" 和 \"b.md\" 的差异"));

    test::showActive(frame.get());
    endFrame();
    // Exactly one request, even though both files were set at once. It is also the entry that
    // release(0) lets end.
    ASSERT_EQ(diffs.held.size(), 1u);
    EXPECT_TRUE(page->controller().state().isComputing);
    ASSERT_TRUE(shown<ComparingView>());
    diffs.release(0);
    ASSERT_TRUE(panesShown());
    EXPECT_EQ(shown<DiffPanesView>()->leftHeader()->name(), QStringLiteral("a.md"));
    EXPECT_EQ(shown<DiffPanesView>()->rightHeader()->name(), QStringLiteral("b.md"));
}

// Both names are null strings, so the message falls back to a fixed name for each side. The diff
// is held and not released, which keeps the progress view up while its text is read.
TEST_F(DiffComparisonPageTest, FilesWithoutANameAreCalledLeftAndRightFile)
{
    test::HeldLineDiffs diffs;
    DiffComparisonParams params;
    params.initialLeftFile = comparedFile(QString(), QStringLiteral("一"));
    params.initialRightFile = comparedFile(QString(), QStringLiteral("二"));
    params.lineDiff = diffs.function();
    openPage(std::move(params));
    endFrame();
    ASSERT_TRUE(shown<ComparingView>());
    EXPECT_EQ(shown<ComparingView>()->messageText(), QStringLiteral("正在分析\"左侧文件\" 和 \"右侧文件\" 的差异"));
}

TEST_F(DiffComparisonPageTest, AFailingDiffShowsTheFailureKeepsTheFilesAndRetryComparesAgain)
{
    // Read by the diff function at each call, so changing it later turns the same page from
    // failing to comparing.
    bool fail = true;
    test::HeldLineDiffs held;
    // The lambda below takes this by reference, so it must outlive the comparisons of the page.
    auto heldDiff = held.function();
    DiffComparisonParams params = withFiles();
    params.initialLeftFile = a;
    params.initialRightFile = b;
    params.lineDiff = [&fail, &heldDiff](QString left, QString right) {
        return fail ? test::failingLineDiff(left, QStringLiteral("内存不足")) : heldDiff(left, right);
    };
    openPage(std::move(params));
    // The failure arrives through the event loop: the comparison has to start after the frame and
    // then throw.
    ASSERT_TRUE(test::pumpUntil([this] { return shown<ComparisonFailedView>() != nullptr; }));
    auto* failed = shown<ComparisonFailedView>();
    EXPECT_EQ(failed->titleText(), QStringLiteral("对比计算失败"));
    // The view's message is a fixed lead-in followed by the exception's text, here "内存不足".
    EXPECT_EQ(failed->messageText(), QStringLiteral("计算差异时出错: 内存不足"));
    EXPECT_EQ(page->controller().state().leftFile, a);
    EXPECT_EQ(page->controller().state().rightFile, b);
    EXPECT_EQ(page->panel()->leftFile(), a);
    EXPECT_EQ(page->panel()->rightFile(), b);
    // No result may remain after a failure, while both the controller and the panel keep the pair
    // for the retry.
    EXPECT_FALSE(page->controller().state().result);

    fail = false;
    ASSERT_EQ(failed->retryButton()->params().text, QStringLiteral("重试"));
    QTest::mouseClick(failed->retryButton(), Qt::LeftButton);
    // Checked right after the click without ending a frame: unlike a selection, a retry starts
    // comparing at once.
    EXPECT_TRUE(shown<ComparingView>());
    // One entry, not two, because the first attempt went to the failing diff and never reached the
    // held ones.
    ASSERT_EQ(held.held.size(), 1u);
    held.release(0);
    ASSERT_TRUE(panesShown());
    // The old message has to be gone once a comparison succeeds.
    EXPECT_FALSE(page->controller().state().errorMessage);
}

TEST_F(DiffComparisonPageTest, EverySelectionThatCompletesAPairComparesOnceAfterTheFrame)
{
    DiffComparisonParams params = counting(withFiles());
    openPage(std::move(params));
    FileSelectionPanel* panel = page->panel();
    panel->chooseFile(a);
    // One file makes no pair, so the frame ends without a comparison.
    endFrame();
    EXPECT_EQ(comparisons, 0);
    panel->chooseFile(b);
    ASSERT_TRUE(panesShown());
    EXPECT_EQ(comparisons, 1);

    struct Step {
        const char* what;
        std::function<void()> act;
        QString left;
        QString right;
    };
    // The steps build on each other and their order matters. From a.md | b.md, dropping b.md again
    // leaves the pair as it is, the swap gives b.md | a.md, and dropping c.md on the right gives
    // b.md | c.md. The first step shows that an unchanged pair is compared again too.
    const std::vector<Step> steps {
        {"the same file dropped again on its slot", [&] { panel->dropFileOnSlot(b, FileSlotSide::right); }, "a.md",
         "b.md"},
        {"a swap", [&] { panel->swapFiles(); }, "b.md", "a.md"},
        {"another right file", [&] { panel->dropFileOnSlot(c, FileSlotSide::right); }, "b.md", "c.md"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = comparisons;
        step.act();
        EXPECT_EQ(comparisons, before); // not inside the selection
        // Waits for both conditions because the counter already rises when the diff is asked for,
        // before its panes can be shown.
        ASSERT_TRUE(test::pumpUntil([&] { return comparisons == before + 1 && shown<DiffPanesView>(); }));
        EXPECT_EQ(shown<DiffPanesView>()->leftHeader()->name(), step.left);
        EXPECT_EQ(shown<DiffPanesView>()->rightHeader()->name(), step.right);
        endFrame();
        // Counted again a frame later, so that a second comparison for the same step would be
        // noticed.
        EXPECT_EQ(comparisons, before + 1);
    }

    // A cleared slot shows the start view and compares nothing.
    const int before = comparisons;
    panel->clearSlot(FileSlotSide::left);
    // Two frames pass, so a comparison that was put off by one frame more would still be counted.
    endFrame();
    endFrame();
    EXPECT_TRUE(shown<CompareStartView>());
    EXPECT_EQ(comparisons, before);
}

TEST_F(DiffComparisonPageTest, APageClosedBeforeTheFrameStartsNoComparison)
{
    DiffComparisonParams params = counting(withFiles());
    params.initialLeftFile = a;
    params.initialRightFile = b;
    makePage(std::move(params));
    // The initial pair has scheduled its comparison by now, but no event has run yet. Deleting the
    // page also clears the guarded pointer, so makePage() can be called again below.
    delete page.data();
    endFrame();
    EXPECT_EQ(comparisons, 0);

    makePage(counting(withFiles()));
    // The same check for the other way a comparison gets scheduled, by a selection on a page that
    // began without a pair.
    page->onFilesSelected(a, c);
    delete page.data();
    endFrame();
    EXPECT_EQ(comparisons, 0);
}

TEST_F(DiffComparisonPageTest, AComparisonOvertakenByANewerOneIsDropped)
{
    test::HeldLineDiffs diffs;
    DiffComparisonParams params = withFiles();
    params.lineDiff = diffs.function();
    openPage(std::move(params));
    page->onFilesSelected(a, b);
    // Ending the frame between the selections lets the first comparison really start; otherwise
    // there would be no running one to overtake.
    endFrame();
    page->onFilesSelected(a, c);
    endFrame();
    ASSERT_EQ(diffs.held.size(), 2u);
    // The newer diff ends first, so the older one arrives when a result is already in place and
    // could overwrite it.
    diffs.release(1);
    ASSERT_TRUE(panesShown());
    // Kept to compare with the controller's result after the older diff has ended.
    const auto newest = page->controller().state().result;
    EXPECT_EQ(*newest, computeLineDiffNow(a->content, c->content));
    diffs.release(0);
    // The overtaken result reaches the controller as its task ends.
    ASSERT_TRUE(test::pumpUntil([&] { return diffs.held[0]->computed; }));
    // The flag is set just before the task returns its tables, so another round of events gives
    // the controller time to receive them and drop them.
    test::processPendingEvents();
    EXPECT_EQ(page->controller().state().result, newest);
    EXPECT_EQ(shown<DiffPanesView>()->rightHeader()->name(), QStringLiteral("c.md"));
}

TEST_F(DiffComparisonPageTest, TheSameFileOnBothSidesShowsPanesWithEveryRowUnchanged)
{
    DiffComparisonParams params = withFiles();
    params.initialLeftFile = a;
    params.initialRightFile = a;
    // Made without being shown, because the identical-files view gives way to the panes as soon as
    // the comparison has run.
    makePage(std::move(params));
    // Before the comparison begins the pair is announced as identical.
    auto* identical = shown<IdenticalContentView>();
    ASSERT_TRUE(identical);
    EXPECT_EQ(identical->titleText(), QStringLiteral("文件内容相同"));
    EXPECT_EQ(identical->messageText(),
              QStringLiteral("选中的两个文件 \"a.md\" 和 \"a.md\" 内容完全相同，没有发现任何差异"));
    test::showActive(frame.get());
    ASSERT_TRUE(panesShown());
    const LineDiffResult& result = *page->controller().state().result;
    // The file has three lines of text. Without this check, empty tables would pass the loops
    // below without a single row being looked at.
    ASSERT_GE(result.leftLines.lastLineNumber(), 3);
    EXPECT_EQ(result.leftLines, result.rightLines);
    for (const DiffLineTable* table : {&result.leftLines, &result.rightLines})
        for (int n : table->lineNumbers())
            for (const DiffLineItem& item : table->line(n))
                EXPECT_EQ(item.status(), DiffBlockType::unchanged);
}

TEST_F(DiffComparisonPageTest, TheToggleReadsAndColoursByTheViewAndFlipsIt)
{
    // Each pass opens a new page and replaces the old one, so the toggle has to be fetched again.
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        DiffComparisonParams params = withFiles();
        params.initialLeftFile = a;
        params.initialRightFile = b;
        openPage(std::move(params), brightness);
        ASSERT_TRUE(panesShown());
        DiffViewToggle* toggle = page->viewToggle();
        ASSERT_TRUE(toggle);
        // The label names the view a click leads to, not the current one: "显示渲染" over the diff
        // panes, "显示差异" over the originals.
        EXPECT_EQ(toggle->labelText(), QStringLiteral("显示渲染"));
        EXPECT_EQ(toggle->fillColor(), QColor("#007AFF"));
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_TRUE(page->controller().state().showRendered);
        EXPECT_EQ(toggle->labelText(), QStringLiteral("显示差异"));
        // The fill depends on the theme only while the originals are shown; over the diff panes it
        // is the same blue in light and dark.
        EXPECT_EQ(toggle->fillColor(), brightness == Brightness::dark ? QColor("#8A3A1C") : QColor("#FFF4E6"));
        // The content changes with the click itself. The fake clock isn't moved, so the fade
        // doesn't have to finish first.
        EXPECT_TRUE(shown<OriginalTextView>());
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_TRUE(shown<DiffPanesView>());
    }
}

TEST_F(DiffComparisonPageTest, ControlOFlipsTheViewAlsoWithTheToggleHiddenAndControlTAsksForTheOtherTheme)
{
    int themeToggles = 0;
    DiffComparisonParams params = withFiles();
    params.initialLeftFile = a;
    params.initialRightFile = b;
    // This hides the button alone; the shortcut must keep working without it.
    params.showOriginalTextToggle = false;
    params.onThemeToggle = [&themeToggles] { ++themeToggles; };
    openPage(std::move(params));
    ASSERT_TRUE(panesShown());
    EXPECT_EQ(page->viewToggle(), nullptr);
    // The keys go to a child of the page, not the page itself, as they do when something inside it
    // has the focus.
    QWidget* inside = page->panel();

    QTest::keyClick(inside, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(shown<OriginalTextView>());
    QTest::keyClick(inside, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(shown<DiffPanesView>());
    QTest::keyClick(inside, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(themeToggles, 1);

    // Repeats, releases, keys without Control and other keys do nothing.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier, QString(), true);
    QCoreApplication::sendEvent(inside, &repeat);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_O, Qt::ControlModifier);
    QCoreApplication::sendEvent(inside, &release);
    QTest::keyClick(inside, Qt::Key_O);
    QTest::keyClick(inside, Qt::Key_T);
    // The two flips above left the diff panes showing, so a single key wrongly taken would turn
    // this flag on.
    EXPECT_FALSE(page->controller().state().showRendered);
    EXPECT_EQ(themeToggles, 1);

    QKeyEvent other(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier);
    // A key event starts out accepted. Clearing that first means it can read as accepted
    // afterwards only if something took the key.
    other.ignore();
    QCoreApplication::sendEvent(inside, &other);
    EXPECT_FALSE(other.isAccepted()); // passed on, not taken

    // A key outside the page is not the page's.
    QWidget outside;
    // A widget without a parent gets the same shortcut while the page is open, and the page's view
    // must stay as it is.
    QTest::keyClick(&outside, Qt::Key_O, Qt::ControlModifier);
    EXPECT_FALSE(page->controller().state().showRendered);
}

TEST_F(DiffComparisonPageTest, ControlOBeforeAnyResultFlipsTheFlagAndTheAreaKeepsProgress)
{
    test::HeldLineDiffs diffs;
    DiffComparisonParams params = withFiles();
    params.initialLeftFile = a;
    params.initialRightFile = b;
    params.lineDiff = diffs.function();
    openPage(std::move(params));
    endFrame();
    // Pressed while the diff is still held: the flag changes at once, but there is no result yet
    // for the area to show.
    QTest::keyClick(page->panel(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(page->controller().state().showRendered);
    EXPECT_TRUE(shown<ComparingView>());
    diffs.release(0);
    // The flag set earlier decides the first view after the result, so the originals appear
    // without another key press.
    ASSERT_TRUE(test::pumpUntil([this] { return shown<OriginalTextView>() != nullptr; }));
}

TEST_F(DiffComparisonPageTest, ShortcutsOffTurnsBothOff)
{
    int themeToggles = 0;
    DiffComparisonParams params = withFiles();
    params.initialLeftFile = a;
    params.initialRightFile = b;
    params.enableKeyboardShortcuts = false;
    params.onThemeToggle = [&themeToggles] { ++themeToggles; };
    openPage(std::move(params));
    // Waits for a result first, so that a shortcut still active would have a view to flip.
    ASSERT_TRUE(panesShown());
    QTest::keyClick(page->panel(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(page->panel(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(page->controller().state().showRendered);
    EXPECT_EQ(themeToggles, 0);
}

TEST_F(DiffComparisonPageTest, BackGoesBackOnlyWithAPageToGoTo)
{
    RouteHistory& history = RouteHistory::instance();
    // The history is shared by the whole process, and the test needs it to start with a single
    // entry, the one that can't be left.
    ASSERT_EQ(history.backEntries().size(), 1u);
    openRoute({});
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_EQ(history.backEntries().size(), 1u);
    // An entry taken off by going back would turn up on the forward side, so an empty forward side
    // shows that the click changed nothing.
    EXPECT_FALSE(history.canGoForward());

    history.pushRoute(QStringLiteral("/diff_comparison"));
    ASSERT_EQ(history.backEntries().size(), 2u);
    // With two entries the same click goes back: the count drops from 2 to 1 and the route left
    // behind becomes the latest forward entry.
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_EQ(history.backEntries().size(), 1u);
    EXPECT_EQ(history.forwardEntries().back().path, QStringLiteral("/diff_comparison"));
}

TEST_F(DiffComparisonPageTest, TheExtrasOfTheTaskKnowledgePagesOpenAsTheyShould)
{
    const DiffFileInfo v1 {QStringLiteral("版本 1"), QStringLiteral("第一版\n"), QStringLiteral("markdown"), {}};
    const DiffFileInfo v2 {QStringLiteral("版本 2"), QStringLiteral("第二版\n"), QStringLiteral("markdown"), {}};
    const QVariantList files {QVariant::fromValue(v1), QVariant::fromValue(v2)};

    // A left file without a right one: the page opens with that slot filled and waits at the start
    // view for the second choice.
    openRoute({{"files", files}, {"initialLeftFile", QVariant::fromValue(v2)}, {"title", QStringLiteral("文件对比")}});
    EXPECT_EQ(page->titleText(), QStringLiteral("文件对比"));
    EXPECT_EQ(page->panel()->fileList()->rows().size(), 2);
    ASSERT_TRUE(page->panel()->leftFile());
    // The route was given plain values, so the file is compared by its contents through the
    // reference.
    EXPECT_EQ(*page->panel()->leftFile(), v2);
    EXPECT_FALSE(page->panel()->rightFile());
    endFrame();
    EXPECT_TRUE(shown<CompareStartView>());

    // Both files are given here, so this page compares without any choice in the panel.
    openRoute({{"files", files},
               {"initialLeftFile", QVariant::fromValue(v1)},
               {"initialRightFile", QVariant::fromValue(v2)},
               {"title", QStringLiteral("文本对比")}});
    EXPECT_EQ(page->titleText(), QStringLiteral("文本对比"));
    ASSERT_TRUE(panesShown());
    EXPECT_EQ(shown<DiffPanesView>()->leftHeader()->name(), QStringLiteral("版本 1"));
    EXPECT_EQ(shown<DiffPanesView>()->rightHeader()->name(), QStringLiteral("版本 2"));
    ASSERT_TRUE(page->viewToggle());
}

TEST_F(DiffComparisonPageTest, TheBackgroundFollowsTheThemeExtraElseTheAppTheme)
{
    struct Case {
        const char* what;
        Brightness app;
        QVariant theme;
        QColor background;
    };
    const AppTheme dark = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark);
    const AppTheme light = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light);
    // The cases cross the app's brightness with the theme extra. For a dark theme in a light app
    // the expected background is #232323, the same as in a dark app without the extra: the extra
    // wins.
    const std::vector<Case> cases {
        {"no theme, light app", Brightness::light, {}, Qt::white},
        {"no theme, dark app", Brightness::dark, {}, QColor("#232323")},
        {"dark theme in a light app", Brightness::light, QVariant::fromValue(dark), QColor("#232323")},
        {"light theme in a dark app", Brightness::dark, QVariant::fromValue(light), Qt::white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVariantMap extra;
        // The cases without a theme leave the key out altogether instead of passing an invalid
        // value under it.
        if (c.theme.isValid())
            extra.insert(QStringLiteral("theme"), c.theme);
        openRoute(extra, c.app);
        EXPECT_EQ(page->backgroundColor(), c.background);
        const QImage image = page->grab().toImage();
        // Below the app bar, right of the panel, the start view fills the
        // area; the bar itself stands on the page background.
        EXPECT_EQ(image.pixelColor(FileSelectionPanel::kWidth + 200, 5), c.background);
    }
}

} // namespace
} // namespace mofan
