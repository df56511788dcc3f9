// The template picker as a user meets it inside a creation form: what it
// loads for the form's choice and when it reloads, the spinner and the error
// texts, its heights collapsed and expanded, the two strips with their lazily
// built cards and arrows, the cards' choices, the editor opened from it, and
// the expanded flag shared by every form.
#include "article_templates/views/template_picker_view_env.h"

#include "article_templates/views/template_editor_dialog.h"
#include "article_templates/views/template_extraction_dialog.h"
#include "article_templates/views/template_text_field.h"

#include "kit/buttons/general_button.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/hover/tap_area.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

#include <future>
#include <optional>

using namespace mofan;
using namespace mofan::test;

namespace {

using Strip = TemplatePickerPanel::Strip;

// Runs the picker inside a form against the loopback server. A test first sets the replies with
// serveTemplates(), replyJson() or holdReplies(), then place() puts a panel into the form and
// rebuild() hands it new parameters. The checks read the panel's widgets, the holder's state() and
// the requests the server recorded. The panel replaces its contents when its state changes, so
// strips, cards and the summary are looked up again after such a step instead of being kept in a
// variable.
class TemplatePickerPanelTest : public TemplatePickerViewEnv {
protected:
    // The parameters of every list request as "user|system key=value ...",
    // user lists first: the two lists load at the same time, so the server
    // may see them in either order.
    std::vector<std::string> listRequests() const
    {
        std::vector<std::string> seen;
        for (const RecordedRequest& r : server_.requests()) {
            if (r.path != kUserTemplatesPath && r.path != kSystemTemplatesPath)
                continue;
            std::string line = r.path == kUserTemplatesPath ? "user" : "system";
            // A parameter that was not sent leaves no trace in the line, so "user domain_id=d1
            // page=1" also states that there was neither a sub-domain nor a track.
            for (const char* key : {"domain_id", "sub_domain_id", "track_id", "page"})
                if (r.hasParam(key))
                    line += std::string(" ") + key + "=" + r.param(key);
            seen.push_back(line);
        }
        // Comparing the two flags with > puts true, the user lines, first. The stable sort keeps
        // the recorded order among lines of the same kind, so a list requested twice stays
        // readable.
        std::stable_sort(seen.begin(), seen.end(), [](const std::string& a, const std::string& b) {
            return a.starts_with("user") > b.starts_with("user");
        });
        return seen;
    }

    // Replies to `path` wait until the returned promise is set.
    std::promise<void> holdReplies(const std::string& method, const std::string& path, Json reply)
    {
        // The handler has to be copyable, hence the shared future in place of a plain one. It
        // blocks the server's side until the caller sets the promise; once set, the future stays
        // ready and later requests are answered at once. A promise destroyed unset also ends the
        // wait, so a test that stops early does not leave the handler blocked.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        server_.handle(method, path, [released, reply](const RecordedRequest&) {
            released.wait();
            return Reply::json(reply);
        });
        return release;
    }

    // Resizes the window so that the user strip shows `width` px of items.
    void setStripWidth(int width)
    {
        TemplateStrip* strip = panel_->strip(Strip::user);
        ASSERT_NE(strip, nullptr);
        // The window changes by as much as the strip should: a strip of 1200 px in a window of
        // 1280 px, asked for 900, gives a window of 980. This relies on the rest of the row
        // keeping its width, which the last assertion checks on a strip fetched anew.
        window_->resize(window_->width() - strip->width() + width, window_->height());
        layOut();
        ASSERT_EQ(panel_->strip(Strip::user)->width(), width);
    }

    // The position counts pixels of the grabbed image, which equal widget pixels at a device pixel
    // ratio of 1.
    static QColor pixelOf(QWidget* widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }
};

