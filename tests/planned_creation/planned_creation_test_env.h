/*
 * Lets a test drive a real TaskEditor and see what it asks of its surroundings. The fixture
 * installs the fake clock, SetUp signs a user in, and the test then queues replies, sets the
 * answer members and calls makeEditor. The editor's callbacks note each draft or question in the
 * fixture's lists and answer through plannedAnswer, which can wait, fail or return a value. On
 * teardown the editors close before the template bloc they share, and the clock is removed last.
 * The free builders nest, so a test can write its data inline.
 */
#pragma once
// What the planned-creation tests share: a loopback server as the API with a
// signed-in user, the real key-value store, a fake app clock standing at a
// local time, recorded toasts, builders of virtual humans with a small
// taxonomy and of the server's creation options, and a task editor whose
// save, delete, question and closing are recorded.
#include "planned_creation/state/task_editor.h"

#include "article_templates/services/article_template_repository.h"
#include "article_templates/state/ai_article_template_bloc.h"

#include "core/clock/fake_clock.h"
#include "core/storage/preferences_key_value_store.h"
#include "creation_options/models/creation_config_field.h"
#include "records/json.h"
#include "records/one_shot.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/console_capture.h"
#include "support/recording_toast_presenter.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mofan::test {

// Both paths come from constants defined elsewhere, so a changed path moves the registered replies
// along with the requests.
inline const std::string kPlannedConfigPath = kCreationConfigPath;
inline const std::string kPlannedSystemTemplatesPath = ArticleTemplateRepository::kSystemTemplatesPath;

inline CreationTrack plannedTrack(const QString& id)
{
    CreationTrack track;
    track.id = id;
    track.name = QStringLiteral("赛道") + id;
    return track;
}

// The list is taken by value and moved in, so builder calls can be nested inline. An empty list
// makes a sub-domain without tracks.
inline CreationSubDomain plannedSubDomain(const QString& id, QList<CreationTrack> tracks)
{
    CreationSubDomain subDomain;
    subDomain.id = id;
    subDomain.name = QStringLiteral("二级") + id;
    subDomain.tracks = std::move(tracks);
    return subDomain;
}

inline CreationDomain plannedDomain(const QString& id, QList<CreationSubDomain> subDomains)
{
    CreationDomain domain;
    domain.id = id;
    domain.name = QStringLiteral("领域") + id;
    domain.subDomains = std::move(subDomains);
    return domain;
}

// A virtual human "<id>" named "人<id>" with the domains d1 (s1: t1, t2;
// s2: t3) and d2 (s3: t4) unless told otherwise.
inline VirtualHuman plannedHuman(const QString& id, Nullable<QList<CreationDomain>> domains = {})
{
    VirtualHuman human;
    human.id = id;
    human.name = QStringLiteral("人") + id;
    // Only a missing argument brings in the default taxonomy. An empty list that is passed in is
    // kept, which gives a virtual human without domains.
    human.domains = domains ? *domains
                            : QList<CreationDomain>{
                                  plannedDomain("d1", {plannedSubDomain("s1", {plannedTrack("t1"), plannedTrack("t2")}),
                                                       plannedSubDomain("s2", {plannedTrack("t3")})}),
                                  plannedDomain("d2", {plannedSubDomain("s3", {plannedTrack("t4")})})};
    return human;
}

inline PlatformEntity plannedAccount(const QString& id, const QString& platform, bool invalid = false)
{
    PlatformEntity account;
    account.id = id;
    account.platform = platform;
    account.platformUsername = QStringLiteral("账号") + id;
    account.isInvalid = invalid;
    return account;
}

// A template of the server's list, with the fields the editor reads.
inline Json plannedTemplateJson(const std::string& id)
{
    // The domain is the same d1 that loadSystemTemplates asks for.
    return Json{{"id", id}, {"name", "模版" + id}, {"description", ""}, {"icon", "📝"}, {"domain_id", "d1"},
                {"sections", Json::array()}};
}

