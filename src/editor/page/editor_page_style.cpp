/*
 * Supplies the style, hints and block builders from which the two page editors are assembled. Each
 * text builder carries a placeholder function that receives the node, so a hint is worked out per
 * call from the block's place or level. The article's set starts from the standard builders and
 * overwrites the text ones; the video description's starts empty and copies in three structural
 * types before adding its text blocks.
 */
#include "editor/page/editor_page_style.h"

#include "kit/i18n/localization.h"
#include "kit/theme/palettes/editor_palette.h"
#include "platform/editor/model/node.h"
#include "platform/editor/commands/toolbar_selection.h"
#include "platform/editor/model/table_node.h"
#include "platform/editor/view/component_builder.h"
#include "platform/editor/view/standard_block_builders.h"
#include "platform/editor/view/text_block_component.h"
#include "shell/appearance/document_appearance.h"

namespace mofan {

namespace {

constexpr qreal kEditorPageHeadingTop = 12;
constexpr qreal kEditorPageHeadingBottom = 4;

// With two siblings neither qualifies: the first has a next block and the second has index 1.
bool isLoneChild(const Node& block)
{
    return block.index() == 0 && !block.next();
}

std::shared_ptr<BlockComponentBuilder> pageTextBuilder(std::function<QString(const Node&)> placeholder)
{
    auto builder = std::make_shared<ComponentBuilder<TextBlockComponent>>();
    builder->configuration.placeholderText = std::move(placeholder);
    return builder;
}

// Captures the bare pointer, so the key must outlive the builder; the callers here pass string
// literals.
std::function<QString(const Node&)> translatedHint(const char* key)
{
    return [key](const Node&) { return i18n(key); };
}

std::shared_ptr<BlockComponentBuilder> pageHeadingBuilder()
{
    auto builder = pageTextBuilder([](const Node& block) {
        // A heading whose level is missing or cannot be read gets the hint for level 1.
        const int level = readIntegral(block.attribute("level")).value_or(1);
        return i18n("blockPlaceholders.heading", {{QStringLiteral("level"), level}});
    });
    builder->configuration.padding = [](const Node&) {
        return QMarginsF(0, kEditorPageHeadingTop, 0, kEditorPageHeadingBottom);
    };
    return builder;
}

// The text blocks with their hints; `paragraph` gives the paragraph's.
void addPageTextBuilders(BlockComponentBuilders& builders, std::function<QString(const Node&)> paragraph)
{
    // These assignments overwrite entries of the same type, so the standard builders have to be in
    // the map beforehand.
    builders[QStringLiteral("paragraph")] = pageTextBuilder(std::move(paragraph));
    builders[QStringLiteral("todo_list")] = pageTextBuilder(translatedHint("blockPlaceholders.todoList"));
    builders[QStringLiteral("bulleted_list")] = pageTextBuilder(translatedHint("blockPlaceholders.bulletList"));
    builders[QStringLiteral("numbered_list")] = pageTextBuilder(translatedHint("blockPlaceholders.numberList"));
    builders[QStringLiteral("quote")] = pageTextBuilder(translatedHint("blockPlaceholders.quote"));
    builders[QStringLiteral("heading")] = pageHeadingBuilder();
}

} // namespace

EditorStyle documentEditorStyle(const DocumentAppearance& appearance, const QMarginsF& padding)
{
    EditorStyle style;
    style.padding = padding;
    style.cursorWidth = 2;
    style.selectionColor = EditorPalette::forBothModes().textSelection;
    // Without a stored direction the style keeps its own default.
    if (appearance.defaultTextDirection.hasValue())
        style.defaultTextDirection = *appearance.defaultTextDirection;
    style.textScaleFactor = 1;
    style.fontSize = appearance.fontSize;
    style.lineHeight = 1.5;
    style.boldWeight = 600;
    // Keeps code text from going below size 0: at 16 the delta is -2 and code is drawn at 14,
    // while at 1 the delta is -1 and gives 0.
    style.codeFontSizeDelta = appearance.fontSize >= 2 ? -2 : -appearance.fontSize;
    // Left invalid, these follow the theme: the caret and links in the
    // primary colour, the text and inline code in the theme's text colour.
    return style;
}

QString paragraphPlaceholder(const Node& block)
{
    // The one paragraph of a table cell is a lone child too, so without the cell check it would
    // show the slash hint.
    const Node* parent = block.parent();
    if ((parent && parent->type() == u"table/cell") || !isLoneChild(block))
        return {};
    return i18n("editor.slashPlaceHolder");
}

QString videoDescriptionPlaceholder(const Node& block)
{
    return isLoneChild(block) ? i18n("creation.videoContentHintText") : QString();
}

QStringList documentEditorTextTypes()
{
    return defaultToolbarTextTypes() << QStringLiteral("callout") << QStringLiteral("table");
}

BlockComponentBuilders documentEditorBlockBuilders()
{
    BlockComponentBuilders builders = standardBlockComponentBuilders();
    addPageTextBuilders(builders, paragraphPlaceholder);
    return builders;
}

BlockComponentBuilders videoDescriptionBlockBuilders()
{
    const BlockComponentBuilders standard = standardBlockComponentBuilders();
    BlockComponentBuilders builders;
    // Read with at() because `standard` is const; the three types must be in the standard set.
    for (const char* type : {"page", "table", "table/cell"})
        builders[QString::fromLatin1(type)] = standard.at(QString::fromLatin1(type));
    addPageTextBuilders(builders, videoDescriptionPlaceholder);
    return builders;
}

} // namespace mofan