TEST_F(TemplatePickerPanelTest, StartLoadsTheUserListAndTheSystemListForTheFormsChoice)
{
    struct Case {
        const char* what;
        bool subDomain;
        bool track;
        std::vector<std::string> requests;
    };
    const std::vector<Case> cases{
        {"neither sub-domain nor track", false, false, {"user domain_id=d1 page=1"}},
        {"a sub-domain", true, false, {"user domain_id=d1 sub_domain_id=s1 page=1", "system domain_id=d1 sub_domain_id=s1 page=1"}},
        {"a track", false, true, {"user domain_id=d1 track_id=t1 page=1", "system domain_id=d1 track_id=t1 page=1"}},
        {"both", true, true,
         {"user domain_id=d1 sub_domain_id=s1 track_id=t1 page=1",
          "system domain_id=d1 sub_domain_id=s1 track_id=t1 page=1"}},
    };
    serveTemplates(2, 3);
    for (const Case& c : cases) {
        // The system list of an earlier form is still in the holder.
        templates_ = std::make_shared<AIArticleTemplateBloc>();
        // Fills the fresh holder with three system templates for another sub-domain. Without them
        // the first case could not tell a list that was emptied from one that was never loaded.
        templates_->add(AIArticleTemplateEventLoadSystemTemplates{QStringLiteral("d1"), QStringLiteral("x"), {}});
        settle();
        ASSERT_EQ(state().systemTemplates.size(), 3);
        // The filling above sent a request of its own, which must not count as the panel's.
        server_.clearRequests();

        TemplatePickerPanel::Params params = formParams();
        params.subDomain = c.subDomain ? Nullable<CreationSubDomain>(pickerSubDomain("s1")) : Nullable<CreationSubDomain>();
        params.track = c.track ? Nullable<CreationTrack>(pickerTrack("t1")) : Nullable<CreationTrack>();
        place(params);
        EXPECT_EQ(listRequests(), c.requests) << c.what;
        EXPECT_EQ(state().userTemplates.size(), 2) << c.what;
        // With neither choice no system request goes out, so the 0 can only come from the panel
        // having the old list dropped.
        EXPECT_EQ(state().systemTemplates.size(), c.subDomain || c.track ? 3 : 0)
            << c.what << ": without either the system list is emptied";
        // Makes room for the next case, which places its own panel on a new holder.
        delete panel_;
    }
}

TEST_F(TemplatePickerPanelTest, ARebuildReloadsOnlyWhatItsNewChoiceNeeds)
{
    serveTemplates(2, 3);
    place();
    struct Case {
        const char* what;
        QString domain;
        QString subDomain;
        QString track;
        std::vector<std::string> requests;
    };
    // The order matters, since each case starts from the parameters the one before it left: "all
    // equal" repeats d1, s2, t2. A new track or sub-domain reloads only the system list, a new
    // domain reloads both, and clearing both choices sends nothing.
    const std::vector<Case> cases{
        {"another track only", "d1", "s1", "t2", {"system domain_id=d1 sub_domain_id=s1 track_id=t2 page=1"}},
        {"another sub-domain only", "d1", "s2", "t2", {"system domain_id=d1 sub_domain_id=s2 track_id=t2 page=1"}},
        {"all equal", "d1", "s2", "t2", {}},
        {"another domain", "d2", "s2", "t2",
         {"user domain_id=d2 sub_domain_id=s2 track_id=t2 page=1",
          "system domain_id=d2 sub_domain_id=s2 track_id=t2 page=1"}},
        {"sub-domain and track cleared", "d2", "", "", {}},
    };
    for (const Case& c : cases) {
        server_.clearRequests();
        // Starts from the parameters in use and replaces just the three that decide about loading.
        TemplatePickerPanel::Params params = params_;
        params.domainId = c.domain;
        params.subDomain = c.subDomain.isEmpty() ? Nullable<CreationSubDomain>()
                                                 : Nullable<CreationSubDomain>(pickerSubDomain(c.subDomain));
        params.track = c.track.isEmpty() ? Nullable<CreationTrack>() : Nullable<CreationTrack>(pickerTrack(c.track));
        rebuild(params);
        EXPECT_EQ(listRequests(), c.requests) << c.what;
    }
    EXPECT_TRUE(state().systemTemplates.isEmpty()) << "clearing both empties the system strip";
    EXPECT_EQ(panel_->strip(Strip::system), nullptr);
}