// The default is free JSON and not a number, so a test can also send it as text, such as "1200".
// The upper limit is fixed at 5000.
inline Json sliderOption(const std::string& key, double min, Json defaultValue)
{
    return Json{{"id", 1}, {"title", "字数"}, {"key", key}, {"type", "slider"}, {"min", min}, {"max", 5000},
                {"default_value", std::move(defaultValue)}};
}

// The choices travel as one text that is passed on unparsed, and without a given default the field
// is sent as null.
inline Json dropdownOption(const std::string& key, const std::string& options, Json defaultValue = nullptr)
{
    return Json{{"id", 2}, {"title", "模型"}, {"key", key}, {"type", "dropdown"}, {"options", options},
                {"default_value", std::move(defaultValue)}};
}

inline Json switchOption(const std::string& key, Json defaultValue)
{
    return Json{{"id", 3}, {"title", "开关"}, {"key", key}, {"type", "switch"}, {"default_value", std::move(defaultValue)}};
}

inline Json multiTagOption(const std::string& key, const std::string& categories, Json defaultValue)
{
    return Json{{"id", 4}, {"title", "平台"}, {"key", key}, {"type", "multi_tag"}, {"multi_options", categories},
                {"default_value", std::move(defaultValue)}};
}

// The answer of a save, delete or question: the gate's answer when one is
// given (it waits for it), else `answer`; an error text fails instead.
inline QCoro::Task<bool> plannedAnswer(bool answer, std::string error, std::optional<OneShot<bool>> gate)
{
    // A given gate outranks both the error and the answer. The parameters are taken by value
    // because the coroutine can still be suspended here after the caller's arguments are gone.
    if (gate) {
        const bool gated = co_await *gate;
        co_return gated;
    }
    // Thrown inside the coroutine, the error reaches whoever awaits the task and not the code that
    // merely called the callback.
    if (!error.empty())
        throw std::runtime_error(error);
    co_return answer;
}

// ApiEnv is a base class, so it is ready before the members below are built and is destroyed after
// them.
class PlannedCreationTestEnv : public ::testing::Test, protected ApiEnv {
protected:
    // Friday 2026-03-13 14:37:20 local time.
    static QDateTime plannedNow() { return QDateTime(QDate(2026, 3, 13), QTime(14, 37, 20)); }

    // The clock is installed in the constructor's body, after all member initialisers have run, so
    // the store, the bloc and the toasts are created before the fake clock is in place.
    PlannedCreationTestEnv() : clock_(std::make_shared<FakeClock>(plannedNow())) { Clock::setInstance(clock_); }
    ~PlannedCreationTestEnv() override
    {
        // The editors hold the template bloc, so they are closed before it, and each close runs to
        // its end. An editor that the test has already closed is closed again here, so close must
        // bear a second call.
        for (const auto& editor : editors_)
            runTask(editor->close());
        runTask(templates_->close());
        // The clock goes last, so that work done while closing still sees the fake time.
        Clock::setInstance(nullptr);
    }

    // A fixture that overrides this must call it, or its tests run without a signed-in user. A
    // test can sign in again to replace the user.
    void SetUp() override { signIn(Json{{"uuid", "u-1"}, {"username", "作者"}, {"token", "plan-token"}}); }

    // Writes to the same store that makeEditor hands to the editor and returns once the write is
    // done, so a value stored first is there when the editor reads it.
    void store(const QString& key, const QString& value) { runTask(store_->write(key, value)); }

    void replyOptions(const Json& config)
    {
        // The fee rules must be sent as a list even when there are none, because the reader
        // rejects a text in that place.
        server_.replyJson("GET", kPlannedConfigPath, ok(Json{{"config", config}, {"fee_rate_rules", Json::array()}}));
    }

    // The system templates the bloc gets at its next system load.
    void loadSystemTemplates(const std::vector<std::string>& ids)
    {
        Json list = Json::array();
        for (const std::string& id : ids)
            list.push_back(plannedTemplateJson(id));
        // The reply must be registered before the event is added, since the event is what makes
        // the bloc ask for it.
        server_.replyJson("GET", kPlannedSystemTemplatesPath,
                          ok(Json{{"total", list.size()}, {"templates", list}}));
        // Nothing here waits for the load, so a test that needs the templates has to wait for the
        // bloc itself.
        templates_->add(AIArticleTemplateEventLoadSystemTemplates{QStringLiteral("d1"), {}, {}});
    }

