/*
 * Checks by type name whether a block has the parts its type needs.
 */
#include "platform/editor/model/block_shapes.h"

#include "platform/editor/model/node.h"
#include "platform/editor/model/table_node.h"

namespace mofan {

bool passesStandardShapeTest(const Node& node)
{
    const QString& type = node.type();
    // Children are not looked at here, so nested lists pass.
    if (type == u"paragraph" || type == u"todo_list" || type == u"bulleted_list" || type == u"numbered_list"
        || type == u"quote" || type == u"code")
        return node.hasDelta();
    if (type == u"divider")
        return node.childCount() == 0;
    if (type == u"image")
        return !node.hasDelta() && node.childCount() == 0;
    if (type == u"table")
        return TableNode::isValid(node);
    // Only the presence of both positions counts; their values are not checked.
    if (type == u"table/cell")
        return !node.attributes().empty() && node.attributes().contains("rowPosition")
            && node.attributes().contains("colPosition");
    return true;
}

} // namespace mofan
