// The AI assistant block's enumerations and menu data.
#include "ai_editing/assistant/ai_node_scenario.h"
#include "ai_editing/assistant/ai_operation_type.h"
#include "kit/theme/app_theme.h"
#include "support/console_capture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace mofan;

namespace {

using AiOp = AIOperationType;

// One row of the table below. An unset name stands for a block without the attribute, and console
// lists exactly the lines that reading it may write, so an empty list demands silence.
struct ScenarioNameCase {
    Nullable<QString> name;
    AINodeScenario scenario;
    QStringList console;
};

} // namespace

TEST(AiNodeModel, ScenariosAreReadByNameWithEmptyDocumentAsFallback)
{
    const std::vector<ScenarioNameCase> cases = {
        {{}, AINodeScenario::emptyDocument, {}},
        {QString("foo"), AINodeScenario::emptyDocument, {"无法识别节点场景类型: foo"}},
        {QString("SelectedText"), AINodeScenario::emptyDocument, {"无法识别节点场景类型: SelectedText"}},
        {QString("selectedText"), AINodeScenario::selectedText, {}},
        {QString("documentWithoutSelection"), AINodeScenario::documentWithoutSelection, {}},
        {QString("emptyDocument"), AINodeScenario::emptyDocument, {}},
    };
    for (const auto& c : cases) {
        // A new capture for each row keeps the message of one row out of the next.
        test::ConsoleCapture console;
        EXPECT_EQ(parseAiNodeScenario(c.name), c.scenario) << c.name;
        EXPECT_EQ(console.texts(), c.console) << c.name;
    }
    EXPECT_EQ(toString(AINodeScenario::documentWithoutSelection), "AINodeScenario.documentWithoutSelection");
}

TEST(AiNodeModel, TwentyFourOperationsWithTheirLabels)
{
    const auto values = enumValues<AIOperationType>();
    // The labels below are compared in the order of the enum values, so adding or moving a value
    // means changing the count, the list and perhaps the first or last name checked after it.
    ASSERT_EQ(values.size(), 24u);
    QStringList labels;
    for (AIOperationType type : values) {
        labels << aiOperationLabel(type);
        // These two checks catch a value that was added without an icon or a colour.
        EXPECT_NE(aiOperationIcon(type), 0);
        EXPECT_TRUE(aiOperationIconColor(type, AppTheme::defaultLight()).isValid());
    }
    EXPECT_EQ(labels, (QStringList{"内容润色", "修复拼写和语法", "内容简化", "内容扩写", "切换风格", "内容续写",
                                   "总结摘要", "翻译", "解释内容", "自定义", "头脑风暴", "写文章", "提纲", "小红书",
                                   "演讲稿", "通知公告", "写作文", "现代诗", "创意故事", "会议议程", "待办事项列表",
                                   "表情符号转换", "请假理由", "随心写"}));
    EXPECT_EQ(enumName(values.front()), "contentPolish");
    EXPECT_EQ(enumName(values.back()), "writeFree");

    EXPECT_EQ(aiOperationTypeNamed("writeRedBook"), AiOp::writeRedBook);
    // The two lookups differ on a name they don't know: aiOperationTypeNamed() returns nothing,
    // while aiOperationTypeFromName() falls back to continueWriting, also for a missing name.
    EXPECT_EQ(aiOperationTypeNamed("WriteRedBook"), std::nullopt);
    EXPECT_EQ(aiOperationTypeFromName(QString("nope")), AiOp::continueWriting);
    EXPECT_EQ(aiOperationTypeFromName({}), AiOp::continueWriting);
}

TEST(AiNodeModel, NineOperationsStartAtOnce)
{
    EXPECT_EQ(immediateOperations(),
              (QList<AiOp>{AiOp::continueWriting, AiOp::summarize, AiOp::translate, AiOp::explain, AiOp::contentPolish,
                           AiOp::grammarCheck, AiOp::reduceContent, AiOp::expandContent, AiOp::switchStyle}));
    // The list and the predicate are two ways to ask the same thing. Counting over all 24 values
    // shows that the predicate accepts nine, as many as the list holds.
    int immediate = 0;
    for (AIOperationType type : enumValues<AIOperationType>())
        immediate += isImmediateOperation(type) ? 1 : 0;
    EXPECT_EQ(immediate, 9);
    EXPECT_FALSE(isImmediateOperation(AiOp::customEdit));
    EXPECT_FALSE(isImmediateOperation(AiOp::writeArticle));
}

