/*
 * Maps the scenario name stored in a node to its enum value, falling back to emptyDocument so that
 * callers need no error path.
 */
#include "ai_editing/assistant/ai_node_scenario.h"

#include "editor/ai/ai_assistant_node.h"
#include "platform/editor/model/node.h"
#include "records/json_read.h"

#include <QDebug>

namespace mofan {

AINodeScenario parseAiNodeScenario(const Nullable<QString>& name)
{
    // A missing name is accepted silently; only a name that matches nothing is logged.
    if (name.isNull())
        return AINodeScenario::emptyDocument;
    if (const auto scenario = enumMatch<AINodeScenario>(*name))
        return *scenario;
    qDebug().noquote() << QStringLiteral("无法识别节点场景类型: ") + *name;
    return AINodeScenario::emptyDocument;
}

AINodeScenario aiNodeScenarioOf(const Node& node)
{
    return parseAiNodeScenario(readNullableText(node.attributes(), aiNode::kNodeScenario));
}

} // namespace mofan
