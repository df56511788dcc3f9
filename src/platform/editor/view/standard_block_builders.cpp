/*
 * Fills a map from block type names to shared builders, each tied to the component class that
 * shows that type. Six text types share one component class, which tells them apart by the node's
 * type, while pages and table cells both use the container and differ here only in padding.
 */
#include "platform/editor/view/standard_block_builders.h"

#include "kit/theme/spacing_steps.h"
#include "platform/editor/view/component_builder.h"
#include "platform/editor/view/container_block_component.h"
#include "platform/editor/view/divider_block_component.h"
#include "platform/editor/view/placeholder_block_component.h"
#include "platform/editor/view/table_block_component.h"
#include "platform/editor/view/text_block_component.h"

namespace mofan {

namespace {

constexpr qreal kCellPadding = spaceStep::kXs;

} // namespace

BlockComponentBuilders standardBlockComponentBuilders()
{
    BlockComponentBuilders builders;
    // Each type gets a builder of its own, so a configuration set for "heading" leaves "paragraph"
    // as it was.
    for (const char* type : {"paragraph", "heading", "todo_list", "bulleted_list", "numbered_list", "quote"})
        builders[QString::fromLatin1(type)] = std::make_shared<ComponentBuilder<TextBlockComponent>>();
    builders[QStringLiteral("page")] = std::make_shared<ComponentBuilder<ContainerBlockComponent>>();
    builders[QStringLiteral("divider")] = std::make_shared<ComponentBuilder<DividerBlockComponent>>();
    builders[QStringLiteral("table")] = std::make_shared<ComponentBuilder<TableBlockComponent>>();
    auto cell = std::make_shared<ComponentBuilder<ContainerBlockComponent>>();
    // The padding is set on this one builder, so "page", though also a container, gets none from
    // here.
    cell->configuration.padding = [](const Node&) {
        return QMarginsF(kCellPadding, kCellPadding, kCellPadding, kCellPadding);
    };
    builders[QStringLiteral("table/cell")] = cell;
    builders[QStringLiteral("placeholder")] = std::make_shared<ComponentBuilder<PlaceholderBlockComponent>>();
    return builders;
}

} // namespace mofan