    // A draft for a new task at the clock's time plus an hour.
    TaskDraft newDraft(const QString& title = QStringLiteral("计划"))
    {
        TaskDraft draft;
        draft.title = title;
        // With the clock at 14:37:20 this gives 15:37:20 on the same day. The accounts are copied
        // now, so a test must change accounts_ before it asks for a draft.
        draft.scheduledTime = clock_->now().addSecs(3600);
        draft.accounts = accounts_;
        return draft;
    }

    // A draft of an existing task "task-1".
    TaskDraft existingDraft()
    {
        TaskDraft draft = newDraft();
        draft.id = QStringLiteral("task-1");
        draft.isEditing = true;
        return draft;
    }

    // The answer, error and gate members are read when a callback runs, so a test can change them
    // after the editor is made. Only offerDelete_ is read here and must be set beforehand.
    std::shared_ptr<TaskEditor> makeEditor(TaskDraft draft, QList<VirtualHuman> humans = {})
    {
        TaskEditorHost host;
        // The callbacks capture the fixture, so they must not run after it is gone. The draft is
        // noted before the answer is made, so a failed or waiting save is in the list too.
        host.save = [this](TaskDraft saving) {
            savedDrafts_.push_back(saving);
            return plannedAnswer(saveAnswer_, saveError_ ? "网络错误" : "", saveGate_);
        };
        // Without the offer the callback stays empty, which stands for a host that cannot delete.
        if (offerDelete_) {
            host.remove = [this](TaskDraft deleting) {
                deletedDrafts_.push_back(deleting);
                return plannedAnswer(deleteAnswer_, deleteError_ ? "服务器拒绝" : "", {});
            };
        }
        host.confirmDeletion = [this](DeleteTaskQuestion question) {
            questions_.push_back(question);
            return plannedAnswer(confirmAnswer_, "", {});
        };
        host.closeDialog = [this](Nullable<TaskDraft> result) { closeResults_.push_back(result); };
        auto editor = std::make_shared<TaskEditor>(std::move(draft), std::move(humans), std::move(host), store_,
                                                   templates_, toasts_);
        // Keeping a share makes the editor live until teardown, even if the test drops its own
        // pointer.
        editors_.push_back(editor);
        return editor;
    }

    std::shared_ptr<FakeClock> clock_;
    std::shared_ptr<PreferencesKeyValueStore> store_ = std::make_shared<PreferencesKeyValueStore>();
    std::shared_ptr<AIArticleTemplateBloc> templates_ = std::make_shared<AIArticleTemplateBloc>();
    std::shared_ptr<RecordingToastPresenter> toasts_ = std::make_shared<RecordingToastPresenter>();
    // Each platform has two accounts, and a4 is marked invalid, so xiaohongshu has one valid and
    // one invalid account while both toutiao accounts are valid.
    QList<PlatformEntity> accounts_{plannedAccount("a1", "toutiao"), plannedAccount("a2", "xiaohongshu"),
                                    plannedAccount("a3", "toutiao"), plannedAccount("a4", "xiaohongshu", true)};
    std::vector<std::shared_ptr<TaskEditor>> editors_;

    bool saveAnswer_ = true;
    bool saveError_ = false;
    // While this is set, a save waits for it and ignores saveAnswer_ and saveError_. Deleting and
    // the question have no gate.
    std::optional<OneShot<bool>> saveGate_;
    bool offerDelete_ = true;
    bool deleteAnswer_ = true;
    // An error outranks deleteAnswer_, just as saveError_ outranks saveAnswer_.
    bool deleteError_ = false;
    bool confirmAnswer_ = true;
    std::vector<TaskDraft> savedDrafts_;
    std::vector<TaskDraft> deletedDrafts_;
    std::vector<DeleteTaskQuestion> questions_;
    // A null entry means that the dialog was closed without handing back a draft.
    std::vector<Nullable<TaskDraft>> closeResults_;
};

} // namespace mofan::test
