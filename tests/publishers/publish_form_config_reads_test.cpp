// The server's settings of the Zhihu form on the publish page's work area:
// documents switched back and forth, each with a Zhihu record, build one
// form per switch; the forms read "get-zhihu-config" until a read succeeds,
// and then never again.
#include "publishers/publish_form_table.h"

#include "core/clock/fake_clock.h"
#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"
#include "publishing/forms/publish_components.h"
#include "publishing/forms/publish_forms.h"
#include "publishing/services/publish_form_config_api.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/publish_coordinator.h"
#include "publishing/views/publish_work_area.h"
#include "support/kit_test_util.h"
#include "workspace/services/document_service.h"
#include "workspace/workspace_test_env.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

PlatformEntity configReadsAccount()
{
    PlatformEntity account;
    account.id = QStringLiteral("za");
    account.platform = QStringLiteral("zhihu");
    account.platformUsername = QStringLiteral("知乎作者");
    return account;
}

// The record's id is "z" followed by the document's id, so document "1" owns "z1". formOf and the
// list of forms made rely on this to tell whose record a form shows.
Json configReadsRecord(const std::string& viewId)
{
    ViewZhihuEntity record;
    record.id = QStringLiteral("z") + QString::fromStdString(viewId);
    record.name = QStringLiteral("标题");
    ViewZhihuCookieEntity cookie;
    cookie.platform = QStringLiteral("zhihu");
    cookie.platformUsername = configReadsAccount().platformUsername;
    cookie.platformEntity = configReadsAccount();
    record.viewZhihuCookies = QList<ViewZhihuCookieEntity>{cookie};
    return record.toJson();
}

class PublishFormConfigReadsTest : public test::WorkspaceTestEnv {
protected:
    void SetUp() override
    {
        // The base goes first, because the lines below use its manager and its server.
        WorkspaceTestEnv::SetUp();
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
        // The fake clock is installed before the service and the bloc are made, so neither of them
        // can start out on the real one.
        Clock::setInstance(clock_);
        documents_ = std::make_shared<DocumentService>(manager_);
        bloc_ = initPublishIIBloc(manager_);
        replyServerCopiesOfViews();
        // The answer is built from the id in the request, so each document gets its own record.
        // With one fixed answer, a form showing the wrong document's record would go unnoticed.
        server_.handle("POST", PublishIIBloc::kViewDataPath, [](const test::RecordedRequest& request) {
            const std::string id = request.json()["view_id"].get<std::string>();
            return test::Reply::json(ok(Json{{"zhihu_views", Json::array({configReadsRecord(id)})}}));
        });
        // The settings are refused at first; the test replaces this answer once the first form has
        // been turned away.
        server_.replyJson("GET", kZhihuConfigPath, refused("稍后再试"));
        PublishIIState withAccount = bloc_->state();
        withAccount.platforms = {configReadsAccount()};
        bloc_->emit(withAccount);
        // The app's forms, each component made counted.
        const std::shared_ptr<PublishForms> real = platformPublishForms();
        // The wrapper notes the record's id and then hands over to the app's own forms, so the
        // component shown is the real one and made_ keeps the order in which forms were built.
        forms_->add(QStringLiteral("zhihu"), [this, real](const PublishRecord& record, const ViewEntity& document,
                                                          const PublishFormServices& services, QWidget* parent) {
            made_.append(record.id());
            return real->make(record, document, services, parent);
        });
        window_.resize(1400, 1000);
    }
    void TearDown() override
    {
        // The area goes first, while the bloc, the list and the clock it was given are still
        // alive. Queued events run before the bloc closes, and the global clock is reset last, so
        // nothing still running loses it.
        delete area_;
        test::processPendingEvents();
        bloc_->close();
        Clock::setInstance(nullptr);
    }

