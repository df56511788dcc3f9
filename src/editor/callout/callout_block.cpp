/*
 * Turns a node's stored attributes into what a callout shows and connects the callout to the
 * editor. The readers take the node as it is and fall back when a value has the wrong JSON type,
 * while isCalloutBlock is stricter and backs the builder's validate. setCalloutIcon writes back
 * through the editor state. The builder carries the emoji store that its components later read
 * from it.
 */
#include "editor/callout/callout_block.h"

#include "core/storage/preferences_key_value_store.h"
#include "editor/callout/callout_block_component.h"
#include "kit/theme/app_theme_colors.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/state/transaction.h"
#include "platform/editor/view/editor_style.h"
#include "records/json.h"

namespace mofan {

namespace {

const QString& defaultCalloutIcon()
{
    static const QString icon = QStringLiteral("📌");
    return icon;
}

bool isTransparentBlack(const QColor& color)
{
    // Qt::transparent is black with alpha 0, so the start value in calloutBackgroundColor passes
    // this test when no stored colour replaces it.
    return color.alpha() == 0 && color.red() == 0 && color.green() == 0 && color.blue() == 0;
}

} // namespace

bool isCalloutBlock(const Node& node)
{
    // Stricter than calloutIcon: a node without a text "icon" fails here, although the reader
    // would give it the default emoji.
    return node.type() == u"callout" && node.hasDelta() && node.childCount() == 0
           && node.attribute("icon").is_string();
}

QString calloutIcon(const Node& node)
{
    const Json& icon = node.attribute("icon");
    if (icon.is_string())
        return QString::fromStdString(icon.get<std::string>());
    return defaultCalloutIcon();
}

std::optional<Qt::Alignment> calloutAlignment(const Node& node)
{
    const Json& align = node.attribute("align");
    if (!align.is_string())
        return std::nullopt;
    const std::string& value = align.get_ref<const std::string&>();
    if (value == "center")
        return Qt::AlignCenter;
    // AlignCenter includes AlignHCenter, the flag the component's layout tests for first.
    if (value == "right")
        return Qt::AlignRight | Qt::AlignVCenter;
    if (value == "left")
        return Qt::AlignLeft | Qt::AlignVCenter;
    return std::nullopt;
}

QColor calloutBackgroundColor(const Node& node, const EditorStyle& style, const AppThemeColors& colors)
{
    QColor color(Qt::transparent);
    const Json& stored = node.attribute("bgColor");
    if (stored.is_string()) {
        if (auto resolved = style.colorOf(node, QString::fromStdString(stored.get<std::string>())))
            color = *resolved;
    }
    // Fully transparent (also absent or unreadable): the callout colour. A
    // colour with alpha 0 and another part set stays as stored.
    return isTransparentBlack(color) ? colors.hoverBG3 : color;
}

void setCalloutIcon(EditorState& state, const Node& node, const QString& emoji)
{
    Json attributes = Json::object();
    attributes["icon"] = emoji.toStdString();
    const auto delta = node.delta();
    // A node without a text puts the caret at offset 0.
    const int length = delta ? delta->length() : 0;
    Transaction transaction;
    transaction.updateNode(node, attributes);
    transaction.setAfterSelection(Selection::collapsed(Position{node.path(), length}));
    try {
        state.apply(std::move(transaction));
    } catch (const std::exception&) {
        // The icon stays as it was; the picker is closed all the same.
    }
}

// A null store is replaced here, so emojiStore() hands the picker a store in both cases.
CalloutBlockBuilder::CalloutBlockBuilder(std::shared_ptr<KeyValueStore> emojiStore)
    : emojiStore_(emojiStore ? std::move(emojiStore) : std::make_shared<PreferencesKeyValueStore>())
{
}

bool CalloutBlockBuilder::validate(const Node& node) const
{
    return isCalloutBlock(node);
}

BlockComponent* CalloutBlockBuilder::build(const BlockComponentContext& context, QWidget* parent) const
{
    return new CalloutBlockComponent(context, parent);
}

void addCalloutBlockBuilder(BlockComponentBuilders& builders, std::shared_ptr<KeyValueStore> emojiStore)
{
    auto builder = std::make_shared<CalloutBlockBuilder>(std::move(emojiStore));
    // The paragraph builder must be in the map before this call; otherwise the callout keeps its
    // default configuration. An earlier "callout" entry is replaced.
    if (const auto paragraph = builders.find(QStringLiteral("paragraph")); paragraph != builders.end())
        builder->configuration = paragraph->second->configuration;
    builders[QStringLiteral("callout")] = std::move(builder);
}

} // namespace mofan