TEST(AiNodeModel, EachScenarioHasItsGroups)
{
    // The page and the selection offer the same two lists of operations under different titles, so
    // both expectations are built from them. The four and five operations here are together the
    // nine that start at once.
    const QList<AiOp> fromContent = {AiOp::continueWriting, AiOp::summarize, AiOp::translate, AiOp::explain};
    const QList<AiOp> editing = {AiOp::contentPolish, AiOp::grammarCheck, AiOp::reduceContent, AiOp::expandContent,
                                 AiOp::switchStyle};
    const struct {
        AINodeScenario scenario;
        QList<AIOperationGroup> groups;
    } cases[] = {
        {AINodeScenario::documentWithoutSelection,
         {{"按页面内容写作", fromContent, true},
          {"编辑页面内容", editing, true},
          {"AI写作场景",
           {AiOp::brainStorm, AiOp::writeArticle, AiOp::writeOutline, AiOp::writeRedBook, AiOp::writeSpeech,
            AiOp::writeNotice, AiOp::writeMeeting, AiOp::writeTodoList, AiOp::writeEssay, AiOp::writePoetry,
            AiOp::writeStory, AiOp::writeEmoji, AiOp::writeLeave},
           false}}},
        {AINodeScenario::selectedText, {{"编辑所选内容", fromContent, true}, {"按所选内容写作", editing, true}}},
        {AINodeScenario::emptyDocument,
         {{"常用写作", {AiOp::brainStorm, AiOp::writeArticle, AiOp::writeOutline, AiOp::writeRedBook}, true},
          {"办公写作", {AiOp::writeSpeech, AiOp::writeNotice, AiOp::writeMeeting, AiOp::writeTodoList}, false},
          {"更多场景", {AiOp::writeEssay, AiOp::writePoetry, AiOp::writeStory, AiOp::writeEmoji, AiOp::writeLeave},
           false}}},
    };
    // Groups are compared whole: title, items in their order, and whether the group starts open.
    // Moving an item within a menu fails here as well.
    for (const auto& c : cases)
        EXPECT_EQ(scenarioOperationGroups(c.scenario), c.groups) << toString(c.scenario).toStdString();

    // customEdit and writeFree are in no menu; every other operation is.
    std::set<AiOp> offered;
    for (AINodeScenario scenario : enumValues<AINodeScenario>())
        for (const AIOperationGroup& group : scenarioOperationGroups(scenario))
            offered.insert(group.items.begin(), group.items.end());
    // The set drops repeats. The nine operations on existing content and the 13 writing scenes
    // make 22, and the scenes of an empty document are the same 13 again, only split into three
    // groups.
    EXPECT_EQ(offered.size(), 22u);
    EXPECT_FALSE(offered.contains(AiOp::customEdit));
    EXPECT_FALSE(offered.contains(AiOp::writeFree));
    EXPECT_EQ(toString(scenarioOperationGroups(AINodeScenario::selectedText).front()),
              "AIOperationGroup(title: 编辑所选内容, items: [AIOperationType.continueWriting, "
              "AIOperationType.summarize, AIOperationType.translate, AIOperationType.explain], expanded: true)");
}

TEST(AiNodeModel, SubmenuOptions)
{
    // These texts are both what the submenu shows and what a run sends as its language or style,
    // so rewording one changes the request.
    EXPECT_EQ(translateLanguageOptions(), (QStringList{"中文", "英文"}));
    EXPECT_EQ(rewriteStyleOptions(),
              (QStringList{"更有网感", "更专业", "更口语化", "更直接", "更自信", "更友好", "更学术", "更有文采"}));
}

TEST(AiNodeModel, BadgeGroupsByValueName)
{
    using G = OperationGradientGroup;
    // The lookup takes a plain string, so it must cope with names that are no operation:
    // "default", an empty name and one in the wrong case get the default group. customEdit and
    // writeFree are real operations that land there too.
    const struct {
        const char* name;
        G group;
    } cases[] = {
        {"continueWriting", G::writing}, {"brainStorm", G::writing},    {"writeOutline", G::writing},
        {"contentPolish", G::editing},   {"expandContent", G::editing}, {"switchStyle", G::style},
        {"writeRedBook", G::redBook},    {"summarize", G::summary},     {"writeTodoList", G::office},
        {"writeSpeech", G::office},      {"translate", G::creative},    {"explain", G::creative},
        {"writeLeave", G::creative},     {"customEdit", G::default_},   {"writeFree", G::default_},
        {"default", G::default_},        {"", G::default_},             {"SwitchStyle", G::default_},
    };
    for (const auto& c : cases)
        EXPECT_EQ(operationGradientGroup(QString::fromUtf8(c.name)), c.group) << c.name;

    // Every group has its own pair in each mode, and the modes differ.
    std::set<QRgb> starts;
    for (G group : enumValues<G>()) {
        const OperationGradient light = operationGradient(group, AppTheme::defaultOf(Brightness::light));
        const OperationGradient dark = operationGradient(group, AppTheme::defaultOf(Brightness::dark));
        EXPECT_NE(light, dark);
        // Only the light start colour goes into the set. Its final size equals the number of
        // groups only if no two groups share that colour. Dark pairs are compared just with the
        // light pair of their own group.
        starts.insert(light.start.rgba());
    }
    EXPECT_EQ(starts.size(), enumValues<G>().size());
}
