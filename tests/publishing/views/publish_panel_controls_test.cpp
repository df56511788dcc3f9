// The go-publish bar against the loopback server: what a press sends, that
// the button shows itself busy while a press waits, when a press sends
// nothing, the toast of a refused or unreachable job request and of failed
// checks; and the hint, the accounts-page button and the divider the page
// and the panel place.
#include "publishing/views/publish_panel_controls.h"

#include "core/clock/fake_clock.h"
#include "kit/feedback/toast.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "publishing/services/publish_job_api.h"
#include "publishing/views/publish_account_panel_env.h"
#include "shell/router/route_history.h"
#include "support/reply_gate.h"

#include <QTest>

namespace mofan {
namespace {

using test::panelAccount;
using test::panelDocument;
using test::panelRecord;
using test::panelStateWith;

// Clicks the publish button with real mouse events while a loopback server answers, then compares
// the requests received, the toasts on the host widget and the bloc's state. Most tests take the
// same path: emit a state, press, wait for a request or a toast, check. Replies come
// asynchronously, so the waits pump the event loop, while toast time moves only when a test
// advances the fake clock. A toast must be gone before the next one is awaited, as the helper
// expects exactly one visible. The small widgets at the end need neither bar nor clock.
constexpr const char* kGoPublishJobPath = PublishJobApi::kCreatePath;

// An id and a status are all a created job holds here, and that is enough for the run to start.
Json goPublishJob()
{
    return Json{{"id", "job-1"}, {"status", "pending"}};
}

class GoPublishTest : public ::testing::Test, protected test::PublishAccountPanelEnv {
protected:
    GoPublishTest()
    {
        // The fake clock goes in before the bar exists, so a toast shown later is timed by it and
        // not by real time.
        Clock::setInstance(clock_);
        bar_ = new GoPublishBar(bloc_, {}, &host_);
        bar_->setGeometry(0, 0, 400, GoPublishBar::kHeight);
        bar_->show();
    }
    ~GoPublishTest() override
    {
        // The bar goes first, while the environment's bloc and host are still alive: base classes
        // are destroyed only after this body. Pending events then run under the fake clock, before
        // it is taken out.
        delete bar_;
        test::processPendingEvents();
        Clock::setInstance(nullptr);
    }

    // A document with a Zhihu record bound to the user's Zhihu account.
    PublishIIState publishable(const ViewEntity& view)
    {
        // The account stands both in record r1 and in the platforms list. A listed account without
        // a record gets only the warning, so the record is what lets a press reach the server.
        PublishIIState state = panelStateWith(PublishIIState{}, {panelRecord("zhihu", "r1", panelAccount("z1", "zhihu"))});
        state.platforms = {panelAccount("z1", "zhihu")};
        state.selectView = view;
        return state;
    }
    void press()
    {
        // Pumping once runs what the click queued, but a server reply may take longer, so callers
        // still wait for their request or toast.
        QTest::mouseClick(bar_->button(), Qt::LeftButton);
        test::processPendingEvents();
    }
    QList<Toast*> toasts() const
    {
        QList<Toast*> shown;
        // A closed toast can remain a child of the host until its deletion runs, so visibility
        // decides what counts, not existence.
        for (Toast* toast : host_.findChildren<Toast*>())
            if (toast->isVisible())
                shown.append(toast);
        return shown;
    }
    // Waits for the press's one toast.
    Toast* toast()
    {
        // EXPECT is used because gtest's ASSERT macros cannot return from a function with a
        // result. After a timeout the caller gets null and has to assert on it.
        EXPECT_TRUE(test::pumpUntil([&] { return !toasts().isEmpty(); }));
        const QList<Toast*> shown = toasts();
        EXPECT_EQ(shown.size(), 1);
        return shown.isEmpty() ? nullptr : shown.back();
    }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>(QDateTime(QDate(2025, 3, 8), QTime(9, 0)));
    GoPublishBar* bar_ = nullptr;
};

TEST_F(GoPublishTest, TheBarIs58HighWithALineAlongItsTopAndTheButtonCentred)
{
    // The literal pins the height: comparing with kHeight would prove little, as the fixture sizes
    // the bar with that constant.
    EXPECT_EQ(bar_->height(), 58);
    EXPECT_EQ(bar_->button()->params().text, i18n("creation.goPublish"));
    EXPECT_EQ(bar_->button()->params().type, ButtonType::primary);
    EXPECT_TRUE(bar_->button()->isEnabled());
    // QRect::center() rounds to whole units, hence the tolerance of 1.
    EXPECT_NEAR(bar_->button()->geometry().center().x(), bar_->width() / 2, 1);
    const QImage image = test::renderWidget(bar_);
    // The bar is 400 wide, so x 200 on row 0 is the middle of the top line. The second sample, on
    // row 2 near the left edge, has to show another colour.
    EXPECT_EQ(image.pixelColor(200, 0), themeColorsOf(bar_).divider);
    EXPECT_NE(image.pixelColor(5, 2), themeColorsOf(bar_).divider) << "one unit only";
}

TEST_F(GoPublishTest, NothingToPublishSendsNoRequest)
{
    // No chosen document is no record to publish either.
    press();
    Toast* none = toast();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->type(), ToastType::warning);
    EXPECT_EQ(none->message(), i18n("platform.publish.validate_publish_views_empty"));
    // The clock stands still in this test, so the toast is closed by hand. Without that the next
    // wait would find the old toast and take it for the new one.
    none->close();
    none->deleteLater();
    test::processPendingEvents();

