// The creation options in the task editor: their load from the loopback
// server, the remembered choices of a new task fitted to them, and the
// defaults that fill what nobody chose.
#include "planned_creation/state/task_editor.h"

#include "planned_creation/planned_creation_test_env.h"

#include "instant_creation/input/state/creation_input_settings.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Runs the editor's option load against canned loopback replies and checks what ends up in its
// state. A typical case stores remembered choices, sets the server's reply, then runs
// loadCreationOptions to its end, so the assertions see a settled state. On success the values
// fitted to the offered options land in draft.creationConfigs, and gaps are filled from the option
// defaults. On failure the toast carries the message, the option list stays empty and the draft
// gets no remembered choice. The last case holds the reply open instead, to close the editor in
// the middle of a load.
class TaskEditorOptionsTest : public test::PlannedCreationTestEnv {
protected:
    // Loads the options into a fresh editor of a new task and gives it.
    std::shared_ptr<TaskEditor> loadedNewTaskEditor()
    {
        // Stored choices and the server's reply must be in place before this helper is called,
        // since both the creation of the editor and its whole load happen inside it.
        auto editor = makeEditor(newDraft());
        test::runTask(editor->loadCreationOptions());
        return editor;
    }
};

// One offered option and what a new task should get from it. A null expectedValue is checked as an
// absent key, so a row cannot describe a stored JSON null.
struct OptionDefaultCase {
    const char* name;
    Json option;
    Json expectedValue; // null: no value
    QString expectedCategory; // "" : no category
};

} // namespace

TEST_F(TaskEditorOptionsTest, TheOptionsComeFromTheCreationCardsConfiguration)
{
    replyOptions(Json::array({test::dropdownOption("model", R"(["V3","R1"])", "R1")}));
    auto editor = loadedNewTaskEditor();

    const test::RecordedRequest sent = server_.lastRequest();
    EXPECT_EQ(sent.path, "/api/v1/rag/get-config");
    EXPECT_EQ(sent.param("card_id"), "1888081167047983104");
    EXPECT_EQ(sent.header("Authorization"), "plan-token");
    // ASSERT rather than EXPECT, because options[0] below would read past the end of an empty
    // list.
    ASSERT_EQ(editor->state().options.size(), 1);
    EXPECT_EQ(editor->state().options[0].key, "model");
    EXPECT_FALSE(editor->state().isLoadingOptions);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(editor->state().draft.creationConfigs, (Json{{"model", "R1"}}));
    EXPECT_TRUE(toasts_->errors.isEmpty());
}

TEST_F(TaskEditorOptionsTest, EachKindOfOptionGetsItsDefault)
{
    // A slider whose default is no number falls back to the helper's second argument ("abc" gives
    // 100.0), while "1500" is parsed. A dropdown default outside its list gives the first entry,
    // and no entries give no value. For multi_tag the category follows from where the tag is
    // found: 小红书 stands under 社区. Without a default the first tag of the first category is taken
    // in written order: 资讯 comes first in the text although 社区 sorts before it, so a parse that
    // sorts keys would break this row.
    const std::vector<OptionDefaultCase> cases{
        {"slider with a default that is no number", test::sliderOption("length", 100, "abc"), 100.0, ""},
        {"slider with a number text", test::sliderOption("length", 100, "1500"), 1500.0, ""},
        {"switch with \"false\"", test::switchOption("deep", "false"), false, ""},
        {"switch with \"true\"", test::switchOption("deep", "true"), true, ""},
        {"switch with the boolean true", test::switchOption("deep", true), true, ""},
        {"switch without a default", test::switchOption("deep", nullptr), false, ""},
        {"dropdown without its default among the options", test::dropdownOption("model", R"(["V3","R1"])", "X"), "V3",
         ""},
        {"dropdown with options given as \"\"", test::dropdownOption("model", ""), nullptr, ""},
        {"multi_tag default found only in the second category",
         test::multiTagOption("platform", R"({"资讯":["头条","百家号"],"社区":["知乎","小红书"]})", "小红书"), "小红书",
         "社区"},
        {"multi_tag without a default", test::multiTagOption("platform", R"({"资讯":["头条"],"社区":["知乎"]})", nullptr),
         "头条", "资讯"},
    };
    for (const OptionDefaultCase& c : cases) {
        replyOptions(Json::array({c.option}));
        // A fresh editor for each row, so that a value filled for one option cannot pass for the
        // default of the next.
        auto editor = loadedNewTaskEditor();
        const std::string key = c.option["key"].get<std::string>();
        const Json& configs = editor->state().draft.creationConfigs;
        if (c.expectedValue.is_null())
            EXPECT_FALSE(configs.contains(key)) << c.name;
        else
            EXPECT_EQ(configs.value(key, Json()), c.expectedValue) << c.name << ": " << configs.dump();
        // A key without an entry reads as an empty string, which equals the "" of the rows that
        // expect no category.
        const QString category = editor->state().draft.creationCategories.value(QString::fromStdString(key));
        EXPECT_EQ(category, c.expectedCategory) << c.name;
        // The defaults must reach both places, the chosen options of the form and the draft that
        // gets saved.
        EXPECT_EQ(editor->state().chosenOptions, configs) << c.name;
        EXPECT_TRUE(toasts_->errors.isEmpty()) << c.name << ": " << toasts_->errors.join(", ").toStdString();
    }
}