    void open(std::vector<Json> views)
    {
        list_ = listViews(std::move(views));
        PublishWorkAreaServices services;
        services.viewList = list_;
        services.documents = documents_;
        services.bloc = bloc_;
        // This is a plain pointer, so the fixture has to keep the clock alive for longer than the
        // area.
        services.clock = clock_.get();
        services.panel.forms = forms_;
        area_ = new PublishWorkArea({}, std::move(services), std::nullopt, {}, &window_);
        area_->setGeometry(0, 0, 1400, 1000);
        test::showActive(&window_);
    }
    // The component of the document's record in the panel of that document.
    ZhihuPublishComponent* formOf(const char* viewId) const
    {
        // Each link may still be missing while a document loads, so null is passed along and a
        // test can poll this function.
        PublishCoordinator* coordinator = area_ ? area_->coordinator() : nullptr;
        PublishAccountPanel* panel = coordinator ? coordinator->panel() : nullptr;
        auto* zhihu = panel ? qobject_cast<ZhihuPublishComponent*>(panel->form()) : nullptr;
        // Both the panel's document and the form's record have to match. During a switch the old
        // form can still be there, and it must not pass for the new one.
        const bool shown = zhihu && panel->view().id == QString::fromLatin1(viewId)
                           && zhihu->record().id == QStringLiteral("z") + QString::fromLatin1(viewId);
        return shown ? zhihu : nullptr;
    }
    void choose(const char* viewId)
    {
        // The loop runs over a copy of the views, because adding the event may change the list's
        // state while the loop is still going.
        for (const ViewEntity& view : QList(list_->state().views))
            if (view.id == QString::fromLatin1(viewId))
                list_->add(selectViewEvent(view));
    }
    // The condition never holds, so events are pumped for the whole span. This gives a surplus
    // form or request time to show up before the counts are checked.
    void settle() { (void)test::pumpUntil([] { return false; }, 100); }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::shared_ptr<DocumentService> documents_;
    std::shared_ptr<PublishIIBloc> bloc_;
    std::shared_ptr<ViewListBloc> list_;
    std::shared_ptr<PublishForms> forms_ = std::make_shared<PublishForms>();
    QStringList made_;
    QWidget window_;
    // Owned by the window as its parent, but deleted earlier in TearDown.
    PublishWorkArea* area_ = nullptr;
};

TEST_F(PublishFormConfigReadsTest, SwitchingDocumentsBuildsOneFormPerSwitchAndReadsTheConfigurationUntilItCame)
{
    open({viewJson("1"), viewJson("2")});
    ASSERT_TRUE(test::pumpUntil([&] { return formOf("1"); }));
    // Waiting for the request itself proves that the form did ask; a missing config alone would
    // look the same if it had never asked.
    ASSERT_TRUE(server_.waitForRequestsTo(kZhihuConfigPath, 1));
    settle();
    EXPECT_FALSE(formOf("1")->config()) << "refused";

    // The next form asks again; once it has the settings, the forms after it
    // take them without asking.
    server_.replyJson("GET", kZhihuConfigPath,
                      ok(Json{{"disclaimers", Json{{"spoiler", "剧透"}}}, {"apis", Json::object()}}));
    // The switch to "2" builds the second form, which gets the settings; the three after it have
    // to show them without another request.
    for (const char* next : {"2", "1", "2", "1"}) {
        SCOPED_TRACE(next);
        choose(next);
        ASSERT_TRUE(test::pumpUntil([&] { return formOf(next) && formOf(next)->config(); }));
        settle();
        EXPECT_EQ(formOf(next)->config()->spoiler, Nullable<QString>(QStringLiteral("剧透")));
    }
    // Five forms: the one from opening and one for each of the four switches.
    EXPECT_EQ(made_.join(u' ').toStdString(), "z1 z2 z1 z2 z1") << "one form per document shown";
    QStringList read;
    for (const test::RecordedRequest& request : server_.requestsTo(PublishIIBloc::kViewDataPath))
        read.append(QString::fromStdString(request.json()["view_id"].get<std::string>()));
    EXPECT_EQ(read.join(u' ').toStdString(), "1 2 1 2 1") << "the records of the document chosen, not of the one left";
    // The refused read of the first form and the successful one of the second. A third would mean
    // that a later form asked again; only one would mean that the refusal had been kept.
    EXPECT_EQ(server_.requestCount(kZhihuConfigPath), 2u);
}

} // namespace
} // namespace mofan
