#include "ai_editing/assistant/ai_operation_type.h"

#include <array>

namespace mofan {

namespace {

struct AiOperationLook {
    const char16_t* label;
    int icon;       // Material Icons code point
    QRgb iconColor;
};

// In declaration order.
constexpr std::array<AiOperationLook, 24> kAiOperationLooks = {{
    {u"内容润色", 0xE663, 0xFF7C4DFF},       // auto_fix_high
    {u"修复拼写和语法", 0xE8CE, 0xFF7C4DFF}, // spellcheck
    {u"内容简化", 0xE261, 0xFF7C4DFF},       // short_text
    {u"内容扩写", 0xE26C, 0xFF7C4DFF},       // notes
    {u"切换风格", 0xE41D, 0xFFFF7A45},       // style
    {u"内容续写", 0xE745, 0xFF00B7EA},       // edit_note
    {u"总结摘要", 0xF071, 0xFF13C2A3},       // summarize
    {u"翻译", 0xE8E2, 0xFFEB2F96},           // translate
    {u"解释内容", 0xE90F, 0xFFEB2F96},       // lightbulb_outline
    {u"自定义", 0xE3C9, 0xFF828282},         // edit
    {u"头脑风暴", 0xEA4A, 0xFF00B7EA},       // psychology
    {u"写文章", 0xEF42, 0xFF00B7EA},         // article
    {u"提纲", 0xE241, 0xFF00B7EA},           // format_list_bulleted
    {u"小红书", 0xEA19, 0xFFFF2442},         // menu_book
    {u"演讲稿", 0xE91F, 0xFFFAAD14},         // record_voice_over
    {u"通知公告", 0xEF49, 0xFFFAAD14},       // campaign
    {u"写作文", 0xEA3E, 0xFFEB2F96},         // history_edu
    {u"现代诗", 0xE666, 0xFFEB2F96},         // auto_stories
    {u"创意故事", 0xEA66, 0xFFEB2F96},       // theater_comedy
    {u"会议议程", 0xF233, 0xFFFAAD14},       // groups
    {u"待办事项列表", 0xE6B1, 0xFFFAAD14},   // checklist
    {u"表情符号转换", 0xEA22, 0xFFEB2F96},   // emoji_emotions
    {u"请假理由", 0xE615, 0xFFEB2F96},       // event_busy
    {u"随心写", 0xE746, 0xFF828282},         // draw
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