TEST_F(TaskEditorOptionsTest, ARememberedValueOfAnOptionNoLongerOfferedIsDroppedItsCategoryKept)
{
    // Here "gone" is not offered and falls away, "R1" is still in the list and beats the default
    // "V3", and the stored false beats the default "true": false counts as a choice, not as a gap.
    store(CreationInputSettings::kSelectedOptionsKey, R"({"gone":"x","model":"R1","deep":false})");
    // Fitting to the offered options touches the values alone, so this category outlives its
    // value.
    store(CreationInputSettings::kSelectedCategoriesKey, R"({"gone":"旧分类"})");
    replyOptions(Json::array({test::dropdownOption("model", R"(["V3","R1"])", "V3"), test::switchOption("deep", "true"),
                              test::sliderOption("length", 300, "1200")}));
    test::ConsoleCapture console;
    auto editor = loadedNewTaskEditor();

    // Remembered choices win over the defaults; only the missing one is filled.
    EXPECT_EQ(editor->state().draft.creationConfigs, (Json{{"model", "R1"}, {"deep", false}, {"length", 1200.0}}));
    EXPECT_EQ(toString(editor->state().draft.creationCategories), "{gone: 旧分类}");
    // The line names model and deep but not length, which places it after the unoffered value is
    // dropped and before the defaults are filled in.
    EXPECT_TRUE(console.texts().contains(
        QStringLiteral("[TaskEditor] 初始化任务配置: {model: R1, deep: false}, {gone: 旧分类}")))
        << console.texts().join('\n').toStdString();
}

TEST_F(TaskEditorOptionsTest, AnExistingTaskKeepsItsOwnValuesAndReadsNothingRemembered)
{
    // A decoy: were it read for an existing task, "V3" could replace the task's own model.
    store(CreationInputSettings::kSelectedOptionsKey, R"({"model":"V3"})");
    replyOptions(Json::array({test::dropdownOption("model", R"(["V3","R1"])", "V3"), test::switchOption("deep", "true")}));
    TaskDraft draft = existingDraft();
    draft.creationConfigs = Json{{"model", "老模型"}};
    draft.creationCategories.insert("platform", "社区");

    // The capture has to exist before makeEditor, which prints the restored configuration itself,
    // ahead of the load.
    test::ConsoleCapture console;
    auto editor = makeEditor(draft);
    EXPECT_TRUE(console.texts().contains(QStringLiteral("[TaskEditor] 恢复任务配置: {model: 老模型}, {platform: 社区}")))
        << console.texts().join('\n').toStdString();
    test::runTask(editor->loadCreationOptions());

    // A value that is no longer one of the option's texts survives.
    EXPECT_EQ(editor->state().draft.creationConfigs, (Json{{"model", "老模型"}, {"deep", true}}));
    EXPECT_EQ(toString(editor->state().draft.creationCategories), "{platform: 社区}");
}