TEST_F(TemplatePickerPanelTest, WhileAListLoadsOrASaveRunsOnlyASpinnerStandsInPlaceOfThePanel)
{
    // Only the user list is held back; the system list is answered at once, so the test can look
    // at the moment when one of the two is still loading.
    std::promise<void> release =
        holdReplies("GET", kUserTemplatesPath, ok(templatePage(templateList("u", 1, 1), 1)));
    server_.replyJson("GET", kSystemTemplatesPath, ok(templatePage(Json::array({systemTemplateJson("s1")}), 1)));
    // Elsewhere the lists have loaded by the time place() returns, which cannot happen while a
    // reply is held. So the panel is put in by hand, and panel_ and params_ are set for the
    // helpers that use them.
    auto* panel = new TemplatePickerPanel(formParams());
    panel_ = panel;
    params_ = formParams();
    host_->insertWidget(0, panel);
    layOut();
    // Waits until the system list is done, so that the spinner seen next is due to the user list
    // alone.
    ASSERT_TRUE(pumpUntil([this] { return !state().isLoadingSystem; }));
    layOut();
    EXPECT_NE(panel->spinner(), nullptr);
    EXPECT_TRUE(panel->spinner()->isVisible());
    EXPECT_EQ(panel->box(), nullptr) << "the user list still loads";
    EXPECT_TRUE(textsIn(panel).isEmpty());
    release.set_value();
    settle();
    EXPECT_EQ(panel->spinner(), nullptr);
    ASSERT_NE(panel->box(), nullptr);

    // A save shows the spinner too.
    std::promise<void> releaseSave = holdReplies("POST", kUpdateTemplatePath, ok(nullptr));
    // The save goes straight to the holder, without the editor: the panel follows the holder's
    // state, whoever started the save.
    templates_->add(AIArticleTemplateEventSaveTemplate{userTemplate(0)});
    layOut();
    EXPECT_NE(panel->spinner(), nullptr);
    EXPECT_EQ(panel->box(), nullptr);
    releaseSave.set_value();
    settle();
    EXPECT_NE(panel->box(), nullptr);
}

TEST_F(TemplatePickerPanelTest, AfterAFailureTheErrorTextsStandInTheErrorColour)
{
    server_.replyJson("GET", kUserTemplatesPath, refused("列表不可用"));
    server_.replyJson("GET", kSystemTemplatesPath, ok(templatePage(Json::array(), 0)));
    place();
    ASSERT_NE(panel_->errorText(), nullptr);
    EXPECT_EQ(panel_->box(), nullptr);
    ASSERT_TRUE(state().errorMessageUser.hasValue());
    EXPECT_TRUE(state().errorMessageUser->contains("列表不可用"));
    // The text is the user list's message, the separator and the system list's message. The system
    // list loaded well, so nothing follows the separator.
    EXPECT_EQ(panel_->errorText()->text(), *state().errorMessageUser + " - ");
    EXPECT_EQ(panel_->errorText()->textColor(), themeOf(panel_).colorScheme().error);

    // A failed save: the holder's fixed text and no system message.
    serveTemplates(1, 0);
    // The new domain makes both lists load again, which takes the error away and brings the box
    // back. The same parameters would send no request.
    rebuild([this] {
        TemplatePickerPanel::Params p = params_;
        p.domainId = QStringLiteral("d2");
        return p;
    }());
    ASSERT_NE(panel_->box(), nullptr);
    server_.replyJson("POST", kUpdateTemplatePath, refused("不行"));
    templates_->add(AIArticleTemplateEventSaveTemplate{userTemplate(0)});
    settle();
    ASSERT_NE(panel_->errorText(), nullptr);
    // The server's own words are not passed on here, unlike those of a failed list.
    EXPECT_EQ(panel_->errorText()->text(), "保存模版失败 - ");
}

TEST_F(TemplatePickerPanelTest, TheBoxIsAsHighAsItsStateAsks)
{
    struct Case {
        const char* what;
        bool expanded;
        bool chosen;
        int systemCount;
        int height;
    };
    // Collapsed, the box is 66 px high for the header alone and 160 px with the summary of a
    // choice. Expanded, a choice makes no difference: 660 px with both strips, 400 px when there
    // are no system templates to show.
    const std::vector<Case> cases{
        {"collapsed without a choice", false, false, 3, 66},
        {"collapsed with a choice", false, true, 3, 160},
        {"expanded with system templates", true, false, 3, 660},
        {"expanded with a choice", true, true, 3, 660},
        {"expanded without system templates", true, false, 0, 400},
    };
    for (const Case& c : cases) {
        serveTemplates(2, c.systemCount);
        // The flag belongs to a shared instance, not to the panel, so it is set for each case
        // before the panel is built.
        CreationPanelExpansion::instance().templatesExpanded = c.expanded;
        TemplatePickerPanel::Params params = formParams();
        place(params);
        if (c.chosen)
            choose(userTemplate(1));
        layOut();
        ASSERT_NE(panel_->box(), nullptr) << c.what;
        EXPECT_EQ(panel_->box()->height(), c.height) << c.what;
        const QStringList texts = textsIn(panel_->box());
        EXPECT_TRUE(texts.contains("选择模板")) << c.what;
        EXPECT_EQ(texts.contains("我的模版"), c.expanded) << c.what;
        EXPECT_EQ(texts.contains("系统推荐"), c.expanded && c.systemCount > 0) << c.what;
        // The summary stands in for the strips, so it needs both conditions: collapsed and
        // something chosen.
        EXPECT_EQ(panel_->summary() != nullptr, !c.expanded && c.chosen) << c.what;
        if (!c.expanded && !c.chosen) {
            EXPECT_EQ(texts, QStringList{"选择模板"}) << c.what << ": the header only";
        }
        delete panel_;
    }
}

