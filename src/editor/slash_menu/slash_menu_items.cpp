/*
 * Builds the rows of the slash menu and the colours they are drawn in. slashMenuItems puts the
 * rows in display order; the rows that insert a ready-made block share blockSlashItem, whose
 * handler reads the selection at the moment the row is run, builds the node and applies it in one
 * transaction. The image and emoji rows have handlers of their own, since they open a menu or a
 * picker. Handlers hold the services they need by shared pointer, so an item stays usable after
 * the SlashMenuServices it was made from is gone. Colours are not fixed here: the style carries a
 * function that fills them in for a given widget.
 */
#include "editor/slash_menu/slash_menu_items.h"

#include "editor/ai/ai_assistant_node.h"
#include "editor/ai/ai_button_face.h"
#include "editor/ai/document_editor_ai_entries.h"
#include "editor/ai/selection_scope.h"
#include "editor/image/image_placeholder.h"
#include "editor/localization/editor_localizations.h"
#include "editor/slash_menu/slash_emoji_picker.h"
#include "kit/i18n/localization.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/overlays/standard_selection_menu_items.h"
#include "records/json.h"

#include <QPainter>

namespace mofan {

namespace {

// The row's icon box, and the glyphs inside it.
constexpr int kSlashIconBox = 20;
constexpr int kSlashGlyphSize = 18;
constexpr qreal kAiSlashBadgeRadius = 4;
// The primary colour over the dark menu, as light as the light mode's tint.
constexpr qreal kSlashDarkHighlightAlpha = 0.22;

// Returns a builder, not a widget: each call makes a new box under the given parent, with the
// colour chosen by the highlighted state of that call.
SelectionMenuIconBuilder slashGlyphIcon(int glyph)
{
    return [glyph](EditorState&, bool highlighted, const SelectionMenuStyle& style, QWidget* parent) -> QWidget* {
        auto* box = new QWidget(parent);
        box->setFixedSize(kSlashIconBox, kSlashIconBox);
        QWidget* icon = materialIcon(glyph, kSlashGlyphSize, highlighted ? style.selectedIcon : style.itemIcon, box);
        // Centres the glyph: (20 - 18) / 2 leaves 1 px on each side.
        const int inset = (kSlashIconBox - kSlashGlyphSize) / 2;
        icon->move(inset, inset);
        return box;
    };
}

// The highlight flag and the style are ignored, so the badge looks the same in a highlighted row.
// The path is turned into a QString once and captured by value, so the builder does not hold on to
// the caller's pointer.
SelectionMenuIconBuilder aiBadgeIcon(const char* asset)
{
    const QString path = QString::fromLatin1(asset);
    return [path](EditorState&, bool, const SelectionMenuStyle&, QWidget* parent) -> QWidget* {
        return new AiSlashBadge(path, parent);
    };
}

SelectionMenuItem aiAssistantSlashItem()
{
    return blockSlashItem({.name = [] { return QStringLiteral("AI改文"); },
                           .keywords = {"ai", "assistant", "helper"},
                           .nodeBuilder =
                               [](EditorState& state) {
                                   // The menu's items run at a caret: nothing is selected.
                                   return createAiAssistantNode(aiNodeScenarioFor(documentHasText(state), false));
                               },
                           .replace = isEmptyTextBlock,
                           .iconBuilder = aiBadgeIcon("assets/icons/40x/ai_generate_text.svg")});
}

// Dereferences `ai` without a check when the row is run, so call it with a set pointer only;
// slashMenuItems does so inside its own test.
SelectionMenuItem aiImageSlashItem(std::shared_ptr<const DocumentEditorAiEntries> ai)
{
    return blockSlashItem({.name = [] { return QStringLiteral("AI生图"); },
                           .keywords = {"ai", "image", "picture", "generator"},
                           .nodeBuilder = [ai](EditorState&) { return ai->createAiImageBlock(QString(), nullptr); },
                           .replace = isEmptyTextBlock,
                           .iconBuilder = aiBadgeIcon("assets/icons/40x/ai_generate_image.svg")});
}

// The component's image item with the page's placeholder and source menu.
SelectionMenuItem imageSlashItem(SelectionMenuItem standard, std::shared_ptr<ImagePlaceholderMenus> menus)
{
    // Name, icon and id stay those of the standard item; just the search words and the action
    // change.
    standard.keywords = {"image", "picture", "img", "photo"};
    standard.handler = [menus](EditorState& state, SelectionMenu&) { insertImagePlaceholderAndOpenMenu(state, menus); };
    return standard;
}

SelectionMenuItem codeBlockSlashItem()
{
    // The block is created with an empty delta array, so it starts with text storage but no text.
    return blockSlashItem({.name = [] { return i18n("document.selectionMenu.codeBlock"); },
                           .keywords = {"code", "codeblock"},
                           .nodeBuilder =
                               [](EditorState&) { return Node::create(QStringLiteral("code"), {{"delta", Json::array()}}); },
                           .replace = isEmptyTextBlock,
                           .glyph = material::kCodeLegacy});
}

// Does not go through blockSlashItem, as no block is inserted: the handler needs the menu itself,
// from which the picker takes its position.
SelectionMenuItem emojiSlashItem(std::shared_ptr<KeyValueStore> store)
{
    return {.name = [] { return i18n("document.plugins.emoji"); },
            .iconBuilder = slashGlyphIcon(material::kEmojiEmotions),
            .keywords = {"emoji"},
            .handler = [store](EditorState&, SelectionMenu& menu) { showSlashEmojiPicker(menu, store); }};
}

void slashMenuColors(SelectionMenuStyle& style, const QWidget* widget)
{
    const AppThemeColors& colors = themeColorsOf(widget);
    style.background = colors.surface;
    style.itemText = colors.text;
    style.itemIcon = colors.icon;
    style.outline = colors.divider;
    // The highlighted row on a tint of the brand colour in both modes.
    style.selectedText = colors.shader7;
    if (themeOf(widget).isDark()) {
        // A copy, because the alpha is set on it: the row gets the see-through tint while the icon
        // keeps the primary colour as it is.
        QColor tint = colors.primary;
        tint.setAlphaF(kSlashDarkHighlightAlpha);
        style.selectedBackground = tint;
        style.selectedIcon = colors.primary;
    } else {
        style.selectedBackground = colors.hoverBG2;
        style.selectedIcon = colors.main2;
    }
}

} // namespace

// False for a block without text storage, and for one holding just a space: such a block is kept
// and the new one goes after it.
bool isEmptyTextBlock(const Node& node)
{
    const auto delta = node.delta();
    return delta && delta->isEmpty();
}

SelectionMenuItem blockSlashItem(BlockSlashItemParams params)
{
    SelectionMenuItem item;
    item.name = std::move(params.name);
    item.keywords = std::move(params.keywords);
    // An explicit builder wins over the glyph, and a glyph of 0 counts as none.
    if (params.iconBuilder)
        item.iconBuilder = std::move(params.iconBuilder);
    else if (params.glyph)
        item.iconBuilder = slashGlyphIcon(params.glyph);
    // The two callbacks move into the handler and live as long as the item.
    item.handler = [build = std::move(params.nodeBuilder), replace = std::move(params.replace)](EditorState& state,
                                                                                                SelectionMenu&) {
        const std::optional<Selection> selection = state.selection();
        // Without a caret there is no single block to insert at, so a range or a missing selection
        // leaves the document untouched.
        if (!selection || !selection->isCollapsed() || !build)
            return;
        const Node* current = state.getNodeAtPath(selection->end.path);
        if (!current || !current->hasDelta())
            return;
        // Built before the transaction, so the builder sees the document as the user left it. It
        // must not change the document itself: `current` is a plain pointer into it and is used
        // again below.
        std::unique_ptr<Node> block = build(state);
        if (!block)
            return;
        Transaction transaction;
        if (replace && replace(*current)) {
            // For an empty block at path 3 the new block goes in at 3 and the old one is deleted,
            // so the new one ends up at the same path.
            transaction.insertNode(current->path(), std::move(block));
            transaction.deleteNode(*current);
        } else {
            transaction.insertNode(pathNext(current->path()), std::move(block));
        }
        // After a replacement the kept selection points at the path the new block now has; after
        // an insertion it stays in the block the caret was in.
        transaction.setAfterSelection(selection);
        state.apply(std::move(transaction));
    };
    return item;
}

std::vector<SelectionMenuItem> slashMenuItems(const SlashMenuServices& services)
{
    std::vector<SelectionMenuItem> items;
    // What the AI items make is drawn and run by the AI features only.
    if (services.ai) {
        items.push_back(aiAssistantSlashItem());
        items.push_back(aiImageSlashItem(services.ai));
    }
    for (SelectionMenuItem& item : standardSelectionMenuItems(editorLocalizations())) {
        // Matched by id, not by the displayed name, which depends on the language.
        if (item.id == u"checkbox")
            continue;
        // Swapped in its own slot, so the image row keeps its place in the standard order.
        if (item.id == u"image")
            item = imageSlashItem(std::move(item), services.imageMenus);
        items.push_back(std::move(item));
    }
    items.push_back(codeBlockSlashItem());
    items.push_back(emojiSlashItem(services.emojiStore));
    return items;
}

// Hands over the function instead of colours, since they depend on the theme of a widget that is
// known only when the function is called.
SelectionMenuStyle slashMenuStyle()
{
    SelectionMenuStyle style;
    style.forTheme = slashMenuColors;
    return style;
}

AiSlashBadge::AiSlashBadge(const QString& iconAsset, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aiSlashBadge"));
    setFixedSize(kSize, kSize);
    // Presses on the badge fall through to the widget beneath it, so the icon does not swallow
    // them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* icon = new SvgIcon(iconAsset, QSize(kIconSize, kIconSize), themeOf(this).fixedColors.onFill, this);
    icon->move(kSpacing, kSpacing);
}

// Paints the background alone; the picture is a child widget and is drawn on top.
void AiSlashBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAiBadge(painter, QRectF(rect()), this, kAiSlashBadgeRadius);
}

} // namespace mofan
