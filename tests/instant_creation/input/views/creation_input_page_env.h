/*
 * Prepares the server's answers and the process-wide state before each test, then builds the page
 * on request from holders the test can reach. A test first stores remembered values or changes
 * answers and holders, then opens the page, since the parameters take the holders as they are at
 * that moment. From then on it acts through clicks or the page's methods and lets settle() or
 * settleTemplates() bring events, due timers and replies to rest before it looks at the state. The
 * window owns the page, so the page pointer is good only as long as that window.
 */
#pragma once
// What the input page's tests share: the loopback server as the API with a
// signed-in user (the personas, the creation configuration and the template
// lists), a fake app clock, the log server's lines, a key-value store that
// keeps the order of its changes, and a themed window holding the page over
// fresh holders, recording every submit.
#include "instant_creation/input/state/creation_input_choices.h"
#include "instant_creation/input/state/creation_input_settings.h"
#include "instant_creation/input/views/back_to_top_button.h"
#include "instant_creation/input/views/creation_input_page.h"
#include "instant_creation/input/views/creation_input_panel.h"
#include "instant_creation/input/views/creation_preview_panel.h"
#include "instant_creation/input/views/taxonomy_picker.h"
#include "instant_creation/input/views/virtual_human_choice_list.h"

#include "article_templates/state/ai_article_template_bloc.h"
#include "article_templates/templates_test_env.h"
#include "core/account/points_bloc.h"
#include "core/clock/fake_clock.h"
#include "core/feedback/toast_presenter.h"
#include "core/storage/preferences_key_value_store.h"
#include "creation_options/state/creation_panel_expansion.h"
#include "instant_creation/engine/services/creation_request.h"
#include "instant_creation/topics/models/remembered_choice_keys.h"
#include "instant_creation/topics/services/topic_recommendation_service.h"
#include "instant_creation/topics/state/creation_input_controller.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "records/json.h"
#include "support/api_env.h"
#include "support/kit_test_util.h"
#include "support/recording_toast_presenter.h"
#include "support/reply_gate.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mofan::test {

inline const std::string kInputPageHumansPath = "/api/v1/ai/virtual-humans";
// Taken from the settings class, so the served path follows the one the class declares.
inline const std::string kInputPageConfigPath = CreationInputSettings::kConfigPath.toStdString();

// The parent's id is repeated inside the record, as with the sub-domain below. Nothing here checks
// it, so callers have to pass the id of the parent they put the record into.
inline Json inputPageTrack(const std::string& id, const std::string& subDomainId, const std::string& name)
{
    return Json{{"id", id}, {"sub_domain_id", subDomainId}, {"name", name}, {"description", ""},
                {"example", name + "的示例"}};
}

inline Json inputPageSubDomain(const std::string& id, const std::string& domainId, const std::string& name,
                               Json tracks)
{
    return Json{{"id", id}, {"domain_id", domainId}, {"name", name}, {"description", ""}, {"tracks", tracks}};
}

inline Json inputPageDomain(const std::string& id, const std::string& name, Json subDomains)
{
    return Json{{"id", id}, {"name", name}, {"description", ""}, {"sub_domains", subDomains}};
}

// The owner is the uuid SetUp() signs in with, which makes every persona one of the user's own.
inline Json inputPagePersona(const std::string& id, const std::string& name, const std::string& title, Json domains)
{
    return Json{{"id", id},
                {"owner_id", "u-1"},
                {"name", name},
                {"title", title},
                {"hint_text", "和" + name + "聊聊想写什么"},
                {"animation", "assets/images/lottie/ai_virtual_cover.json"},
                {"domains", domains}};
}