TEST_F(TemplatePickerPanelTest, TheCollapsedSummaryShowsTheChoiceAndExpandsThePanel)
{
    serveTemplates(2, 1);
    CreationPanelExpansion::instance().templatesExpanded = false;
    place();
    choose(userTemplate(0));
    layOut();
    QWidget* summary = panel_->summary();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->findChild<TemplateIconSquare*>("templateIcon")->text(), "📝");
    EXPECT_EQ(textsIn(summary), (QStringList{"模版", "1 个章节", "更改"}));

    // Tries both ways to expand: the button, then a press near the summary's corner, away from the
    // button. Expanding takes the summary away, so the second round asks the panel for the new one
    // instead of using the pointer from above.
    for (const bool onChange : {true, false}) {
        if (onChange)
            click(summary->findChild<GeneralButton*>("changeTemplate"));
        else
            clickAt(panel_->summary(), QPoint(4, 4));
        EXPECT_TRUE(CreationPanelExpansion::instance().templatesExpanded);
        EXPECT_EQ(panel_->box()->height(), 660);
        // Collapses the panel again, which restores the 160 px summary for the next round.
        click(panel_->findChild<TapArea*>("templatesToggle"));
        EXPECT_FALSE(CreationPanelExpansion::instance().templatesExpanded);
        EXPECT_EQ(panel_->box()->height(), 160);
    }
    // The one entry comes from choose() above.
    EXPECT_EQ(choices_.size(), 1) << "neither expanding nor collapsing chooses";
}

TEST_F(TemplatePickerPanelTest, TheUserStripEndsWithTheNewTemplateCardWhichStandsAloneWithoutTemplates)
{
    serveTemplates(3, 2);
    place();
    TemplateStrip* strip = panel_->strip(Strip::user);
    ASSERT_NE(strip, nullptr);
    // Three templates and the new-template card.
    EXPECT_EQ(strip->count(), 4);
    EXPECT_EQ(strip->height(), 230);
    for (int i = 0; i < 3; ++i) {
        auto* c = qobject_cast<TemplateCard*>(strip->builtItem(i));
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(c->articleTemplate()->id, "u" + QString::number(i + 1));
        EXPECT_EQ(c->size(), QSize(280, 230));
        // 280 px of card and 16 px of gap make 296, so the cards start at 0, 296 and 592.
        EXPECT_EQ(c->x(), i * 296) << "a card and its 16 px gap";
    }
    EXPECT_NE(qobject_cast<NewTemplateCard*>(strip->builtItem(3)), nullptr);
    EXPECT_EQ(panel_->strip(Strip::system)->count(), 2) << "no new-template card among the system ones";
    EXPECT_EQ(panel_->loneNewTemplateCard(), nullptr);

    serveTemplates(0, 2);
    // Changing the domain is what makes the panel ask for the user list again and get the empty
    // one.
    rebuild([this] {
        TemplatePickerPanel::Params p = params_;
        p.domainId = QStringLiteral("d2");
        return p;
    }());
    EXPECT_EQ(panel_->strip(Strip::user), nullptr);
    QWidget* lone = panel_->loneNewTemplateCard();
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->size(), QSize(280, 230));
    EXPECT_TRUE(textsIn(panel_->box()).contains("我的模版"));
    EXPECT_TRUE(textsIn(lone).contains("新建模版"));
    const QWidget* part = lone->parentWidget();
    // Centres of integer rectangles are rounded, so a difference of 1 px is allowed.
    EXPECT_NEAR(lone->geometry().center().x(), part->rect().center().x(), 1) << "centred";
}