    PublishIIState noRecords;
    noRecords.platforms = {panelAccount("z1", "zhihu")};
    noRecords.selectView = panelDocument("doc1");
    // A video whose records all lie on article platforms has none to publish either.
    PublishIIState videoOnArticlePlatforms = panelStateWith(
        PublishIIState{}, {panelRecord("zhihu", "r1", panelAccount("z1", "zhihu")),
                           panelRecord("toutiao", "r2", panelAccount("t1", "toutiao")),
                           panelRecord("baijiahao", "r3", panelAccount("b1", "baijiahao")),
                           panelRecord("xiaohongshu", "r4", panelAccount("x1", "xiaohongshu"))});
    // Each account named by a record is listed as well, so it is the video type, not an unknown
    // account, that leaves nothing to publish.
    videoOnArticlePlatforms.platforms = {panelAccount("z1", "zhihu"), panelAccount("t1", "toutiao"),
                                         panelAccount("b1", "baijiahao"), panelAccount("x1", "xiaohongshu")};
    videoOnArticlePlatforms.selectView = panelDocument("v1", "video");
    for (const PublishIIState& state : {noRecords, videoOnArticlePlatforms}) {
        bloc_->emit(state);
        press();
        Toast* shown = toast();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->type(), ToastType::warning);
        EXPECT_EQ(shown->message(), i18n("platform.publish.validate_publish_views_empty"));
        shown->close();
        shown->deleteLater();
        test::processPendingEvents();
    }
    (void)test::pumpUntil([] { return false; }, 50);
    // Counted only after 50 ms of further pumping, since a request sent by mistake might not have
    // arrived right after the last toast.
    EXPECT_EQ(server_.requestCount(kGoPublishJobPath), 0u);
    EXPECT_FALSE(bloc_->state().isLocked);
}

TEST_F(GoPublishTest, APanelsPressPublishesNoOtherDocumentThanItsOwn)
{
    // The refusal ends the last press of this test without starting a run.
    server_.replyJson("POST", kGoPublishJobPath, refused("稍后再试"));
    // From here the button compares this id with the chosen document in the bloc and stays
    // disabled while they differ, as with doc2 against doc1 below.
    bar_->button()->setShownDocumentId(QStringLiteral("doc2"));
    // The panel shows doc2 while the bloc still holds doc1: its records are on their way.
    bloc_->emit(publishable(panelDocument("doc1")));
    EXPECT_FALSE(bar_->button()->isEnabled()) << "waiting for the shown document's records";
    press();
    EXPECT_TRUE(toasts().isEmpty()) << "no warning of missing accounts: they are on their way";
    EXPECT_EQ(server_.requestCount(kGoPublishJobPath), 0u);

    bloc_->emit(publishable(panelDocument("doc2")));
    EXPECT_TRUE(bar_->button()->isEnabled());
    press();
    ASSERT_TRUE(server_.waitForRequestsTo(kGoPublishJobPath, 1));
    EXPECT_EQ(server_.requestsTo(kGoPublishJobPath)[0].json()["view_id"], "doc2");
}