// 小帆 (科技: 数码 [评测, 教程], 互联网 [观察]; 生活: 美食), 小墨 (生活: 美食
// [探店]) and 小舟 without domains.
inline Json inputPagePersonas()
{
    // The order counts: tests expect s1 and t1 as the replacements for ids no longer found,
    // because they come first in their level.
    const Json tech = inputPageDomain(
        "d1", "科技",
        Json::array({inputPageSubDomain("s1", "d1", "数码",
                                        Json::array({inputPageTrack("t1", "s1", "评测"), inputPageTrack("t2", "s1", "教程")})),
                     inputPageSubDomain("s2", "d1", "互联网", Json::array({inputPageTrack("t3", "s2", "观察")}))}));
    // A sub-domain without tracks, for the case where a remembered track has nothing to be
    // replaced by.
    const Json life = inputPageDomain("d2", "生活", Json::array({inputPageSubDomain("s3", "d2", "美食", Json::array())}));
    // Has the same names as 小帆's second domain but ids of its own, so a mix-up between the
    // personas shows in the ids and not in the labels.
    const Json food = inputPageDomain(
        "d3", "生活", Json::array({inputPageSubDomain("s4", "d3", "美食", Json::array({inputPageTrack("t4", "s4", "探店")}))}));
    // 小帆 has to stay first: tests that open a started page count on the first persona being
    // selected.
    return Json::array({inputPagePersona("vh-1", "小帆", "科技博主", Json::array({tech, life})),
                        inputPagePersona("vh-2", "小墨", "生活家", Json::array({food})),
                        inputPagePersona("vh-3", "小舟", "", Json::array())});
}

inline Json inputPageFields()
{
    // Options are JSON text within a string, and the slider's default is a string as well, while
    // its bounds are numbers. The slider's 27 divisions from 300 to 3000 make steps of (3000 -
    // 300) / 27 = 100, so the default of 1200 lies exactly on the ninth step.
    return Json::array({Json{{"id", 1},
                             {"title", "模型"},
                             {"key", "model"},
                             {"type", "dropdown"},
                             {"options", R"(["DeepSeek-V3","DeepSeek-R1"])"},
                             {"default_value", "DeepSeek-V3"}},
                        Json{{"id", 2},
                             {"title", "文章字数"},
                             {"key", "content_length"},
                             {"type", "slider"},
                             {"min", 300},
                             {"max", 3000},
                             {"divisions", 27},
                             {"default_value", "1200"}},
                        Json{{"id", 3},
                             {"title", "文章风格"},
                             {"key", "style"},
                             {"type", "tag"},
                             {"options", R"(["严谨","活泼"])"},
                             {"default_value", "活泼"}}});
}

// Keeps, in order, every write ("key=value") and removal ("-key") it passes
// on, and the keys read.
class RecordingKeyValueStore : public KeyValueStore {
public:
    QCoro::Task<Result<QString>> read(QString key) override
    {
        // Recorded before the key is moved into the inner call, here and in the two methods below.
        // Moving first would leave nothing reliable to record.
        reads.append(key);
        co_return co_await inner_.read(std::move(key));
    }
    QCoro::Task<void> write(QString key, QString value) override
    {
        // Noted before the inner write is awaited, so the list shows the order in which calls
        // started and not the one in which they finished.
        changes.append(key + QLatin1Char('=') + value);
        co_await inner_.write(std::move(key), std::move(value));
    }
    QCoro::Task<void> remove(QString key) override
    {
        // Recorded whether or not the key exists, so a test sees each removal asked for, even a
        // repeated one.
        changes.append(QLatin1Char('-') + key);
        co_await inner_.remove(std::move(key));
    }

    // Grows with every change, those a test makes through store() included. Tests clear it right
    // before the step they want to observe.
    QStringList changes;
    QStringList reads;

private:
    // Holds the values themselves; the two lists above are only a record and are never read back
    // as data.
    PreferencesKeyValueStore inner_;
};

class CreationInputPageEnv : public ::testing::Test, protected ApiEnv {
protected:
    void SetUp() override
    {
        signIn(Json{{"uuid", "u-1"}, {"username", "作者"}, {"token", "page-token"}});
        (*registry_).registerSingleton<ToastPresenter>(toasts_);
        // Has to be in place before a page is opened, so that settle() and advance() control the
        // time the page sees.
        Clock::setInstance(clock_);
        // This object is shared by the whole process. It is reset here and again in TearDown() so
        // that no panel state passes from one test to the next.
        CreationPanelExpansion::instance() = CreationPanelExpansion{};
        servePersonas(inputPagePersonas());
        // The fee rule names "DeepSeek-V3", the default of the model field, so a rule exists for
        // the model chosen at the start.
        server_.replyJson("GET", kInputPageConfigPath,
                          ok(Json{{"config", inputPageFields()},
                                  {"fee_rate_rules", Json::array({Json{{"id", 1},
                                                                       {"model", "DeepSeek-V3"},
                                                                       {"mode", "normal"},
                                                                       {"unit_chars", 500}}})}}));
        serveTemplates();
    }
    void TearDown() override
    {
        // The page goes first, while the fake clock and the holders still exist; the events its
        // destruction leaves are then processed before the clock is taken away. After this page_
        // must not be used.
        window_.reset();
        processPendingEvents();
        Clock::setInstance(nullptr);
        CreationPanelExpansion::instance() = CreationPanelExpansion{};
    }

