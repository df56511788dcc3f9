#pragma once
// The callout block: an emoji beside rich text on a coloured box. Its
// readers, the change of its emoji, and the builder the editor page
// registers under "callout".
#include "platform/editor/view/block_component_builder.h"

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

namespace mofan {

struct AppThemeColors;
class EditorState;
struct EditorStyle;
class KeyValueStore;
class Node;

// The shape a callout needs to be drawn: a text (possibly empty), no child
// blocks, and an "icon" that is a text.
bool isCalloutBlock(const Node& node);
// The "icon"; "📌" when it is absent or null.
QString calloutIcon(const Node& node);
// Where "align" places the content: "center", "right" or "left" exactly;
// nothing for any other value or none.
std::optional<Qt::Alignment> calloutAlignment(const Node& node);
// The box colour: "bgColor" through the style's colour ids, else as a colour
// text; absent, unreadable or fully transparent gives the callout colour.
QColor calloutBackgroundColor(const Node& node, const EditorStyle& style, const AppThemeColors& colors);
// Sets "icon" in one transaction (the other attributes stay) with the caret
// at the end of the callout's text. A failure leaves the icon as it was.
void setCalloutIcon(EditorState& state, const Node& node, const QString& emoji);

class CalloutBlockBuilder : public BlockComponentBuilder {
public:
    // `emojiStore` holds the picker's tables and the usage list.
    explicit CalloutBlockBuilder(std::shared_ptr<KeyValueStore> emojiStore);

    bool validate(const Node& node) const override;
    BlockComponent* build(const BlockComponentContext& context, QWidget* parent) const override;

    const std::shared_ptr<KeyValueStore>& emojiStore() const { return emojiStore_; }

private:
    std::shared_ptr<KeyValueStore> emojiStore_;
};

// Registers the callout builder in `builders` with the configuration of the
// page's paragraphs; the app's preferences store without `emojiStore`.
void addCalloutBlockBuilder(BlockComponentBuilders& builders, std::shared_ptr<KeyValueStore> emojiStore = {});

} // namespace mofan