TEST_F(TemplatePickerPanelTest, OnlyTheCardsInViewAreBuilt)
{
    serveTemplates(300, 20);
    place();
    TemplateStrip* strip = panel_->strip(Strip::user);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->count(), 301);
    // The division gives the whole items that fit and the 1 adds a partly visible one: at 296 px
    // an item, a strip of 1200 px gives 4 + 1 = 5.
    const int visible = strip->width() / TemplateStrip::kItemExtent + 1;
    EXPECT_LE(strip->builtCount(), visible);
    EXPECT_EQ(strip->builtItem(200), nullptr);
    // Brings item 200 to the left edge, at 59200 px. It was not built before, as the line above
    // checks.
    strip->scrollBar()->setValue(200 * TemplateStrip::kItemExtent);
    layOut();
    EXPECT_NE(qobject_cast<TemplateCard*>(strip->builtItem(200)), nullptr) << "built as it scrolls in";
    // Twice the number in view leaves room for cards that remain from the place scrolled away
    // from.
    EXPECT_LE(strip->builtCount(), 2 * visible);
}

TEST_F(TemplatePickerPanelTest, ArrowsShowOnlyTowardsWhereTheStripCanScroll)
{
    serveTemplates(3, 0);
    place();
    TemplateStrip* strip = panel_->strip(Strip::user);
    // Three templates and the new-template card take four items, so the strip must be at least
    // that wide for the arrows to have no use.
    ASSERT_GE(strip->width(), 4 * TemplateStrip::kItemExtent);
    EXPECT_FALSE(strip->leftArrow()->isVisible()) << "the cards fit";
    EXPECT_FALSE(strip->rightArrow()->isVisible()) << "the cards fit";

    // Four items take 1184 px, the gap after the last one included. A strip of 934 px therefore
    // leaves exactly 250 px to scroll.
    setStripWidth(4 * TemplateStrip::kItemExtent - 250);
    strip = panel_->strip(Strip::user);
    ASSERT_EQ(strip->scrollBar()->maximum(), 250);
    struct Case {
        int position;
        bool left;
        bool right;
    };
    // The start, a place in between and the end: an arrow goes away only when its own side has
    // nothing left.
    for (const Case& c : {Case{0, false, true}, Case{100, true, true}, Case{250, true, false}}) {
        strip->scrollBar()->setValue(c.position);
        layOut();
        EXPECT_EQ(strip->canScrollLeft(), c.left) << c.position;
        EXPECT_EQ(strip->canScrollRight(), c.right) << c.position;
        EXPECT_EQ(strip->leftArrow()->isVisible(), c.left) << c.position;
        EXPECT_EQ(strip->rightArrow()->isVisible(), c.right) << c.position;
    }
    // The arrows are fixed to the strip's edges, 40 px wide over its full height, and do not move
    // with the cards.
    EXPECT_EQ(strip->leftArrow()->geometry(), QRect(0, 0, 40, 230));
    EXPECT_EQ(strip->rightArrow()->geometry(), QRect(strip->width() - 40, 0, 40, 230));
}

TEST_F(TemplatePickerPanelTest, TheArrowsLeaveTheCardsControlsUnderThemToTheCards)
{
    serveTemplates(12, 0);
    place();
    // Three whole cards, the last one ending at the strip's right edge.
    setStripWidth(3 * TemplateStrip::kItemExtent - TemplateStrip::kItemGap);
    TemplateStrip* strip = panel_->strip(Strip::user);
    // One item further, u2 starts at 0 and u4 covers 592 to 872, the strip's right edge. There are
    // cards beyond both sides, so both arrows show and lie over these two cards.
    strip->scrollBar()->setValue(TemplateStrip::kItemExtent);
    layOut();
    ASSERT_TRUE(strip->leftArrow()->isVisible());
    ASSERT_TRUE(strip->rightArrow()->isVisible());
    TemplateCard* first = card(Strip::user, "u2");
    TemplateCard* last = card(Strip::user, "u4");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(first->mapTo(strip, QPoint(0, 0)).x(), 0) << "the first card starts under the left arrow";
    struct Case {
        const char* what;
        QWidget* control;
        TemplateCard* owner;
    };
    const std::vector<Case> cases{
        {"the first card's icon", first->findChild<QWidget*>("templateIcon"), first},
        {"the last card's details button", last->detailsButton(), last},
        {"the last card's edit button", last->editButton(), last},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.control, nullptr) << c.what;
        const QPoint centre = c.control->mapTo(window_.get(), c.control->rect().center());
        // Finds the topmost widget at the control's centre, the one a real press would reach.
        QWidget* hit = window_->childAt(centre);
        // The hit may be the card itself or something inside it; an arrow is neither, so it fails
        // the check.
        EXPECT_TRUE(hit && (hit == c.owner || c.owner->isAncestorOf(hit))) << c.what << " lies under an arrow";
    }
    // Each arrow still answers at its middle.
    for (TapArea* arrow : {strip->leftArrow(), strip->rightArrow()})
        EXPECT_EQ(window_->childAt(arrow->mapTo(window_.get(), arrow->rect().center())), arrow)
            << arrow->objectName().toStdString();
}

