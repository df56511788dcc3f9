#pragma once
// The article editor's slash menu: "AI改文" and "AI生图" with the AI
// badge (when the AI features are there), the component's items without
// "Checkbox" and with the page's own image item in place of "Image", then
// the code block and the emoji item; and the menu's colours, with values of
// their own in light and dark.
#include "platform/editor/view/overlays/selection_menu_item.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace mofan {

class DocumentEditorAiEntries;
class ImagePlaceholderMenus;
class KeyValueStore;
class Node;

// What the items reach beyond the editor.
struct SlashMenuServices {
    // The AI image block's maker; no AI items without it.
    std::shared_ptr<const DocumentEditorAiEntries> ai;
    // The image placeholders whose source menu the image item opens.
    std::shared_ptr<ImagePlaceholderMenus> imageMenus;
    // The emoji picker's tables and usage list; the app's preferences store
    // without it.
    std::shared_ptr<KeyValueStore> emojiStore;
};

std::vector<SelectionMenuItem> slashMenuItems(const SlashMenuServices& services);

SelectionMenuStyle slashMenuStyle();

// A block with text storage that holds no run.
bool isEmptyTextBlock(const Node& node);

struct BlockSlashItemParams {
    std::function<QString()> name;
    QStringList keywords;
    // The new block; none: nothing is inserted.
    std::function<std::unique_ptr<Node>(EditorState&)> nodeBuilder;
    // Whether the new block takes the place of the caret's block.
    std::function<bool(const Node&)> replace;
    // A Material Icons code point drawn 18 px in the item's icon colour;
    // the icon builder instead when given; neither: an empty box.
    int glyph = 0;
    SelectionMenuIconBuilder iconBuilder {};
};

// An item that, at a caret in a block with text storage, inserts the built
// block in place of that block when `replace` holds for it, else right
// after it, in one transaction that leaves the selection as it was.
SelectionMenuItem blockSlashItem(BlockSlashItemParams params);

// The icon of the AI items: a 20 x 20 box on the AI gradient holding the
// picture in white. The picture, asked for at 18, keeps to the box's 2 px of
// inner spacing, so it shows at 16.
class AiSlashBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 20;
    static constexpr int kSpacing = 2;
    static constexpr int kIconSize = kSize - 2 * kSpacing;

    AiSlashBadge(const QString& iconAsset, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace mofan
