#pragma once
// What the block action bar and the option menus offer: the entries of each
// block type, their texts and icons, the alignments, the table entries, the
// nine tints and the colour ids stored in documents with the colours they
// stand for in the current theme.
#include "platform/editor/model/position.h"
#include "records/enum.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace mofan {

class EditorState;
class Node;
struct AppThemeColors;

enum class OptionAction { delete_, duplicate, turnInto, moveUp, moveDown, color, divider, align };
MOFAN_ENUM(OptionAction, delete_, duplicate, turnInto, moveUp, moveDown, color, divider, align)

enum class OptionAlignType { left, center, right };
MOFAN_ENUM(OptionAlignType, left, center, right)

enum class TableOptionAction { addAfter, addBefore, delete_, duplicate, clear, bgColor };
MOFAN_ENUM(TableOptionAction, addAfter, addBefore, delete_, duplicate, clear, bgColor)

enum class FlowyTint { tint1, tint2, tint3, tint4, tint5, tint6, tint7, tint8, tint9 };
MOFAN_ENUM(FlowyTint, tint1, tint2, tint3, tint4, tint5, tint6, tint7, tint8, tint9)

// The default entry of the block colour menu: the callout's background in a
// callout, transparent elsewhere.
inline constexpr auto kDefaultBlockColorId = "theme_default_color";
// The default entry of the table colour menu: the theme's cell colour.
inline constexpr auto kTableCellDefaultColorId = "theme_table_cell_default_color";

// The block option menu's entries for a block type: delete and duplicate,
// then a line and the colour submenu for text blocks and callouts, or a line
// and the alignment submenu for images. "page" gets no bar at all.
std::vector<OptionAction> blockOptionActions(const QString& type);
// Whether blocks of this type show the bar.
bool blockTypeHasActions(const QString& type);

// Translated labels; the divider has none (std::logic_error).
QString optionActionLabel(OptionAction action);
// Asset path; empty where none is shown.
QString optionActionIcon(OptionAction action);
QString alignOptionLabel(OptionAlignType type);
QString alignOptionIcon(OptionAlignType type);
// The stored value: "left", "center", "right".
QString alignOptionName(OptionAlignType type);
QString tableOptionLabel(TableOptionAction action);
QString tableOptionIcon(TableOptionAction action);

QString tintId(FlowyTint tint);
// The editor component's name of the tint, through the app's translations.
QString tintLabel(FlowyTint tint);
QColor tintColor(FlowyTint tint, const AppThemeColors& colors);
inline constexpr FlowyTint kAllTints[] = {FlowyTint::tint1, FlowyTint::tint2, FlowyTint::tint3,
                                          FlowyTint::tint4, FlowyTint::tint5, FlowyTint::tint6,
                                          FlowyTint::tint7, FlowyTint::tint8, FlowyTint::tint9};

// A stored colour id as a colour of the theme; nothing for any other text
// (the editor then reads it as a colour text).
std::optional<QColor> resolveColorId(const AppThemeColors& colors, const Node& node, const QString& text);
// The colour a stored text shows: an id through resolveColorId, else a colour
// text; nothing when it is neither.
std::optional<QColor> storedColorValue(const AppThemeColors& colors, const Node& node, const QString& text);

// The node at the start of the selection, or null.
Node* selectedBlock(const EditorState& state);
// That node's "align"; center without a node and for any other value.
OptionAlignType currentBlockAlign(const EditorState& state);

// Where a block selection of the whole block ends: the end of its deepest
// last child.
Position blockSelectionEnd(const Node& node);

} // namespace mofan