    // A test that wants other personas calls this before humans() is first used, since loading
    // starts there.
    void servePersonas(const Json& personas) { server_.replyJson("GET", kInputPageHumansPath, ok(personas)); }

    // The personas are answered only once the gate opens (open it in the test).
    std::shared_ptr<ReplyGate> holdPersonas(const Json& personas)
    {
        // Shared between the handler and the test, so the gate lives as long as either needs it.
        // The personas are copied into the handler for the same reason.
        auto gate = std::make_shared<ReplyGate>();
        server_.handle("GET", kInputPageHumansPath, [gate, personas](const RecordedRequest&) {
            gate->wait();
            return Reply::json(ok(personas));
        });
        return gate;
    }

    // The creation page's holder of the personas, loading them from now on.
    const std::shared_ptr<VirtualHumanListBloc>& humans()
    {
        // Created on first use and kept, so pages opened later share the loaded personas.
        // Resetting humans_ makes the next call load them again.
        if (!humans_)
            humans_ = createVirtualHumanListBloc();
        return humans_;
    }

    // d1: the user's "u1", "u2" and, with a sub-domain or track, the
    // system's "s1"; d3: only the system's "s9"; any other domain nothing.
    void serveTemplates()
    {
        server_.handle("GET", kUserTemplatesPath, [](const RecordedRequest& request) {
            // The count passed along is the list's own size, so the answer describes itself as
            // complete. For d1 the list holds "u1" and "u2", for any other domain it is empty with
            // a count of 0.
            const Json list = request.param("domain_id") == "d1" ? templateList("u", 1, 2) : Json::array();
            return Reply::json(ok(templatePage(list, std::int64_t(list.size()))));
        });
        // Looks at domain_id alone: a sub-domain or track in the request does not change this
        // answer.
        server_.handle("GET", kSystemTemplatesPath, [](const RecordedRequest& request) {
            Json list = Json::array();
            if (request.param("domain_id") == "d1")
                list.push_back(templateJson("s1", "推荐模版"));
            else if (request.param("domain_id") == "d3")
                list.push_back(templateJson("s9", "探店模版"));
            return Reply::json(ok(templatePage(list, std::int64_t(list.size()))));
        });
    }

    CreationInputPage::Params pageParams(const QString& preset = {}, const QString& initialTopic = {})
    {
        CreationInputPage::Params params;
        params.initialTopic = initialTopic;
        params.presetVirtualHumanId = preset;
        // The callback holds the fixture itself, so the page must not outlive it; TearDown() sees
        // to that by destroying the window.
        params.onSubmit = [this](const CreationRequest& request) { submitted_.push_back(request); };
        params.virtualHumans = humans();
        params.templates = templates_;
        params.controller = controller_;
        // The page gets the same store the test holds, which is how its writes end up in the
        // recorded changes.
        params.store = store_;
        params.points = points_;
        return params;
    }

    // The page in a window of that size; shown, and laid out.
    CreationInputPage* openPage(CreationInputPage::Params params, QSize size = QSize(1440, 960),
                                Brightness brightness = Brightness::light)
    {
        // Opening again replaces the window and destroys the earlier page with it. Pointers to
        // that page or its widgets are invalid from here on.
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(size);
        // Set before the page is created, so that the page joins a window that already has its
        // theme.
        window_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page_ = new CreationInputPage(std::move(params));
        // Hands the page to the window, which deletes it from then on; page_ only observes it.
        layout->addWidget(page_);
        showActive(window_.get());
        settle();
        return page_;
    }
    CreationInputPage* openPage() { return openPage(pageParams()); }

