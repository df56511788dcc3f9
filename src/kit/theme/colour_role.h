#pragma once
// A colour role: where a text or a tint takes its colour from in the theme it
// is shown in, read again at every theme switch. The kit's roles are the
// functions of colourRole; a screen whose colours still live in a palette of
// its own writes its role as a function of the same kind.
class QColor;

namespace mofan {

struct AppTheme;

using ColourRole = QColor (*)(const AppTheme& theme);

namespace colourRole {

QColor text(const AppTheme& theme);          // running text
QColor secondaryText(const AppTheme& theme); // text that stands back (secondaryTextColor)
QColor hint(const AppTheme& theme);          // hints and placeholders
QColor primary(const AppTheme& theme);       // the theme's primary colour
QColor onFill(const AppTheme& theme);        // on a strong fill
// The status roles of themeOf(widget).status.
QColor success(const AppTheme& theme);
QColor warning(const AppTheme& theme);
QColor danger(const AppTheme& theme);
QColor info(const AppTheme& theme);
QColor neutral(const AppTheme& theme);

} // namespace colourRole

} // namespace mofan