TEST_F(TemplatePickerPanelTest, AnArrowMovesTheStripByOneCardWithinItsRangeOver300Ms)
{
    serveTemplates(12, 0);
    place();
    struct Case {
        const char* what;
        int extent;
        int from;
        bool forward;
        int to;
    };
    // An item is 296 px. From 100 to the right that gives 396, or 250 where the range ends there;
    // from 400 to the left it gives 104, and from 100 it would go below zero and stops at 0.
    const std::vector<Case> cases{
        {"right, limited to the extent", 250, 100, true, 250},
        {"right, a whole card", 1000, 100, true, 396},
        {"left, a whole card", 1000, 400, false, 104},
        {"left, not below the start", 1000, 100, false, 0},
    };
    for (const Case& c : cases) {
        // Twelve templates and the new-template card take 13 items, 3848 px. Taking the extent off
        // leaves the strip's width: 3598 px for 250 px of scrolling, 2848 px for 1000.
        setStripWidth(12 * TemplateStrip::kItemExtent + TemplateStrip::kItemExtent - c.extent);
        TemplateStrip* strip = panel_->strip(Strip::user);
        ASSERT_EQ(strip->scrollBar()->maximum(), c.extent) << c.what;
        strip->scrollBar()->setValue(c.from);
        layOut();
        click(c.forward ? strip->rightArrow() : strip->leftArrow());
        // Half of the 300 ms on the faked clock: the strip must have left its start without having
        // reached its goal.
        advance(150);
        const int midway = strip->scrollBar()->value();
        EXPECT_GT(std::abs(midway - c.from), 0) << c.what;
        EXPECT_LT(std::abs(midway - c.from), std::abs(c.to - c.from)) << c.what << ": still under way";
        advance(150);
        EXPECT_EQ(strip->scrollBar()->value(), c.to) << c.what;
        // As long again shows that the strip rests at its goal and nothing moves it on.
        advance(300);
        EXPECT_EQ(strip->scrollBar()->value(), c.to) << c.what;
    }
}

TEST_F(TemplatePickerPanelTest, AStripThatIsNotShownIgnoresPresses)
{
    serveTemplates(12, 0);
    place();
    setStripWidth(3 * TemplateStrip::kItemExtent);
    // A position away from both ends, so that a wrong move in either direction would show.
    panel_->strip(Strip::user)->scrollBar()->setValue(500);
    ASSERT_EQ(panel_->strip(Strip::system), nullptr);
    // There are no system templates and so no strip to move; the call has to cope with that, and
    // must not move the user strip in its place.
    panel_->scrollTemplateList(Strip::system, true);
    panel_->scrollTemplateList(Strip::system, false);
    // Longer than the 300 ms a move takes, so one that had started by mistake would be over.
    advance(400);
    EXPECT_EQ(panel_->strip(Strip::user)->scrollBar()->value(), 500) << "the other strip stays";
    click(panel_->findChild<TapArea*>("templatesToggle"));
    ASSERT_EQ(panel_->strip(Strip::user), nullptr) << "collapsed";
    // Collapsing has removed the user strip as well. The call must leave the panel as it is, at
    // the 66 px of its header.
    panel_->scrollTemplateList(Strip::user, true);
    advance(400);
    EXPECT_EQ(panel_->box()->height(), 66);
}

TEST_F(TemplatePickerPanelTest, AStripKeepsItsPlaceWhenTheChoiceRebuildsThePanel)
{
    serveTemplates(12, 0);
    place();
    setStripWidth(3 * TemplateStrip::kItemExtent);
    // Five items of 296 px put u6, the sixth card, at the left edge at 1480 px.
    panel_->strip(Strip::user)->scrollBar()->setValue(5 * TemplateStrip::kItemExtent);
    layOut();
    TemplateCard* sixth = card(Strip::user, "u6");
    ASSERT_NE(sixth, nullptr);
    click(sixth->chooseButton());
    ASSERT_EQ(choices_.size(), 1);
    // The choice has rebuilt the panel, so this may be a new strip. It must have taken over the
    // position, or the user would be thrown back to the first card.
    EXPECT_EQ(panel_->strip(Strip::user)->scrollBar()->value(), 5 * TemplateStrip::kItemExtent);
    ASSERT_NE(card(Strip::user, "u6"), nullptr);
    EXPECT_TRUE(card(Strip::user, "u6")->isSelected());
}