TEST_F(GoPublishTest, APressWhileTheJobIsAskedForOrTheRunIsCheckedSendsNoSecondJobAndTheButtonShowsItBusy)
{
    // Holding back the reply keeps the job request open for as long as the test needs to look at
    // the button. The handler captures the gate by value, so the shared pointer keeps it alive.
    auto gate = std::make_shared<test::ReplyGate>();
    const Json created = ok(goPublishJob());
    server_.handle("POST", kGoPublishJobPath, [gate, created](const test::RecordedRequest&) {
        gate->wait();
        return test::Reply::json(created);
    });
    // The run's checks wait on the document read.
    auto documentGate = std::make_shared<test::ReplyGate>();
    // Held back too, otherwise the checks could be over before the button is looked at. The reply
    // with code 1 and no data then ends the run, which releases the lock.
    server_.handle("POST", PublishIIBloc::kDocumentPath, [documentGate](const test::RecordedRequest&) {
        documentGate->wait();
        return test::Reply::json(Json{{"code", 1}, {"data", nullptr}, {"msg", "稍后"}});
    });
    bloc_->emit(publishable(panelDocument("doc1")));
    GoPublishButton* button = bar_->button();
    EXPECT_FALSE(button->isLoading());
    press();
    ASSERT_TRUE(server_.waitForRequestsTo(kGoPublishJobPath, 1));
    EXPECT_TRUE(button->isLoading()) << "the job is asked for";
    // This press falls between the job request and its reply, when the bloc is not yet what the
    // test relies on for the busy state.
    press();
    gate->open();
    // The document read shows that the job's reply has been taken and the run has begun, so the
    // busy state now has to come from the run.
    ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kDocumentPath, 1));
    ASSERT_TRUE(bloc_->state().isLocked);
    EXPECT_TRUE(button->isLoading()) << "the run is checked";
    press();
    documentGate->open();
    ASSERT_TRUE(test::pumpUntil([&] { return !bloc_->state().isLocked; }));
    // Three presses have been made by now, but only the first one sent a job.
    EXPECT_EQ(server_.requestCount(kGoPublishJobPath), 1u);
    EXPECT_FALSE(button->isLoading());

    // Once the run has ended, a press asks again.
    press();
    ASSERT_TRUE(server_.waitForRequestsTo(kGoPublishJobPath, 2));
}

TEST_F(GoPublishTest, TheJobBodyNamesTheDocumentAndItsFirstPicture)
{
    const auto media = [](const char* type, const char* url) {
        ViewMedia item;
        item.mediaType = QString::fromLatin1(type);
        item.mediaURL = QString::fromLatin1(url);
        return item;
    };
    const struct {
        const char* name;
        // An absent list and an empty one are different values here, and both have to give an
        // empty cover.
        Nullable<QList<ViewMedia>> media;
        const char* cover;
    } cases[] = {
        {"absent", {}, ""},
        {"empty", QList<ViewMedia>{}, ""},
        {"only a video", QList<ViewMedia>{media("video", "/v.mp4")}, ""},
        {"first image", QList<ViewMedia>{media("video", "/v.mp4"), media("image", "u/a.png"), media("image", "u/b.png")},
         "u/a.png"},
    };
    server_.replyJson("POST", kGoPublishJobPath, refused("稍后再试"));
    // The server counts over the whole test, so the first case waits for one request and the
    // fourth for four.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewEntity view = panelDocument("doc1");
        view.viewMedia = c.media;
        bloc_->emit(publishable(view));
        press();
        ASSERT_TRUE(server_.waitForRequestsTo(kGoPublishJobPath, ++sent));
        // The cover is the URL of the first item of type image, not of the first item: with
        // /v.mp4, u/a.png and u/b.png it is u/a.png.
        EXPECT_EQ(server_.requestsTo(kGoPublishJobPath).back().json().dump(),
                  (Json{{"view_id", "doc1"}, {"title", "西湖游记"}, {"cover", c.cover}}).dump())
            << "the keys in this order";
        // The press ends with the refusal's toast: a press before it would send nothing.
        ASSERT_TRUE(toast());
        clock_->advance(3000);
        ASSERT_TRUE(test::pumpUntil([&] { return toasts().isEmpty(); }));
    }
}

