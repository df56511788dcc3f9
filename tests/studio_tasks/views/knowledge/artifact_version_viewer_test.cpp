// The versions viewer over a task's drafts: which version it opens on, the
// pager's swipes and moves on the app clock, the history chips, the header
// and collaboration figures, a single card, the take-over of another
// artifact, and the two comparisons in file compare.
#include "studio_tasks/views/knowledge/artifact_version_viewer.h"
#include "studio_tasks/views/knowledge/version_pager.h"

#include "studio_tasks/views/knowledge/knowledge_view_env.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"

#include "core/state/run_detached.h"
#include "file_compare/models/diff_file_info.h"
#include "file_compare/views/diff_comparison_route.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/text/markdown_view.h"
#include "shell/router/route_history.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Opens the versions viewer on lists of artifacts and follows one current version through the
// title, the version label, the history chips, the pager, the dots and the collaboration figures.
// threeDrafts() supplies the drafts newest first, so index 0 is v3 and index 2 is v1. open() shows
// the viewer and runs its entrance; tests then swipe, click a chip or call the viewer, and move
// the app clock until the animations end. Comparisons leave the viewer by a route, so their
// options are read back from the route history.
class ArtifactVersionViewerTest : public KnowledgeViewEnv {
protected:
    // data holds the draft's own content, while extra is merged over the artifact's outer fields,
    // which is where the points and the author's nickname belong. The updated time equals the
    // created one.
    static KnowledgeArtifact draft(const char* id, const char* name, Json data, const char* created,
                                   Json extra = Json::object())
    {
        Json json{{"id", id},       {"type", "article_draft"}, {"name", name},
                  {"data", data},   {"created_at", created},   {"updated_at", created}};
        json.update(extra);
        return KnowledgeArtifact::fromJson(json);
    }
    // Each draft covers a different set of figures: d3 has a member, rounds, a score and points;
    // d2 has rounds of 0, a score that needs rounding, a link in its text and a nickname outside
    // data; d1 has nothing but a strategy. Tests rely on the order from newest to oldest.
    static QList<KnowledgeArtifact> threeDrafts()
    {
        return {draft("d3", "第三稿", Json{{"draft", "第三稿正文"}, {"member_name", "小红"}, {"rounds", 3}, {"quality_score", 9}},
                      "2023-12-31T20:00:00Z", Json{{"final_deduction_power", 12}}),
                draft("d2", "第二稿", Json{{"draft", "第二稿 [链接](https://example.com/x)"}, {"rounds", 0}, {"quality_score", 7.86}},
                      "2023-12-31T18:00:00Z", Json{{"author_nickname", "作者乙"}}),
                draft("d1", "第一稿", Json{{"draft", "第一稿正文"}, {"collaboration_strategy", "sequential"}},
                      "2023-12-31T16:00:00Z")};
    }
    ArtifactVersionViewer* open(const KnowledgeArtifact& artifact, QList<KnowledgeArtifact> all)
    {
        host(new QWidget);
        // The third argument is true for article drafts alone, so other types are opened as a
        // single artifact.
        auto* viewer = new ArtifactVersionViewer(artifact, std::move(all),
                                                 artifact.type == KnowledgeArtifactType::articleDraft, palette_,
                                                 ArtifactInsertHost{}, window_.width());
        viewer_ = viewer;
        runDetached(showVersionViewer(viewer, &window_));
        processPendingEvents();
        // 400 ms takes the dialog past its entrance. Events are handled before, so that the
        // entrance has begun, and after, so that what it set off is done when a test starts
        // reading.
        advance(400);
        processPendingEvents();
        return viewer;
    }
    QString title() const
    {
        return viewer_->findChild<KnowledgeText*>(QStringLiteral("versionViewerTitle"))->fullText();
    }
    // Texts come in child order, so comparing the whole list also checks the order of the chips.
    QStringList chipsOf(const char* name) const
    {
        QStringList texts;
        for (const KnowledgeChip* chip : viewer_->findChildren<KnowledgeChip*>(QString::fromLatin1(name)))
            texts << chip->text();
        return texts;
    }
    // The chips publish their state as properties. The id of the first selected chip is returned,
    // or an empty string when none is selected.
    QString selectedChip() const
    {
        for (QWidget* chip : viewer_->findChildren<QWidget*>(QStringLiteral("versionChip")))
            if (chip->property("selected").toBool())
                return chip->property("versionId").toString();
        return {};
    }
    void swipeLeft()
    {
        VersionPager* pager = viewer_->pager();
        const int y = pager->height() / 2;
        // The drag runs from 80% to 10% of the pager's width. Moving left brings in the next
        // higher index, which is the older draft.
        QTest::mousePress(pager, Qt::LeftButton, {}, QPoint(pager->width() * 8 / 10, y));
        // Built by hand to say that the left button is held during the move: a move has no button
        // of its own, but LeftButton is in its set of pressed buttons.
        QMouseEvent move(QEvent::MouseMove, QPointF(pager->width() / 10.0, y), pager->mapToGlobal(QPointF(pager->width() / 10.0, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pager, &move);
        QTest::mouseRelease(pager, Qt::LeftButton, {}, QPoint(pager->width() / 10, y));
        // The pager's 300 ms, then the dots' 200 ms.
        advance(600);
        processPendingEvents();
    }
    // Reads the newest entry of the route history, so it belongs right after a comparison was
    // opened. The options travel in the route's extra value.
    DiffComparisonOptions lastCompare() const
    {
        const auto& entries = RouteHistory::instance().backEntries();
        EXPECT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().path, "/diff_comparison");
        return diffComparisonOptions(entries.back().extra);
    }
    static QStringList fileNames(const QVariantList& files)
    {
        QStringList names;
        for (const QVariant& file : files)
            names << diffFileFromVariant(file)->name;
        return names;
    }

    // Turns null once the viewer is deleted, which the tests wait for after closing it.
    QPointer<ArtifactVersionViewer> viewer_;
};

TEST_F(ArtifactVersionViewerTest, OpenedOnTheMiddleDraftItShowsItsVersionEverywhere)
{
    const QList<KnowledgeArtifact> drafts = threeDrafts();
    open(drafts[1], drafts);
    EXPECT_EQ(title(), "第二稿");
    // The number is the count of versions less the index: 3 - 1 = 2.
    EXPECT_EQ(viewer_->versionLabel(), "v2");
    EXPECT_TRUE(textsOf(viewer_).contains("版本 v2"));
    EXPECT_EQ(selectedChip(), "d2");
    ASSERT_TRUE(viewer_->pager());
    EXPECT_EQ(viewer_->pager()->currentPage(), 1);
    EXPECT_DOUBLE_EQ(viewer_->pager()->position(), 1.0);
    EXPECT_EQ(viewer_->pager()->builtPageCount(), 1) << "only the page in view is built";
    // The current dot is 24 wide and the others 8.
    EXPECT_DOUBLE_EQ(viewer_->dots()->dotWidth(1), 24);
    EXPECT_DOUBLE_EQ(viewer_->dots()->dotWidth(0), 8);
    EXPECT_TRUE(textsOf(viewer_).contains("滑动切换版本 (3个版本)"));
    EXPECT_TRUE(textsOf(viewer_).contains("对比"));
}

TEST_F(ArtifactVersionViewerTest, SwipingToTheOlderDraftMovesTheHeaderAndTheFiguresAlong)
{
    const QList<KnowledgeArtifact> drafts = threeDrafts();
    open(drafts[1], drafts);
    // The header's figures take the author from member_name inside data, the page from
    // author_nickname outside it. This draft has only the nickname, so the two differ.
    EXPECT_TRUE(textsOf(viewer_).contains("未知作者")) << "no member_name in the data";
    ASSERT_TRUE(viewer_->pager()->pageAt(1));
    EXPECT_TRUE(textsOf(viewer_->pager()->pageAt(1)).contains("作者乙")) << "the page shows author_nickname";
    // 7.86 is rounded to one decimal.
    EXPECT_EQ(chipsOf("collaborationChip"), QStringList{"7.9分"}) << "rounds 0 gives no chip";

    swipeLeft();
    // One swipe moves one page, from index 1 to 2, and the label follows as 3 - 2 = 1.
    EXPECT_EQ(viewer_->currentIndex(), 2);
    EXPECT_EQ(title(), "第一稿");
    EXPECT_EQ(viewer_->versionLabel(), "v1");
    EXPECT_EQ(selectedChip(), "d1");
    EXPECT_DOUBLE_EQ(viewer_->dots()->dotWidth(2), 24);
    ASSERT_TRUE(viewer_->findChild<QWidget*>(QStringLiteral("collaborationBlock"))) << "strategy alone keeps the block";
    EXPECT_TRUE(chipsOf("collaborationChip").isEmpty());
    // The points are read anew for the shown draft; d1 has no final_deduction_power and shows 0.
    EXPECT_TRUE(textsOf(viewer_).contains("0 积分"));
}

TEST_F(ArtifactVersionViewerTest, AHistoryChipSlidesToItsVersionInThreeHundredMilliseconds)
{
    const QList<KnowledgeArtifact> drafts = threeDrafts();
    open(drafts[1], drafts);
    // Choosing the version already shown must not start a slide, so the position is still exactly
    // 1 after 400 ms.
    viewer_->selectVersion(drafts[1]);
    processPendingEvents();
    advance(400);
    EXPECT_DOUBLE_EQ(viewer_->pager()->position(), 1.0) << "the shown version's chip does nothing";

    // These pointers are used until the end of the test, so the chips have to survive a change of
    // version and not be rebuilt.
    QList<QWidget*> chips = viewer_->findChildren<QWidget*>(QStringLiteral("versionChip"));
    ASSERT_EQ(chips.size(), 3);
    QTest::mouseClick(chips[0], Qt::LeftButton);
    processPendingEvents();
    // Title, figures and selected chip change with the click itself. The clock has not moved yet,
    // so the pager is still to slide.
    EXPECT_EQ(title(), "第三稿");
    EXPECT_EQ(chipsOf("collaborationChip"), (QStringList{"小红协作", "3轮协作", "9.0分"}));
    EXPECT_EQ(selectedChip(), "d3");
    // Half of the chips' 250 ms. The bounds are wide because the exact value depends on the
    // easing.
    advance(125);
    EXPECT_GT(chips[0]->property("look").toDouble(), 0.2) << "the chips change their look over 250 ms";
    EXPECT_LT(chips[0]->property("look").toDouble(), 0.8);
    // 150 ms in all, half of the pager's 300 ms, so it is between the two pages.
    advance(25);
    EXPECT_GT(viewer_->pager()->position(), 0.1);
    EXPECT_LT(viewer_->pager()->position(), 0.9);
    // 310 ms in all, past both animations, so the values are exact again.
    advance(160);
    EXPECT_DOUBLE_EQ(viewer_->pager()->position(), 0.0);
    EXPECT_DOUBLE_EQ(chips[0]->property("look").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(chips[1]->property("look").toDouble(), 0.0);
    EXPECT_EQ(viewer_->currentIndex(), 0);
    EXPECT_EQ(viewer_->versionLabel(), "v3");
}

TEST_F(ArtifactVersionViewerTest, ASingleDraftOrAnotherTypeShowsOneCardWithoutVersionControls)
{
    const QList<KnowledgeArtifact> drafts = threeDrafts();
    const KnowledgeArtifact finalOutput = KnowledgeArtifact::fromJson(
        Json{{"id", "f1"}, {"type", "final_output"}, {"name", "成稿"}, {"data", Json{{"draft", "最终正文"}}}});
    // Without any data the card still stands, with an empty text.
    const KnowledgeArtifact bare = KnowledgeArtifact::fromJson(Json{{"id", "f2"}, {"type", "final_output"}, {"name", "空"}});
    // Version controls need an article draft to be opened and more than one to exist. The last
    // case has two drafts in the list, but a final output is opened, so they do not count.
    const struct {
        const char* what;
        KnowledgeArtifact opened;
        QList<KnowledgeArtifact> all;
        QString shown;
    } cases[] = {
        {"one draft", drafts[0], {drafts[0]}, "第三稿正文"},
        {"a final output, no drafts", finalOutput, {finalOutput}, "最终正文"},
        {"no draft text", bare, {bare}, ""},
        {"a final output beside drafts", finalOutput, {drafts[0], finalOutput, drafts[1]}, "最终正文"},
    };
    for (const auto& c : cases) {
        ArtifactVersionViewer* viewer = open(c.opened, c.all);
        EXPECT_FALSE(viewer->pager()) << c.what;
        EXPECT_FALSE(viewer->dots()) << c.what;
        EXPECT_FALSE(viewer->findChild<QWidget*>(QStringLiteral("versionHistory"))) << c.what;
        EXPECT_FALSE(viewer->findChild<QWidget*>(QStringLiteral("versionLabel"))) << c.what;
        EXPECT_FALSE(viewer->findChild<QWidget*>(QStringLiteral("versionCompare"))) << c.what;
        auto* card = viewer->findChild<QWidget*>(QStringLiteral("versionSingleCard"));
        ASSERT_TRUE(card) << c.what;
        EXPECT_EQ(card->findChild<MarkdownView*>()->markdown(), c.shown) << c.what;
        // The viewer must be gone before the next case, because open() points viewer_ at a new
        // one.
        closeModalDialog(viewer);
        ASSERT_TRUE(pumpUntil([&] { return !viewer_; }));
    }
}

TEST_F(ArtifactVersionViewerTest, ALowWindowScrollsTheBodyRatherThanSqueezingThePager)
{
    // The minimum window leaves the pager less than its height under the
    // header, the history and the collaboration block: squeezed, the dots
    // were drawn over the draft's text.
    const QList<KnowledgeArtifact> drafts = threeDrafts();
    for (const QSize window : {QSize(960, 640), QSize(1920, 1080)}) {
        // Resized before opening, as the viewer takes its size from the window.
        window_.resize(window);
        ArtifactVersionViewer* viewer = open(drafts[0], drafts);
        processPendingEvents();
        VersionPager* pager = viewer->pager();
        VersionDots* dots = viewer->dots();
        ASSERT_TRUE(pager && dots);
        // The pager never goes below its minimum height; when room is short, the body scrolls
        // instead.
        EXPECT_GE(pager->height(), pager->minimumHeight()) << window.height();
        // Both boxes are mapped into the viewer's coordinates, since the pager and the dots may
        // have different parents. QRect::bottom() is the last row inside the box, so a pager
        // directly above the dots ends one less than their top.
        const QRect pagerBox(pager->mapTo(viewer, QPoint(0, 0)), pager->size());
        const QRect dotsBox(dots->mapTo(viewer, QPoint(0, 0)), dots->size());
        EXPECT_LE(pagerBox.bottom(), dotsBox.top()) << window.height();
        EXPECT_GE(dots->height(), dots->sizeHint().height()) << window.height();
        auto* body = viewer->findChild<QScrollArea*>(QStringLiteral("versionBody"));
        ASSERT_TRUE(body);
        const QScrollBar* bar = body->verticalScrollBar();
        // 640 is the low window and 1080 the tall one. In the tall one nothing scrolls and the
        // spare height goes to the pager, which grows past its minimum.
        if (window.height() < 1000) {
            EXPECT_GT(bar->maximum(), 0) << "the body scrolls";
        } else {
            EXPECT_EQ(bar->maximum(), 0) << "a tall window shows everything";
            EXPECT_GT(pager->height(), pager->minimumHeight()) << "the pager takes the height left";
        }
        closeModalDialog(viewer);
        ASSERT_TRUE(pumpUntil([&] { return !viewer_; }));
    }
}

TEST_F(ArtifactVersionViewerTest, TextsAreSelectableAndTheirLinksDoNothing)
{
    KnowledgeOpenedLinks links;
    const QList<KnowledgeArtifact> drafts = threeDrafts();
    open(drafts[1], drafts);
    // Page 1 is the one in view and so the one that is built. Its draft contains a link, which
    // must do nothing while the text stays selectable.
    auto* text = viewer_->pager()->pageAt(1)->findChild<MarkdownView*>();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->linksInert());
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST_F(ArtifactVersionViewerTest, CompareClosesTheViewerAndOpensTheDraftsOldestFirstWithTheShownOneLeft)
{
    const QList<KnowledgeArtifact> drafts = threeDrafts();
    open(drafts[1], drafts);
    QTest::mouseClick(viewer_->findChild<QWidget*>(QStringLiteral("versionCompare")), Qt::LeftButton);
    // The viewer closes on its own time, so the test waits before it reads the route.
    EXPECT_TRUE(pumpUntil([&] { return !viewer_ || !viewer_->isVisible(); }));
    const DiffComparisonOptions options = lastCompare();
    // The viewer's order is turned round: files[0] is drafts[2], the oldest.
    EXPECT_EQ(fileNames(options.files), (QStringList{"第一稿", "第二稿", "第三稿"}));
    for (const QVariant& file : options.files) {
        EXPECT_EQ(diffFileFromVariant(file)->language, "markdown");
    }
    EXPECT_EQ(diffFileFromVariant(options.files[0])->modifiedTime, drafts[2].updatedAt);
    // The file gets the draft's Markdown source, link and all, not the rendered text.
    EXPECT_EQ(diffFileFromVariant(options.files[1])->content, "第二稿 [链接](https://example.com/x)");
    EXPECT_EQ(diffFileFromVariant(options.initialLeftFile)->name, "第二稿");
    // The right side is left open: an invalid variant means no file was chosen for it.
    EXPECT_FALSE(options.initialRightFile.isValid());
    EXPECT_EQ(options.title, "文件对比");
}

TEST_F(ArtifactVersionViewerTest, CompareWithFewerThanTwoDraftsSaysSo)
{
    const QList<KnowledgeArtifact> drafts = threeDrafts();
    open(drafts[0], {drafts[0]});
    const std::size_t before = RouteHistory::instance().backEntries().size();
    // Called directly, because a viewer with a single draft has no compare button to click. The
    // history must not grow and the viewer stays open under the message.
    viewer_->compareDraftVersions();
    EXPECT_EQ(visibleToasts(&window_), QStringList{"需要至少两个版本才能进行对比"});
    EXPECT_EQ(RouteHistory::instance().backEntries().size(), before);
    EXPECT_TRUE(viewer_ && viewer_->isVisible());
}

TEST_F(ArtifactVersionViewerTest, CompareAllDraftsPutsTheOldestLeftAndTheNewestRight)
{
    const QList<KnowledgeArtifact> drafts = threeDrafts();
    auto* page = host(new QWidget);
    QList<KnowledgeArtifact> withOthers = drafts;
    // A scratchpad between the drafts checks that other types are left out: four artifacts go in
    // and three files come out.
    withOthers.insert(1, KnowledgeArtifact::fromJson(Json{{"id", "x"}, {"type", "scratchpad"}}));
    compareAllDrafts(withOthers, page);
    const DiffComparisonOptions options = lastCompare();
    EXPECT_EQ(fileNames(options.files), (QStringList{"第一稿", "第二稿", "第三稿"}));
    EXPECT_EQ(diffFileFromVariant(options.initialLeftFile)->name, "第一稿");
    // Here both sides are set, the oldest and the newest draft, and the title differs from the one
    // used by the viewer's comparison.
    EXPECT_EQ(diffFileFromVariant(options.initialRightFile)->name, "第三稿");
    EXPECT_EQ(options.title, "文本对比");

    // Taken after the first comparison, so its route is already counted and any further entry
    // would show.
    const std::size_t before = RouteHistory::instance().backEntries().size();
    page->hide();
    compareAllDrafts(drafts, page);
    EXPECT_EQ(RouteHistory::instance().backEntries().size(), before) << "a page no longer shown opens nothing";
}

TEST_F(ArtifactVersionViewerTest, AnotherArtifactIsTakenOverAndTheSameOneChangesNothing)
{
    const QList<KnowledgeArtifact> drafts = threeDrafts();
    open(drafts[1], drafts);
    VersionPager* before = viewer_->pager();
    // The same artifact and list must not rebuild the pager, which would lose the reader's place;
    // the pointer stays the same.
    viewer_->setArtifact(drafts[1], drafts);
    EXPECT_EQ(viewer_->pager(), before);

    QList<KnowledgeArtifact> more = drafts;
    more.prepend(draft("d4", "第四稿", Json{{"draft", "第四稿正文"}}, "2023-12-31T22:00:00Z"));
    // With d4 in front, d1 moves from index 2 to 3. Its label stays v1, as 4 - 3 = 1: a new draft
    // does not renumber the older ones.
    viewer_->setArtifact(more[3], more);
    processPendingEvents();
    EXPECT_NE(viewer_->pager(), before);
    EXPECT_EQ(viewer_->versions().size(), 4);
    EXPECT_EQ(viewer_->currentIndex(), 3);
    EXPECT_EQ(title(), "第一稿");
    EXPECT_EQ(viewer_->versionLabel(), "v1");
    // The clock was not moved, so the new pager starts on its page instead of sliding there.
    EXPECT_DOUBLE_EQ(viewer_->pager()->position(), 3.0);
}

} // namespace