TEST_F(TemplatePickerPanelTest, TheChosenCardIsMarkedAndEveryClickOnACardGoesToTheHost)
{
    serveTemplates(3, 2);
    place();
    choose(userTemplate(1));
    layOut();
    ASSERT_EQ(choices_.size(), 1);
    const QColor primary = themeOf(panel_).colorScheme().primary;
    for (const QString& id : QStringList{"u1", "u2", "u3"}) {
        TemplateCard* c = card(Strip::user, id);
        ASSERT_NE(c, nullptr) << id.toStdString();
        const bool chosen = id == "u2";
        EXPECT_EQ(c->isSelected(), chosen) << id.toStdString();
        EXPECT_EQ(c->chooseButton()->params().text, chosen ? "取消选择" : "选择") << id.toStdString();
        // Half-way down, the left border is straight, so the corners do not affect the two pixels
        // read below.
        const int mid = c->height() / 2;
        // Columns 0 and 1 must both have the primary colour on the chosen card, and neither on the
        // others.
        EXPECT_EQ(pixelOf(c, QPoint(0, mid)) == primary, chosen) << id.toStdString() << ": the border's outer pixel";
        EXPECT_EQ(pixelOf(c, QPoint(1, mid)) == primary, chosen) << id.toStdString() << ": 2 px wide";
    }

    // "取消选择" hands the chosen one back; the host un-chooses it.
    click(card(Strip::user, "u2")->chooseButton());
    ASSERT_EQ(choices_.size(), 2);
    // Compares the pointers: the host gets the very object it had chosen, which is how it can tell
    // that the choice is to be undone. Entry 0 is the one from choose().
    EXPECT_EQ(choices_.at(1).get(), userTemplate(1).get());
    EXPECT_FALSE(card(Strip::user, "u2")->isSelected());

    // A click anywhere else on a card chooses it, a system one as well.
    TemplateCard* system = card(Strip::system, "s2");
    ASSERT_NE(system, nullptr);
    // Aims at the description and not at a button, so the press belongs to the card as a whole.
    clickAt(system, QPoint(system->width() / 2, system->descriptionText()->geometry().center().y()));
    ASSERT_EQ(choices_.size(), 3);
    EXPECT_EQ(choices_.at(2).get(), systemTemplate(1).get());
    EXPECT_TRUE(card(Strip::system, "s2")->isSelected());
    EXPECT_EQ(state().selectedTemplate.get(), systemTemplate(1).get());
}

TEST_F(TemplatePickerPanelTest, TheUsersOwnTemplatesOfferEditingAndTheirUseCount)
{
    server_.replyJson("GET", kUserTemplatesPath,
                      ok(templatePage(Json::array({templateJson("u1", "常用"), [] {
                                                       Json unused = templateJson("u2", "新的");
                                                       // A template not used yet has no count text at all,
                                                       // instead of one that says 0. The other template
                                                       // keeps the count it comes with, shown as 3.
                                                       unused["creation_count"] = 0;
                                                       return unused;
                                                   }()}),
                                      2)));
    server_.replyJson("GET", kSystemTemplatesPath, ok(templatePage(Json::array({systemTemplateJson("s1")}), 1)));
    place();
    struct Case {
        Strip strip;
        const char* id;
        bool edit;
        const char* count;
    };
    // A null count stands for "no count text". The system template has neither that nor an edit
    // button, even though it is the same kind of card.
    for (const Case& c : {Case{Strip::user, "u1", true, "3 次生成"}, Case{Strip::user, "u2", true, nullptr},
                          Case{Strip::system, "s1", false, nullptr}}) {
        TemplateCard* t = card(c.strip, c.id);
        ASSERT_NE(t, nullptr) << c.id;
        EXPECT_EQ(t->editButton() != nullptr, c.edit) << c.id;
        if (t->editButton()) {
            EXPECT_EQ(t->editButton()->tooltip()->message(), "编辑模版");
        }
        EXPECT_EQ(t->detailsButton()->tooltip()->message(), "模版详情");
        EXPECT_EQ(t->sectionCountText()->text(), "1 个章节");
        if (c.count) {
            // If the text is missing, an empty string is compared, so the test fails with a
            // message instead of reading through a null pointer.
            EXPECT_EQ(t->creationCountText() ? t->creationCountText()->text() : QString(), c.count) << c.id;
        } else {
            EXPECT_EQ(t->creationCountText(), nullptr) << c.id;
        }
    }
}