TEST_F(GoPublishTest, ACreatedJobStartsTheRunAtOnce)
{
    server_.replyJson("POST", kGoPublishJobPath, ok(goPublishJob()));
    bloc_->emit(publishable(panelDocument("doc1")));
    press();
    ASSERT_TRUE(server_.waitForRequestsTo(kGoPublishJobPath, 1));
    // The clock never moves: a run started without waiting reads the document.
    ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kDocumentPath, 1));
    // The run reads by the chosen document's id; the job's own id, job-1, is not part of the body.
    EXPECT_EQ(server_.requestsTo(PublishIIBloc::kDocumentPath).front().json(), (Json{{"view_id", "doc1"}}));
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(GoPublishTest, ARefusedOrUnreachableJobRequestShowsOneErrorAndTellsTheBlocNothing)
{
    server_.replyJson("POST", kGoPublishJobPath, refused("文档不存在"));
    bloc_->emit(publishable(panelDocument("doc1")));
    // The whole state is compared after each failure, so a lock or a changed time left behind
    // would show.
    const PublishIIState before = bloc_->state();

    for (const char* way : {"refused", "unreachable"}) {
        SCOPED_TRACE(way);
        // The address changes before the second press, so that request finds no listener. This is
        // why the server has counted one request at the end, not two.
        if (QLatin1String(way) == QLatin1String("unreachable"))
            settings_->setBaseUrl(test::refusedBaseUrl());
        press();
        Toast* shown = toast();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->type(), ToastType::error);
        // Not the missing accounts' notice: the accounts are there.
        EXPECT_EQ(shown->message(), QString::fromUtf8(kGoPublishJobFailedMessage));
        EXPECT_EQ(shown->seconds(), 3);
        clock_->advance(3000);
        test::processPendingEvents();
        EXPECT_TRUE(test::pumpUntil([&] { return toasts().isEmpty(); })) << "gone after its 3 s";
        EXPECT_EQ(bloc_->state(), before);
    }
    EXPECT_EQ(server_.requestCount(kGoPublishJobPath), 1u);
    EXPECT_EQ(server_.requestCount(PublishIIBloc::kDocumentPath), 0u);
}

TEST_F(GoPublishTest, FailedChecksShowTheirToastForFourSecondsThenClearTheirTime)
{
    PublishIIState passed = bloc_->state();
    // A time other than 0 together with validatePass is how the bloc reports finished checks to
    // the bar.
    passed.validateTime = 1741395600000;
    passed.validatePass = true;
    bloc_->emit(passed);
    test::processPendingEvents();
    EXPECT_TRUE(toasts().isEmpty()) << "checks that passed say nothing";

    // Copied from the passed state, so the time is the same in both: the toast has to appear even
    // though only the result and the errors changed.
    PublishIIState failed = passed;
    failed.validatePass = false;
    failed.validateErrors.insert("r1", {{"title", "标题太短"}});
    bloc_->emit(failed);
    Toast* shown = toast();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->type(), ToastType::error);
    EXPECT_EQ(shown->message(), i18n("platform.publish_validate_failed"));
    EXPECT_EQ(shown->seconds(), 4);
    EXPECT_EQ(bloc_->state().validateTime, 0);
    EXPECT_EQ(bloc_->state().validateErrors, failed.validateErrors) << "the errors stay for the panel";
    EXPECT_EQ(toasts().size(), 1) << "the cleared time shows nothing more";
}

class PanelControlsTest : public ::testing::Test, protected test::PublishAccountPanelEnv {};

TEST_F(PanelControlsTest, TheHintTheAccountsButtonAndTheDivider)
{
    // The widgets are locals with the host as parent. They are destroyed before it, which takes
    // them off its list of children, so nothing is deleted twice.
    NoViewChosenHint hint(&host_);
    hint.setGeometry(0, 0, 600, 200);
    hint.show();
    test::processPendingEvents();
    EXPECT_EQ(hint.text()->text(), i18n("creation.noChooseView"));
    EXPECT_EQ(hint.text()->geometry().top(), 30);
    EXPECT_NEAR(hint.text()->geometry().center().x(), 300, 1);
    EXPECT_EQ(hint.text()->textColor(), themeColorsOf(&hint).hint);

    GoBindAccountButton bind(&host_);
    bind.show();
    EXPECT_EQ(bind.params().text, i18n("emptyStates.goBindAccount"));
    EXPECT_EQ(bind.params().size, ButtonSize::small);
    QTest::mouseClick(&bind, Qt::LeftButton);
    // An ASSERT, because calling back() on an empty list is undefined.
    ASSERT_FALSE(RouteHistory::instance().backEntries().empty());
    EXPECT_EQ(RouteHistory::instance().backEntries().back().path, "/platform");

    PublishPanelDivider divider(&host_);
    // Only the width is set; the height passed is the divider's own, so the check for 1 tests the
    // widget and not this call.
    divider.resize(300, divider.height());
    EXPECT_EQ(divider.height(), 1);
    EXPECT_EQ(test::renderWidget(&divider).pixelColor(150, 0), themeColorsOf(&divider).divider);
}

} // namespace
} // namespace mofan
