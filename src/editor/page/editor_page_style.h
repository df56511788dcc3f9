#pragma once
// The look the article editor and the video description editor share: the
// editor style built from the document appearance (font size, default text
// direction), the block placeholders, and the block builders of each editor.
#include "platform/editor/view/block_component_builder.h"
#include "platform/editor/view/editor_style.h"

#include <QMarginsF>
#include <QStringList>

namespace mofan {

class Node;
struct DocumentAppearance;

// The article editor's page padding unless its screen gives another; the
// start side holds the block bar (BlockActionsBar::kStartRoom).
inline constexpr QMarginsF kDocumentEditorPadding{48, 0, 60, 0};
// The video description's.
inline constexpr QMarginsF kVideoDescriptionPadding{4, 0, 4, 0};

// Text of the appearance's size with line height 1.5 in the theme's text
// colour, bold at weight 600, links underlined in the primary colour, the
// caret 2 wide in the primary colour.
EditorStyle documentEditorStyle(const DocumentAppearance& appearance, const QMarginsF& padding);

// The hint of an empty paragraph: "editor.slashPlaceHolder" for the only
// child of its parent (a new document's one paragraph), nothing in a table
// cell or beside other blocks.
QString paragraphPlaceholder(const Node& block);
// The video description's: "creation.videoContentHintText" for the only child.
QString videoDescriptionPlaceholder(const Node& block);

// The block types whose text the toolbars' text items act on: the
// component's set with "callout" and "table".
QStringList documentEditorTextTypes();

// The article editor's builders: the standard ones with the placeholders of
// each text block, headings with their level's hint and more room above.
BlockComponentBuilders documentEditorBlockBuilders();
// The video description's: text blocks and tables (no divider, so a stored
// one shows as a placeholder box); its editor adds images, callouts and code.
BlockComponentBuilders videoDescriptionBlockBuilders();

} // namespace mofan