    // The page opened, its personas arrived and the first one selected, its
    // configuration loaded.
    CreationInputPage* openStartedPage(CreationInputPage::Params params, QSize size = QSize(1440, 960),
                                       Brightness brightness = Brightness::light)
    {
        openPage(std::move(params), size, brightness);
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void and
        // this one returns the page. The two conditions are independent replies that may arrive in
        // either order.
        EXPECT_TRUE(pumpUntil([this] {
            settle();
            return page_->choices()->state().selectedVirtualHuman.hasValue()
                   && !page_->settings()->state().fields.isEmpty();
        }));
        // Comes after the persona is selected, because restoring its domain is what may start
        // loading templates.
        settleTemplates();
        return page_;
    }
    CreationInputPage* openStartedPage() { return openStartedPage(pageParams()); }

    void settle()
    {
        // Handling an event can make a callback due, and running a callback can post new events,
        // so one round is not enough. The clock is not moved: only what is already due runs.
        for (int i = 0; i < 3; ++i) {
            processPendingEvents();
            clock_->runDue();
        }
        // Brings the geometry up to date, which click() needs to hit the centre of a widget.
        if (window_ && window_->layout())
            window_->layout()->activate();
        processPendingEvents();
    }

    // Until no template list is loading.
    void settleTemplates()
    {
        // Each round settles before it reads the flags, giving a load that was only just triggered
        // the chance to set its flag.
        EXPECT_TRUE(pumpUntil([this] {
            settle();
            return !templates_->state().isLoadingUser && !templates_->state().isLoadingSystem;
        }));
        // The flags may have cleared during the last round; this lets the page act on the lists
        // that came in.
        settle();
    }

    // Runs the clock on in frames, so that animations reach their end.
    void advance(qint64 ms)
    {
        for (qint64 done = 0; done < ms; done += 16) {
            // The last step is cut to what remains, so the total is exact: 40 ms run as 16, 16 and
            // 8. With 0 the clock stays put and only settle() runs.
            clock_->advance(std::min<qint64>(16, ms - done));
            processPendingEvents();
        }
        settle();
    }

    void click(QWidget* widget)
    {
        // A null widget ends only this function. The calling test records the failure and goes on
        // with its next line.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    // The log lines of the input page, without their colours.
    QStringList pageLines()
    {
        QStringList lines;
        // Colour codes are stripped first, since one at the start of a line would keep the prefix
        // from matching.
        for (const QString& line : stripAnsi(logs_.lines()))
            if (line.startsWith(QStringLiteral("【计划任务创作:")))
                lines << line;
        return lines;
    }

    QString stored(const QString& key)
    {
        // Reading goes through the recording store, so it adds to reads but leaves changes alone.
        // A failed read gives "<missing>", which keeps an absent key apart from one holding an
        // empty string.
        const Result<QString> read = runTask(store_->read(key));
        return read.isRight() ? read.value() : QStringLiteral("<missing>");
    }
    // Recorded as a change like the page's own writes.
    void store(const QString& key, const QString& value) { runTask(store_->write(key, value)); }

    // Needs an open page. Ask again after each action instead of keeping the reference.
    const CreationInputChoicesState& choices() const { return page_->choices()->state(); }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::shared_ptr<RecordingToastPresenter> toasts_ = std::make_shared<RecordingToastPresenter>();
    // Kept for the whole test, so values written by one page are there for the next one opened.
    std::shared_ptr<RecordingKeyValueStore> store_ = std::make_shared<RecordingKeyValueStore>();
    std::shared_ptr<CreationInputController> controller_ =
        std::make_shared<CreationInputController>(std::make_shared<TopicRecommendationService>());
    // Empty until humans() is called, which leaves a test time to change the served personas.
    std::shared_ptr<VirtualHumanListBloc> humans_;
    std::shared_ptr<AIArticleTemplateBloc> templates_ = std::make_shared<AIArticleTemplateBloc>();
    std::shared_ptr<PointsBloc> points_ = std::make_shared<PointsBloc>();
    UdpLogListener logs_;
    // Declared after the holders and so destroyed before them, should the window still exist when
    // the fixture goes.
    std::unique_ptr<ThemedFrame> window_;
    CreationInputPage* page_ = nullptr;
    // One entry for each submit, in the order the page made them.
    std::vector<CreationRequest> submitted_;
};

} // namespace mofan::test
