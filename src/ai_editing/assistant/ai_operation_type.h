#pragma once
// The operations an AI assistant block offers, and the menu data around them:
// which groups appear in which editor situation, which operations start at
// once, the language and style options, and the badge group that picks an
// operation's gradient. Stored by value name under "operationType" and sent
// as the request's `type`.
#include "ai_editing/assistant/ai_node_scenario.h"
#include "records/enum.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace mofan {

struct AppTheme;

enum class AIOperationType {
    contentPolish,
    grammarCheck,
    reduceContent,
    expandContent,
    switchStyle,
    continueWriting,
    summarize,
    translate,
    explain,
    customEdit, // in no menu: the type of a typed prompt when the document has text
    brainStorm,
    writeArticle,
    writeOutline,
    writeRedBook,
    writeSpeech,
    writeNotice,
    writeEssay,
    writePoetry,
    writeStory,
    writeMeeting,
    writeTodoList,
    writeEmoji,
    writeLeave,
    writeFree, // in no menu: the type of a typed prompt in an empty document
};
MOFAN_ENUM(AIOperationType, contentPolish, grammarCheck, reduceContent, expandContent, switchStyle, continueWriting,
           summarize, translate, explain, customEdit, brainStorm, writeArticle, writeOutline, writeRedBook, writeSpeech,
           writeNotice, writeEssay, writePoetry, writeStory, writeMeeting, writeTodoList, writeEmoji, writeLeave,
           writeFree)

// What the menus show, what the block's title becomes and how its scenario
// tag starts ("内容润色").
QString aiOperationLabel(AIOperationType type);
// The operation's icon: a code point of the Material Icons font.
int aiOperationIcon(AIOperationType type);
QColor aiOperationIconColor(AIOperationType type, const AppTheme& theme);

// The value of that name; none for a name outside the 24.
std::optional<AIOperationType> aiOperationTypeNamed(const QString& name);
// The stored name read by the records rule: absent or unknown gives
// continueWriting.
AIOperationType aiOperationTypeFromName(const Nullable<QString>& name);

// The nine operations that start the run when chosen (translate and
// switchStyle after their submenu); any other only sets the scenario tag and
// waits for a typed prompt.
const QList<AIOperationType>& immediateOperations();
bool isImmediateOperation(AIOperationType type);

struct AIOperationGroup {
    QString title;
    QList<AIOperationType> items;
    // Open when the menu is first shown.
    bool expanded = true;
};
MOFAN_RECORD(AIOperationGroup, title, items, expanded)

// The menu groups of a scenario, in order.
QList<AIOperationGroup> scenarioOperationGroups(AINodeScenario scenario);

// The options of the translate and switch-style submenus; the chosen label
// is what is written into the node and sent.
const QStringList& translateLanguageOptions();
const QStringList& rewriteStyleOptions();

// The badge group whose gradient draws an operation's icon badge, chosen by
// value name; every other name (customEdit, writeFree, "default") takes
// the default group.
enum class OperationGradientGroup { writing, editing, style, redBook, summary, office, creative, default_ };
MOFAN_ENUM(OperationGradientGroup, writing, editing, style, redBook, summary, office, creative, default_)

OperationGradientGroup operationGradientGroup(QStringView valueName);

struct OperationGradient {
    QColor start; // top left
    QColor end;   // bottom right
    bool operator==(const OperationGradient&) const = default;
};
OperationGradient operationGradient(OperationGradientGroup group, const AppTheme& theme);

} // namespace mofan
