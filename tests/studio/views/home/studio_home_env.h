/*
 * Gives each test a window, canned replies and a home page that can be opened and closed several
 * times in one test. SetUp registers the default replies and marks the feature guide as seen;
 * openPage then wires the services, adds the page to the window and returns once its first load is
 * over. The store, the recorded routes and the weak references to notification holders belong to
 * the fixture, so they carry over from one visit to the next. Replies, stored values and tasks_
 * must therefore be set before openPage, as the page uses them while it starts.
 */
#pragma once
// What the studio home's tests share: the studio test set-up with a themed
// window, a key-value store whose writes can be made to fail, replies for
// the studio list and the notification centre, and the home opened as the
// route opens it.
#include "studio/views/home/studio_home_page.h"
#include "studio/views/home/studio_list_view.h"
#include "studio/studio_services.h"

#include "studio/studio_test_env.h"

#include "core/storage/key_value_store.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "notifications/state/notification_cubit.h"
#include "support/kit_test_util.h"

#include <QMap>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace mofan::test {

inline const std::string kUnreadPath = "/api/v1/notifications/unread-count";
inline const std::string kNotificationListPath = "/api/v1/notifications";

// Values in memory; a write can be told to fail.
class StudioHomeTestStore : public KeyValueStore {
public:
    // A key that was never written gives a failure with an empty message, not an empty string, so
    // callers can tell "absent" from "stored as empty".
    QCoro::Task<Result<QString>> read(QString key) override
    {
        if (values.contains(key))
            co_return Result<QString>::right(values.value(key));
        co_return Result<QString>::left(ApiFailure(QString()));
    }
    // The attempt is counted before it can fail, so a test can wait on writes even when nothing is
    // stored. The exception travels in the task and reaches whoever awaits it.
    QCoro::Task<void> write(QString key, QString value) override
    {
        ++writes;
        if (failWrites)
            throw std::runtime_error("disk full");
        values.insert(key, value);
        co_return;
    }
    QCoro::Task<void> remove(QString key) override
    {
        values.remove(key);
        co_return;
    }

    // Tests fill and clear this map directly, which bypasses both failWrites and the writes
    // counter.
    QMap<QString, QString> values;
    bool failWrites = false;
    int writes = 0;
};

class StudioHomeEnv : public StudioTestEnv {
protected:
    void SetUp() override
    {
        StudioTestEnv::SetUp();
        replyStudios(Json::array(), 0, false);
        server_.replyJson("GET", kNotificationListPath,
                          ok(Json{{"notifications", Json::array()}, {"total_count", 0}, {"current_page", 1},
                                  {"has_more", false}, {"unread_count", 0}}));
        // The 3 here differs from the list reply's unread_count of 0, so a test that sees 3 knows
        // it came from this path.
        server_.replyJson("GET", kUnreadPath,
                          ok(Json{{"total_unread", 3}, {"studio_unread", 0}, {"high_priority_unread", 0},
                                  {"has_new", false}}));
        // With the key stored the guide stays away and does not cover the page. Tests of the guide
        // clear the store before they open the page.
        store_->values.insert(StudioHomePage::kTutorialKey, QStringLiteral("true"));
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(1280, 860);
        layout_ = new QVBoxLayout(window_.get());
        layout_->setContentsMargins(0, 0, 0, 0);
        showActive(window_.get());
    }
    void TearDown() override
    {
        // closePage searches the window for dialogs, so it has to run while the window still
        // exists.
        closePage();
        window_.reset();
        processPendingEvents();
    }
    void setBrightness(Brightness brightness)
    {
        window_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        processPendingEvents();
    }
    // Member ids are built from the studio's: "s1" with 2 members gives "s1-m0" and "s1-m1". The
    // "vh" values restart at 0 for each studio.
    static Json studioWith(const std::string& id, const std::string& name, int members)
    {
        Json studio = studioJson(id, name);
        studio["description"] = "为" + name + "持续产出选题、写作与发布的内容团队";
        Json list = Json::array();
        for (int i = 0; i < members; ++i)
            list.push_back(memberJson(id + "-m" + std::to_string(i), "vh" + std::to_string(i)));
        studio["members"] = list;
        return studio;
    }
    // The total, page number and hasMore are sent as given and need not match the list, so two
    // studios can stand for the first of 45. A later call replaces the reply.
    void replyStudios(Json studios, int total, bool hasMore, int page = 1)
    {
        server_.replyJson("GET", kStudiosPath,
                          ok(Json{{"studios", std::move(studios)}, {"total_count", total}, {"current_page", page},
                                  {"has_more", hasMore}}));
    }
    // Call closePage before opening again, because page_ keeps just the latest page.
    StudioHomePage* openPage(const QVariant& extras = {})
    {
        StudioHomePage::Services services;
        services.store = store_;
        services.studio = newStudioCubit();
        services.quickTask = std::make_shared<QuickCreateTaskController>();
        services.makers = newStudioMakers();
        services.makeNotifications = [this] {
            auto cubit = NotificationCubit::create();
            // Kept weakly, so the list can show that the page let its holder go without itself
            // keeping the holder alive.
            madeNotifications_.push_back(cubit);
            return cubit;
        };
        services.open = [this](const QString& path, const QVariant& extra) { opened_.append({path, extra}); };
        services.tasks = tasks_;
        page_ = new StudioHomePage(std::move(services), extras, window_.get());
        layout_->addWidget(page_);
        page_->show();
        EXPECT_TRUE(pumpUntil([this] { return !page_->isInitialising(); }));
        processPendingEvents();
        return page_;
    }
    void closePage()
    {
        // Dialogs hang on the window and not on the page, so deleting the page would leave them
        // behind. processPendingEvents below carries out the deferred deletion.
        for (QWidget* dialog : window_->findChildren<QWidget*>(QStringLiteral("modalBarrier")))
            dialog->deleteLater();
        // Deleting null does nothing, so TearDown can call this after a test has already closed
        // the page.
        delete page_;
        page_ = nullptr;
        processPendingEvents();
    }
    StudioListView* list() const { return page_ ? page_->listView() : nullptr; }

    std::shared_ptr<StudioHomeTestStore> store_ = std::make_shared<StudioHomeTestStore>();
    std::shared_ptr<StudioTasksSegment> tasks_;
    std::vector<std::weak_ptr<NotificationCubit>> madeNotifications_;
    QList<QPair<QString, QVariant>> opened_;
    std::unique_ptr<ThemedFrame> window_;
    QVBoxLayout* layout_ = nullptr;
    StudioHomePage* page_ = nullptr;
};

} // namespace mofan::test
