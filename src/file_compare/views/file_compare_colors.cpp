#include "file_compare/views/file_compare_colors.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

FileCompareColors FileCompareColors::of(Brightness brightness)
{
    const bool dark = brightness == Brightness::dark;
    const auto pick = [dark](const char* light, const char* darkValue) { return QColor(dark ? darkValue : light); };
    FileCompareColors c;
    c.leftAccent = pick("#F97316", "#FFC068");
    c.leftTint = pick("#FEF7F0", "#453021");
    c.rightAccent = pick("#22C55E", "#41F0A6");
    c.rightTint = pick("#F0FDF4", "#24392C");
    c.primaryText = pick("#111827", "#F5F5F7");
    c.secondaryText = pick("#6B7280", "#B5BDC7");
    c.neutralBorder = pick("#E5E7EB", "#5D6773");
    c.cardSurface = pick("#FFFFFF", "#232323");
    c.mutedFill = pick("#F3F4F6", "#323232");
    c.chipFill = pick("#E5E7EB", "#3D3D43");
    c.dropHoverBorder = pick("#22C55E", "#41F0A6");
    c.filledSlotBorder = pick("#0066CC", "#4F8FF7");
    c.emptySlotBorder = pick("#E5E7EB", "#5D6773");
    c.counterComplete = QColor("#10B981");
    c.counterPending = QColor("#F59E0B");
    c.swapEnabledFill = pick("#E6F2FF", "#2A4FB0");
    c.swapEnabledLabel = pick("#374151", "#FFFFFF");
    c.swapEnabledBorder = pick("#0066CC", "#4F8FF7");
    c.swapDisabledFill = pick("#F9FAFB", "#282828");
    c.swapDisabledLabel = pick("#6B7280", "#B5BDC7");
    return c;
}

FileCompareColors FileCompareColors::of(const QWidget* widget)
{
    return of(themeOf(widget).brightness);
}

} // namespace mofan