TEST_F(TemplatePickerPanelTest, TheEditorOpensAt70PercentAndASaveReloadsTheUserList100MsLater)
{
    serveTemplates(2, 1);
    place();
    click(card(Strip::user, "u1")->editButton()->button());
    auto* editor = dialog<TemplateEditorDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->size(), QSize(896, 602)) << "70 % of 1280 x 860";
    EXPECT_EQ(editor->title()->text(), "编辑模版");
    EXPECT_EQ(editor->nameField()->text(), "模版");

    // Holding the reply keeps the save running while the clock moves past the moment of the
    // reload.
    std::promise<void> release = holdReplies("POST", kUpdateTemplatePath, ok(nullptr));
    // Drops the requests from loading the panel, so the counts below start at 0.
    server_.clearRequests();
    click(editor->saveButton());
    EXPECT_EQ(dialog<TemplateEditorDialog>(), nullptr) << "saving closes the editor";
    ASSERT_TRUE(pumpUntil([this] { return server_.requestCount(kUpdateTemplatePath) == 1; }));
    EXPECT_EQ(server_.lastRequest().json().at("id"), "u1");
    EXPECT_NE(panel_->spinner(), nullptr) << "the save runs";
    // With the next millisecond this pins the delay: nothing at 99 ms, and at 100 ms the reload is
    // due.
    advance(99);
    EXPECT_EQ(server_.requestCount(kUserTemplatesPath), 0u);
    advance(1);
    processPendingEvents();
    // The reload that fell due was dropped, not put off. The single one counted at the end
    // therefore belongs to the second save.
    EXPECT_EQ(server_.requestCount(kUserTemplatesPath), 0u) << "the holder drops a reload while the save runs";
    release.set_value();
    settle();
    EXPECT_NE(panel_->box(), nullptr);

    // Saved after the save has finished, the reload goes out.
    server_.replyJson("POST", kUpdateTemplatePath, ok(nullptr));
    click(card(Strip::user, "u2")->editButton()->button());
    editor = dialog<TemplateEditorDialog>();
    ASSERT_NE(editor, nullptr);
    click(editor->saveButton());
    // Lets the save finish before the clock moves on, so the reload at 100 ms finds the holder
    // free.
    settle();
    ASSERT_EQ(server_.requestCount(kUpdateTemplatePath), 2u);
    advance(100);
    settle();
    EXPECT_EQ(server_.requestCount(kUserTemplatesPath), 1u);
    // The reload is the last request sent, and it carries the form's domain and sub-domain.
    EXPECT_EQ(server_.lastRequest().param("domain_id"), "d1");
    EXPECT_EQ(server_.lastRequest().param("sub_domain_id"), "s1");
}

TEST_F(TemplatePickerPanelTest, TheNewTemplateCardOpensAnEmptyEditor)
{
    serveTemplates(1, 0);
    place();
    // With one template at index 0, index 1 is the new-template card.
    click(panel_->strip(Strip::user)->builtItem(1));
    auto* editor = dialog<TemplateEditorDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title()->text(), "新建模版");
    click(editor->cancelButton());
    EXPECT_EQ(dialog<TemplateEditorDialog>(), nullptr);
    // Moves past the 100 ms after which a save would reload, so that something sent late after
    // cancelling would be counted too.
    advance(200);
    EXPECT_EQ(server_.requestCount(kCreateTemplatePath), 0u);
}

TEST_F(TemplatePickerPanelTest, CollapsingThePickerInOneFormShowsItCollapsedInTheNext)
{
    serveTemplates(2, 1);
    place();
    EXPECT_EQ(panel_->box()->height(), 660);
    click(panel_->findChild<TapArea*>("templatesToggle"));
    EXPECT_EQ(panel_->box()->height(), 66);
    // Takes the first form's panel away, so what the next one knows about being collapsed can come
    // only from the shared flag.
    delete panel_;

    place();
    EXPECT_EQ(panel_->box()->height(), 66) << "a new form";
    // Collapsed from the start, the new panel has no strip either, not just a lower box.
    EXPECT_EQ(panel_->strip(Strip::user), nullptr);
}

} // namespace
