/*
 * Turns a file name into a tinted Material icon: the name gives a kind, and the kind gives both
 * the glyph and a colour from the theme of the context widget.
 */
#include "virtual_humans/views/memory_file_type_icon.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

int memoryFileKindGlyph(MemoryFileKind kind)
{
    switch (kind) {
    case MemoryFileKind::pdf: return material::kPictureAsPdf;
    case MemoryFileKind::document: return material::kDescription;
    case MemoryFileKind::text: return material::kArticle;
    case MemoryFileKind::spreadsheet: return material::kGridOn;
    case MemoryFileKind::table: return material::kTableChart;
    case MemoryFileKind::other: return material::kInsertDriveFile;
    }
    // Reached only by a value outside the listed kinds. The switch has no default, so compilers
    // can warn when a new kind lacks a case.
    return material::kInsertDriveFile;
}

SvgIcon* memoryFileTypeIcon(const QString& fileName, int size, const QWidget* context)
{
    const AppTheme& theme = themeOf(context);
    const MemoryFileKind kind = memoryFileKind(fileName);
    // Stays an invalid QColor unless a case sets it, so a new kind needs a case here as well as in
    // memoryFileKindGlyph().
    QColor color;
    switch (kind) {
    case MemoryFileKind::pdf: color = theme.fixedColors.dangerButton; break;
    case MemoryFileKind::document: color = theme.fixedColors.infoButton; break;
    case MemoryFileKind::text: color = theme.colors.main2; break;
    case MemoryFileKind::spreadsheet: color = theme.fixedColors.successButton; break;
    case MemoryFileKind::table: color = theme.fixedColors.warningButton; break;
    case MemoryFileKind::other: color = theme.colors.hint; break;
    }
    auto* icon = materialIcon(memoryFileKindGlyph(kind), size, color);
    // The name carries the glyph's code point in decimal, so the icon's kind can be told from
    // outside.
    icon->setObjectName(QStringLiteral("fileIcon:") + QString::number(memoryFileKindGlyph(kind)));
    return icon;
}

} // namespace mofan
