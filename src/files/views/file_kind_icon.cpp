/*
 * Maps a file type to an icon path and builds the untinted icon from it.
 */
#include "files/views/file_kind_icon.h"

#include "kit/icons/svg_icon.h"

namespace mofan {

// The comparison is exact and case-sensitive: "pdf" gives "assets/icons/24x/file_pdf.svg", while
// "PDF" or an empty type keeps the unknown icon set at the start.
QString fileKindIconPath(const QString& fileType)
{
    static const std::pair<const char*, const char*> kinds[] = {
        {"pdf", "file_pdf"}, {"word", "file_word"}, {"excel", "file_csv"},
        {"ppt", "file_ppt"}, {"text", "file_txt"},  {"markdown", "file_md"},
    };
    QString name = QStringLiteral("file_unknown");
    for (const auto& [type, icon] : kinds)
        if (fileType == QLatin1String(type))
            name = QString::fromLatin1(icon);
    return QStringLiteral("assets/icons/24x/%1.svg").arg(name);
}

SvgIcon* fileKindIcon(const QString& fileType, int size, QWidget* parent)
{
    auto* icon = new SvgIcon(fileKindIconPath(fileType), QSize(size, size), QColor(), parent);
    // Tinting is turned off so that the picture keeps its own colours; the empty QColor is only a
    // filler argument.
    icon->setTinted(false);
    return icon;
}

} // namespace mofan
