/*
 * Turns an operation type into what the user sees of it, and sorts the types into menu data.
 * Label, icon and icon colour come from one table indexed by the enum's numeric value, so table
 * and enum have to change together. The menu groups, the immediate operations and the submenu
 * options are fixed lists. The badge gradient takes two steps: a value name gives a group, then
 * the group and the theme give two colours. The functions share no changing state, so they need no
 * order of calls.
 */
#include "ai_editing/assistant/ai_operation_type.h"

#include "kit/icons/material_icon.h"
#include "kit/theme/palettes/ai_editing_palette.h"

#include <array>

namespace mofan {

namespace {

// One table row. It holds plain pointers and an integer so that the whole table can be a
// compile-time constant; the QString and the QColor are made when a function asks for them.
struct AiOperationLook {
    const char16_t* label;
    int icon; // Material Icons code point
    // A pointer to a palette member instead of a colour: the row names the field, and the theme
    // passed in later decides which palette it is read from.
    QColor AiEditingPalette::*iconColor;
};

// In declaration order.
constexpr std::array<AiOperationLook, 24> kAiOperationLooks = {{
    {u"内容润色", material::kAutoFixHigh, &AiEditingPalette::editingIcon},
    {u"修复拼写和语法", material::kSpellcheck, &AiEditingPalette::editingIcon},
    {u"内容简化", material::kShortText, &AiEditingPalette::editingIcon},
    {u"内容扩写", material::kNotes, &AiEditingPalette::editingIcon},
    {u"切换风格", material::kStyle, &AiEditingPalette::styleIcon},
    {u"内容续写", material::kEditNote, &AiEditingPalette::writingIcon},
    {u"总结摘要", material::kSummarize, &AiEditingPalette::summaryIcon},
    {u"翻译", material::kTranslate, &AiEditingPalette::creativeIcon},
    {u"解释内容", material::kLightbulbOutlineLegacy, &AiEditingPalette::creativeIcon},
    {u"自定义", material::kEditLegacy, &AiEditingPalette::plainIcon},
    {u"头脑风暴", material::kPsychology, &AiEditingPalette::writingIcon},
    {u"写文章", material::kArticle, &AiEditingPalette::writingIcon},
    {u"提纲", material::kFormatListBulleted, &AiEditingPalette::writingIcon},
    {u"小红书", material::kMenuBook, &AiEditingPalette::redBookIcon},
    {u"演讲稿", material::kRecordVoiceOver, &AiEditingPalette::officeIcon},
    {u"通知公告", material::kCampaign, &AiEditingPalette::officeIcon},
    {u"写作文", material::kHistoryEdu, &AiEditingPalette::creativeIcon},
    {u"现代诗", material::kAutoStories, &AiEditingPalette::creativeIcon},
    {u"创意故事", material::kTheaterComedy, &AiEditingPalette::creativeIcon},
    {u"会议议程", material::kGroups, &AiEditingPalette::officeIcon},
    {u"待办事项列表", material::kChecklist, &AiEditingPalette::officeIcon},
    {u"表情符号转换", material::kEmojiEmotions, &AiEditingPalette::creativeIcon},
    {u"请假理由", material::kEventBusy, &AiEditingPalette::creativeIcon},
    {u"随心写", material::kDraw, &AiEditingPalette::plainIcon},
}};

// The enum value is the row number: translate is 7 and so takes the eighth row. An operation added
// or moved in the enum needs its row at the same place, or the operations after it get their
// neighbour's label, icon and colour. A value past the last row makes at() throw
// std::out_of_range.
const AiOperationLook& lookOf(AIOperationType type)
{
    return kAiOperationLooks.at(static_cast<std::size_t>(type));
}

using AiOp = AIOperationType;

} // namespace

QString aiOperationLabel(AIOperationType type)
{
    // No length is passed, so the literal is read up to its terminating zero.
    return QString::fromUtf16(lookOf(type).label);
}

int aiOperationIcon(AIOperationType type)
{
    return lookOf(type).icon;
}

QColor aiOperationIconColor(AIOperationType type, const AppTheme& theme)
{
    // The member access and the call bind tighter than .*, so the row's iconColor is fetched first
    // and then applied to the theme's palette.
    return AiEditingPalette::of(theme).*lookOf(type).iconColor;
}

std::optional<AIOperationType> aiOperationTypeNamed(const QString& name)
{
    return enumMatch<AIOperationType>(name);
}

AIOperationType aiOperationTypeFromName(const Nullable<QString>& name)
{
    // Null has to be handled before the dereference below; a name that is present but unknown ends
    // at the same fallback through enumFromName.
    if (name.isNull())
        return AIOperationType::continueWriting;
    return enumFromName<AIOperationType>(*name, AIOperationType::continueWriting);
}

const QList<AIOperationType>& immediateOperations()
{
    // Built on the first call and kept, so the returned reference stays valid between calls. The
    // order differs from the enum's: the four operations that work from the content come first,
    // then the five that edit it, as in the menu groups.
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
    // These two lists are shared by the scenarios that have text to work on; only the titles above
    // them differ, so a change here reaches both menus.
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
    // Leaves the switch for the return below, which also serves a scenario value that no case
    // names, so the function returns a list on each path.
    case AINodeScenario::emptyDocument:
        break;
    }
    // The same thirteen writing operations, in the same order, that a document with text gets as
    // one closed group. Here they are split 4 + 4 + 5, with the first group open. An operation
    // added to one menu has to be added to the other by hand.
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

// Maps the name of an operation, not of a group: "summarize" gives summary, while "summary"
// matches no operation and gives default_. The switch has no default label, so a compiler that
// checks enum switches can point out an operation added without a group.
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

OperationGradient operationGradient(OperationGradientGroup group, const AppTheme& theme)
{
    // In the order of the groups.
    static constexpr std::array<AiEditingPalette::Gradient AiEditingPalette::*, 8> badges = {
        &AiEditingPalette::writingBadge, &AiEditingPalette::editingBadge, &AiEditingPalette::styleBadge,
        &AiEditingPalette::redBookBadge, &AiEditingPalette::summaryBadge, &AiEditingPalette::officeBadge,
        &AiEditingPalette::creativeBadge, &AiEditingPalette::plainBadge,
    };
    // The group's number is the index, so default_, the eighth enumerator, reads plainBadge at
    // index 7. A new group needs its badge at the matching place and a larger array; without them
    // at() throws.
    const AiEditingPalette::Gradient badge = AiEditingPalette::of(theme).*badges.at(static_cast<std::size_t>(group));
    return {badge.start, badge.end};
}

} // namespace mofan
