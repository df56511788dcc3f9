/*
 * Lets a test drive market code through a real HTTP exchange on the local machine. The fixture
 * installs the fake clock on construction; SetUp then points the settings at a temporary folder
 * and the loopback server, registers the key-value store and stores a user. The builders nest:
 * options go into configs, configs into cards, cards into categories, and ok or refused wraps the
 * result in the reply envelope. Tests start from a well-formed object and spoil or extend just the
 * member they are about.
 */
#pragma once
// What the agents market tests share: a loopback server as the API with a
// signed-in user, a fake app clock, and builders of the server's category,
// card and call-record objects.
#include "core/clock/fake_clock.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "records/json.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mofan::test {

inline const std::string kAgentCategoriesPath = "/api/v1/llm/get-categories";
inline const std::string kAgentHistoryPath = "/api/v1/llm/ai-get-history";
inline const std::string kAgentDeleteHistoryPath = "/api/v1/llm/ai-delete-history";
inline const std::string kAgentTaskRecordPath = "/api/v1/llm/ai-get-task-record";

inline Json agentOptionJson(const std::string& id)
{
    return Json{{"id", id}, {"config_id", "cfg-1"}, {"option_key", "正式"}, {"option_value", "formal"}};
}

// The type follows the options: with none the config is an "input", with one or more a
// "single_select".
inline Json agentConfigJson(const std::string& id, std::vector<Json> options = {})
{
    // config_type has to stand before ai_options: a braced list is evaluated left to right, and
    // the last member moves options away, after which empty() would no longer tell what was
    // passed.
    return Json{{"id", id},
                {"config_name", "主题"},
                {"config_key", "topic"},
                {"config_value", ""},
                {"required", true},
                {"config_type", options.empty() ? "input" : "single_select"},
                {"description", "写什么"},
                {"min", 1},
                {"max", 200},
                {"max_lens", 3},
                {"ai_options", Json(std::move(options))}};
}

// A card with every required member; optional members absent.
inline Json agentCardJson(const std::string& id, const std::string& title, const std::string& categoryId = "cat-1")
{
    // category_id and the nested category's id come from the same argument, so the two agree.
    // ai_configs is an empty array and not left out, because a card without it is rejected by the
    // reader.
    return Json{{"id", id},
                {"icon", ""},
                {"title", title},
                {"description", "说明"},
                {"generate_count", 5},
                {"estimate_power", 1.5},
                {"category_id", categoryId},
                {"like_count", 2},
                {"support_stop", true},
                {"created_at", "2024-05-01T08:00:00Z"},
                {"updated_at", "2024-05-02T08:00:00Z"},
                {"ai_configs", Json::array()},
                {"category", Json{{"id", categoryId}, {"name", "写作"}, {"icon", ""}, {"description", "写作类"}}}};
}

inline Json agentCategoryJson(const std::string& id, const std::string& name, std::vector<Json> cards)
{
    return Json{{"id", id}, {"name", name}, {"icon", ""}, {"description", name + "的智能体"},
                {"ai_cards", Json(std::move(cards))}};
}

inline Json callRecordJson(const std::string& id, const std::string& cardId = "card-1")
{
    return Json{{"id", id},
                {"user_id", "u-1"},
                {"card_id", cardId},
                {"status", "succeeded"},
                {"theme", "主题 " + id},
                {"like", 0},
                {"valid_generate_chars", 120},
                {"final_deduction_power", 1.0},
                {"raw_request", "{}"},
                {"raw_response", "[]"},
                {"created_at", "2024-05-01T08:00:00Z"}};
}

// Records with the ids first, first - 1, ... (newest first).
inline Json callRecordPage(int first, int count, const std::string& cardId = "card-1")
{
    Json page = Json::array();
    // A first of 50 and a count of 10 give the ids 50 down to 41; a count of 0 gives an empty
    // page.
    for (int i = 0; i < count; ++i)
        page.push_back(callRecordJson(std::to_string(first - i), cardId));
    return page;
}

class AgentsMarketTestEnv : public ::testing::Test {
protected:
    static constexpr char kToken[] = "market-token";

    // The shared clock is set before SetUp runs, so a derived fixture can build its bloc on it
    // there. The destructor clears it again, so no later test finds this one's clock.
    AgentsMarketTestEnv() : clock_(std::make_shared<FakeClock>()) { Clock::setInstance(clock_); }
    ~AgentsMarketTestEnv() override { Clock::setInstance(nullptr); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        settings_->setSupportFolder(dir_.path());
        settings_->setBaseUrl(server_.baseUrl());
        registry_->registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
        // Signing in comes last, once the settings point at the temporary folder.
        signIn();
    }

    void signIn()
    {
        const Json user{{"uuid", "u-1"}, {"username", "作者"}, {"token", kToken}};
        PreferencesKeyValueStore store;
        runTask(store.write(QString::fromLatin1(kStoredUserKey), protectStoredUserText(jsonToText(user))));
    }
    void signOut()
    {
        PreferencesKeyValueStore store;
        runTask(store.remove(QString::fromLatin1(kStoredUserKey)));
    }

    static Json ok(Json data) { return Json{{"code", 0}, {"data", std::move(data)}, {"msg", ""}}; }
    // A refusal differs from ok by a code other than 0 and null data; msg carries the server's
    // reason.
    static Json refused(const std::string& msg) { return Json{{"code", 1}, {"data", nullptr}, {"msg", msg}}; }

    std::shared_ptr<FakeClock> clock_;
    ScopedSettings settings_;
    ScopedRegistry registry_;
    QTemporaryDir dir_;
    TestServer server_;
};

} // namespace mofan::test