TEST_F(TaskEditorOptionsTest, ARefusalIsShownAndTheFormWorksWithoutOptions)
{
    store(CreationInputSettings::kSelectedOptionsKey, R"({"model":"R1"})");
    server_.replyJson("GET", test::kPlannedConfigPath, refused("配置不存在"));
    auto editor = loadedNewTaskEditor();
    // A refusal shows the bare text without the server's reason, unlike a reply that cannot be
    // read, which appends ": " and the reason.
    EXPECT_EQ(toasts_->errors, QStringList{"获取配置失败"});
    EXPECT_FALSE(editor->state().isLoadingOptions);
    EXPECT_TRUE(editor->state().options.isEmpty());
    // The remembered choice is not handed to the draft.
    EXPECT_EQ(editor->state().draft.creationConfigs, Json::object());
}

TEST_F(TaskEditorOptionsTest, AnOptionOfTheWrongFormFailsTheLoadWithItsReason)
{
    Json option = test::dropdownOption("model", R"(["V3"])");
    // A number where the title text belongs makes the reply unreadable, although the server
    // answered with success.
    option["title"] = 5;
    replyOptions(Json::array({option}));
    auto editor = loadedNewTaskEditor();
    ASSERT_EQ(toasts_->errors.size(), 1);
    EXPECT_TRUE(toasts_->errors[0].startsWith("获取配置失败: ")) << toasts_->errors[0].toStdString();
    // Longer than the prefix means that some reason follows, without tying the test to its
    // wording.
    EXPECT_GT(toasts_->errors[0].size(), QStringLiteral("获取配置失败: ").size());
    EXPECT_FALSE(editor->state().isLoadingOptions);
    EXPECT_TRUE(editor->state().options.isEmpty());
}

TEST_F(TaskEditorOptionsTest, AMissingFeeRuleListOrABrokenRememberedTextFailsTheLoad)
{
    // The reply has its config list but no fee_rate_rules. An empty list of rules would be
    // accepted, as the reply below with replyOptions shows for an empty config; an absent one
    // fails the load.
    server_.replyJson("GET", test::kPlannedConfigPath, ok(Json{{"config", Json::array()}}));
    auto missingRules = loadedNewTaskEditor();
    ASSERT_EQ(toasts_->errors.size(), 1);
    EXPECT_TRUE(toasts_->errors[0].startsWith("获取配置失败: "));

    // Both editors report to the same toasts, so the first message must go before the second is
    // counted.
    toasts_->errors.clear();
    // Valid JSON, but an array where a map from option key to value is needed. The reply set next
    // is well formed, so the stored text is the one cause of failure.
    store(CreationInputSettings::kSelectedOptionsKey, "[1,2]");
    replyOptions(Json::array());
    auto brokenText = loadedNewTaskEditor();
    ASSERT_EQ(toasts_->errors.size(), 1);
    EXPECT_TRUE(toasts_->errors[0].startsWith("获取配置失败: "));
    EXPECT_FALSE(brokenText->state().isLoadingOptions);
}

TEST_F(TaskEditorOptionsTest, ADialogClosedWhileTheOptionsLoadChangesNothingAfterwards)
{
    // The reply stays open until push and close below, which keeps the load suspended for as long
    // as the test needs.
    const auto reply = server_.openStream("GET", test::kPlannedConfigPath, "application/json");
    auto editor = makeEditor(newDraft());
    QCoro::Task<> loading = editor->loadCreationOptions();
    // Without this wait the dialog might close before the request went out, and the case would no
    // longer cover a load under way.
    ASSERT_TRUE(server_.waitForRequestsTo(test::kPlannedConfigPath, 1));
    EXPECT_TRUE(editor->state().isLoadingOptions);
    // Taken while loading, so the comparison at the end also expects isLoadingOptions to stay
    // true: a closed editor does not even reset its flag.
    const TaskEditorState before = editor->state();

    test::runTask(editor->close());
    // If applied, this reply would add an option and set deep to true, so an unchanged state
    // proves that it was ignored.
    reply->push(ok(Json{{"config", Json::array({test::switchOption("deep", "true")})},
                        {"fee_rate_rules", Json::array()}})
                    .dump());
    reply->close();
    // The load ends once the reply is in, without touching the closed editor.
    test::runTask(std::move(loading));
    EXPECT_EQ(editor->state(), before);
    EXPECT_TRUE(toasts_->errors.isEmpty());
}
