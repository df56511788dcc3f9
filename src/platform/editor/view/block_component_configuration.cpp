/*
 * Builds the default configuration as a set of small functions that take the block, so a caller
 * can swap one and keep the rest. Only the alignment looks at the node; the others ignore it and
 * return fixed values.
 */
#include "platform/editor/view/block_component_configuration.h"

#include "kit/theme/spacing_steps.h"
#include "platform/editor/model/node.h"

namespace mofan {

namespace {

constexpr qreal kBlockPadding = spaceStep::kXsPlus;
constexpr qreal kIndent = 26; // off the spacing scale: as wide as a list marker

} // namespace

BlockComponentConfiguration BlockComponentConfiguration::standard()
{
    BlockComponentConfiguration configuration;
    configuration.padding = [](const Node&) { return QMarginsF(0, kBlockPadding, 0, kBlockPadding); };
    configuration.indentPadding = [](const Node&) { return kIndent; };
    configuration.placeholderText = [](const Node&) { return QStringLiteral(" "); };
    configuration.textStyle = [](const Node&) { return BlockTextStyle{}; };
    configuration.textAlign = alignmentOf;
    return configuration;
}

std::optional<Qt::Alignment> alignmentOf(const Node& node)
{
    // Anything but a string ends here, since get_ref() to a string throws on another JSON type.
    // The names are compared exactly, so "Left" gives nothing.
    const Json& align = node.attribute("align");
    if (!align.is_string())
        return std::nullopt;
    const std::string& value = align.get_ref<const std::string&>();
    if (value == "left")
        return Qt::AlignLeft;
    if (value == "center")
        return Qt::AlignHCenter;
    if (value == "right")
        return Qt::AlignRight;
    return std::nullopt;
}

} // namespace mofan
