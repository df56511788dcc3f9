/*
 * Walks a document's blocks in order and joins what a converter makes of each into one text.
 * convertDocument parses the content, flattens it and groups neighbouring list items; lists then
 * go to the converter as whole groups, images through convertNode, and the rest through
 * convertImmediateNode, which picks the rendering by type name. Only an image can make the walk
 * wait.
 */
#include "publishing/conversion/publish_content_converter.h"

#include "workspace/models/document_walk.h"

#include <utility>

namespace mofan {

namespace {

bool isListItem(const Node& node)
{
    return node.type() == QLatin1String("numbered_list") || node.type() == QLatin1String("bulleted_list");
}

// Every block but an image, which is the one rendering that waits.
QString convertImmediateNode(PublishContentConverter& converter, const Node& node)
{
    const QString& type = node.type();
    if (type == QLatin1String("paragraph"))
        return converter.renderParagraph(node);
    if (type == QLatin1String("heading"))
        return converter.renderHeading(node);
    if (type == QLatin1String("todo_list"))
        return converter.renderTodoList();
    if (type == QLatin1String("quote"))
        return converter.renderQuote(node);
    if (type == QLatin1String("table"))
        return converter.renderTable(node);
    if (type == QLatin1String("toggle_list"))
        return converter.renderToggleList();
    if (type == QLatin1String("divider"))
        return converter.renderDivider();
    if (type == QLatin1String("code"))
        return converter.renderCode(node);
    return converter.renderOther();
}

} // namespace

PublishContentConverter::~PublishContentConverter() = default;

QString PublishContentConverter::renderOther()
{
    // An unknown block type drops out of the body instead of ending the conversion.
    return {};
}

std::vector<std::vector<const Node*>> groupListNodes(const PublishContentConverter& /*converter*/,
                                                     const std::vector<const Node*>& nodes)
{
    // For example, two numbered items, a bulleted item, a paragraph and another bulleted item give
    // four groups of 2, 1, 1 and 1 nodes. No group is ever empty, which convertDocument relies on
    // when it takes front().
    std::vector<std::vector<const Node*>> groups;
    std::vector<const Node*> current;
    for (const Node* node : nodes) {
        if (isListItem(*node) && !current.empty() && current.back()->type() == node->type()) {
            current.push_back(node);
            continue;
        }
        if (!current.empty())
            groups.push_back(std::move(current));
        // After the move above current has no content to count on; the assignment starts it afresh
        // with this node.
        current = {node};
    }
    if (!current.empty())
        groups.push_back(std::move(current));
    return groups;
}

QCoro::Task<QString> convertNode(PublishContentConverter& converter, const Node& node, OutsideHeaders headers)
{
    if (node.type() == QLatin1String("image")) {
        QString image = co_await converter.renderImage(node, std::move(headers));
        co_return image;
    }
    // A single list item given to this function ends in renderOther, because list items are
    // rendered by group in convertDocument.
    co_return convertImmediateNode(converter, node);
}

QCoro::Task<QString> convertDocument(std::unique_ptr<PublishContentConverter> converter, Nullable<QString> content,
                                     OutsideHeaders headers)
{
    const PublishDocument document = parseDocumentJson(content);
    // The groups hold bare pointers, so the document stays a local of this coroutine and lives
    // through every wait below.
    const std::vector<std::vector<const Node*>> groups = groupListNodes(*converter, flattenDocumentNodes(document));
    QString text;
    for (const std::vector<const Node*>& group : groups) {
        const Node& first = *group.front();
        if (first.type() == QLatin1String("numbered_list")) {
            text += converter->renderNumberedList(group);
        } else if (first.type() == QLatin1String("bulleted_list")) {
            text += converter->renderBulletedList(group);
        } else if (first.type() == QLatin1String("image")) {
            // The headers are copied, not moved, because a later image needs them again.
            const QString image = co_await convertNode(*converter, first, headers);
            text += image;
        } else {
            text += convertImmediateNode(*converter, first);
        }
    }
    co_return text;
}

} // namespace mofan
