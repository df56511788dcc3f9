#pragma once
// Pieces the side views of a creation's result share: a section's header (a
// Material icon and a bold title in the theme's text colour) and the lines
// of text on their cards and rows.
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QString>

class QWidget;

namespace mofan {

class GeneralText;

inline constexpr int kResultSectionIconSize = 18;
inline constexpr int kResultSectionTitleSize = typeStep::kSubtitle;
inline constexpr int kResultSectionIconGap = spaceStep::kXsSm;

// The title's GeneralText carries `title` as its object name.
QWidget* resultSectionHeader(int materialCodePoint, const QString& title, QWidget* parent = nullptr);

enum class SideViewTextTone { title, secondary };

// A line (or up to `maxLines` lines, cut with an ellipsis) on a card or row
// that a tap passes through to it: a title in the text colour at weight 500,
// or a second line in the colour of text that stands back.
GeneralText* sideViewText(const QString& text, int size, int maxLines, SideViewTextTone tone);

} // namespace mofan
