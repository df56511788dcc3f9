#include "ai_editing/assistant/ai_operation_type.h"

#include "kit/icons/material_icon.h"

#include <array>

namespace mofan {

namespace {

struct AiOperationLook {
    const char16_t* label;
    int icon; // Material Icons code point
    QRgb iconColor;
};

// In declaration order.
constexpr std::array<AiOperationLook, 24> kAiOperationLooks = {{
    {u"内容润色", material::kAutoFixHigh, 0xFF7C4DFF},
    {u"修复拼写和语法", material::kSpellcheck, 0xFF7C4DFF},
    {u"内容简化", material::kShortText, 0xFF7C4DFF},
    {u"内容扩写", material::kNotes, 0xFF7C4DFF},
    {u"切换风格", material::kStyle, 0xFFFF7A45},
    {u"内容续写", material::kEditNote, 0xFF00B7EA},
    {u"总结摘要", material::kSummarize, 0xFF13C2A3},
    {u"翻译", material::kTranslate, 0xFFEB2F96},
    {u"解释内容", material::kLightbulbOutlineLegacy, 0xFFEB2F96},
    {u"自定义", material::kEditLegacy, 0xFF828282},
    {u"头脑风暴", material::kPsychology, 0xFF00B7EA},
    {u"写文章", material::kArticle, 0xFF00B7EA},
    {u"提纲", material::kFormatListBulleted, 0xFF00B7EA},
    {u"小红书", material::kMenuBook, 0xFFFF2442},
    {u"演讲稿", material::kRecordVoiceOver, 0xFFFAAD14},
    {u"通知公告", material::kCampaign, 0xFFFAAD14},
    {u"写作文", material::kHistoryEdu, 0xFFEB2F96},
    {u"现代诗", material::kAutoStories, 0xFFEB2F96},
    {u"创意故事", material::kTheaterComedy, 0xFFEB2F96},
    {u"会议议程", material::kGroups, 0xFFFAAD14},
    {u"待办事项列表", material::kChecklist, 0xFFFAAD14},
    {u"表情符号转换", material::kEmojiEmotions, 0xFFEB2F96},
    {u"请假理由", material::kEventBusy, 0xFFEB2F96},
    {u"随心写", material::kDraw, 0xFF828282},
}};

const AiOperationLook& lookOf(AIOperationType type)
{
    return kAiOperationLooks.at(static_cast<std::size_t>(type));
}

using AiOp = AIOperationType;

} // namespace

QString aiOperationLabel(AIOperationType type)
{
    return QString::fromUtf16(lookOf(type).label);
}

int aiOperationIcon(AIOperationType type)
{
    return lookOf(type).icon;
}

QColor aiOperationIconColor(AIOperationType type)
{
    return QColor::fromRgba(lookOf(type).iconColor);
}

std::optional<AIOperationType> aiOperationTypeNamed(const QString& name)
{
    return enumMatch<AIOperationType>(name);
}

AIOperationType aiOperationTypeFromName(const Nullable<QString>& name)
{
    if (name.isNull())
        return AIOperationType::continueWriting;
    return enumFromName<AIOperationType>(*name, AIOperationType::continueWriting);
}

const QList<AIOperationType>& immediateOperations()
{
    static const QList<AIOperationType> operations = {
        AiOp::continueWriting, AiOp::summarize,     AiOp::translate,     AiOp::explain,     AiOp::contentPolish,
        AiOp::grammarCheck,    AiOp::reduceContent, AiOp::expandContent, AiOp::switchStyle,
    };
    return operations;
}

bool isImmediateOperation(AIOperationType type)
{
    return immediateOperations().contains(type);
}

QList<AIOperationGroup> scenarioOperationGroups(AINodeScenario scenario)
{
    const QList<AIOperationType> fromContent = {AiOp::continueWriting, AiOp::summarize, AiOp::translate, AiOp::explain};
    const QList<AIOperationType> editing = {AiOp::contentPolish, AiOp::grammarCheck, AiOp::reduceContent,
                                            AiOp::expandContent, AiOp::switchStyle};
    switch (scenario) {
    case AINodeScenario::documentWithoutSelection:
        return {
            {QStringLiteral("按页面内容写作"), fromContent, true},
            {QStringLiteral("编辑页面内容"), editing, true},
            {QStringLiteral("AI写作场景"),
             {AiOp::brainStorm, AiOp::writeArticle, AiOp::writeOutline, AiOp::writeRedBook, AiOp::writeSpeech, AiOp::writeNotice,
              AiOp::writeMeeting, AiOp::writeTodoList, AiOp::writeEssay, AiOp::writePoetry, AiOp::writeStory, AiOp::writeEmoji,
              AiOp::writeLeave},
             false},
        };
    case AINodeScenario::selectedText:
        // These titles are the block's own, not the page menu's mirrored.
        return {
            {QStringLiteral("编辑所选内容"), fromContent, true},
            {QStringLiteral("按所选内容写作"), editing, true},
        };
    case AINodeScenario::emptyDocument:
        break;
    }
    return {
        {QStringLiteral("常用写作"), {AiOp::brainStorm, AiOp::writeArticle, AiOp::writeOutline, AiOp::writeRedBook}, true},
        {QStringLiteral("办公写作"), {AiOp::writeSpeech, AiOp::writeNotice, AiOp::writeMeeting, AiOp::writeTodoList}, false},
        {QStringLiteral("更多场景"), {AiOp::writeEssay, AiOp::writePoetry, AiOp::writeStory, AiOp::writeEmoji, AiOp::writeLeave},
         false},
    };
}

const QStringList& translateLanguageOptions()
{
    static const QStringList options = {QStringLiteral("中文"), QStringLiteral("英文")};
    return options;
}

const QStringList& rewriteStyleOptions()
{
    static const QStringList options = {
        QStringLiteral("更有网感"), QStringLiteral("更专业"), QStringLiteral("更口语化"), QStringLiteral("更直接"),
        QStringLiteral("更自信"),   QStringLiteral("更友好"), QStringLiteral("更学术"),   QStringLiteral("更有文采"),
    };
    return options;
}

OperationGradientGroup operationGradientGroup(QStringView valueName)
{
    const std::optional<AIOperationType> type = enumMatch<AIOperationType>(valueName.toString());
    if (!type)
        return OperationGradientGroup::default_;
    switch (*type) {
    case AiOp::continueWriting:
    case AiOp::brainStorm:
    case AiOp::writeArticle:
    case AiOp::writeOutline:
        return OperationGradientGroup::writing;
    case AiOp::contentPolish:
    case AiOp::grammarCheck:
    case AiOp::reduceContent:
    case AiOp::expandContent:
        return OperationGradientGroup::editing;
    case AiOp::switchStyle:
        return OperationGradientGroup::style;
    case AiOp::writeRedBook:
        return OperationGradientGroup::redBook;
    case AiOp::summarize:
        return OperationGradientGroup::summary;
    case AiOp::writeSpeech:
    case AiOp::writeNotice:
    case AiOp::writeMeeting:
    case AiOp::writeTodoList:
        return OperationGradientGroup::office;
    case AiOp::writeStory:
    case AiOp::writePoetry:
    case AiOp::writeEssay:
    case AiOp::writeEmoji:
    case AiOp::writeLeave:
    case AiOp::translate:
    case AiOp::explain:
        return OperationGradientGroup::creative;
    case AiOp::customEdit:
    case AiOp::writeFree:
        break;
    }
    return OperationGradientGroup::default_;
}

OperationGradient operationGradient(OperationGradientGroup group, bool dark)
{
    // Light pairs are bright; dark pairs are deeper so white icons stay legible.
    struct GradientPair {
        QRgb lightStart, lightEnd, darkStart, darkEnd;
    };
    static constexpr std::array<GradientPair, 8> pairs = {{
        {0xFF4FACFE, 0xFF00F2FE, 0xFF2B7FD4, 0xFF0AA5C2}, // writing
        {0xFFA18CD1, 0xFF7C4DFF, 0xFF6F5AB8, 0xFF5530D6}, // editing
        {0xFFFFB88C, 0xFFFF7A45, 0xFFC9773F, 0xFFD4542A}, // style
        {0xFFFF7A8A, 0xFFFF2442, 0xFFCC4A5A, 0xFFD11A35}, // redBook
        {0xFF43E97B, 0xFF13C2A3, 0xFF2BA35C, 0xFF0E8F79}, // summary
        {0xFFFFD76A, 0xFFFAAD14, 0xFFC9A23F, 0xFFC7870C}, // office
        {0xFFFF9A9E, 0xFFEB2F96, 0xFFC46A7C, 0xFFB8247A}, // creative
        {0xFFBDBDBD, 0xFF828282, 0xFF59647A, 0xFF3E4656}, // default
    }};
    const GradientPair& pair = pairs.at(static_cast<std::size_t>(group));
    return dark ? OperationGradient{QColor::fromRgba(pair.darkStart), QColor::fromRgba(pair.darkEnd)}
                : OperationGradient{QColor::fromRgba(pair.lightStart), QColor::fromRgba(pair.lightEnd)};
}

} // namespace mofan
