#pragma once
// The page's parameters from the extra of "/diff_comparison": the files as
// DiffFileInfo values (or shared records), the title, the theme (an AppTheme,
// or a Brightness for the default theme of that mode), the switches and the
// theme action. Anything missing or of another type takes its default.
#include "file_compare/views/diff_comparison_page.h"
#include "shell/router/app_router.h"

#include <QVariant>
#include <QVariantList>

#include <functional>

namespace mofan {

// Extras of "/diff_comparison" as given; every entry optional.
struct DiffComparisonOptions {
    QVariantList files;
    QVariant initialLeftFile;
    QVariant initialRightFile;
    QString title = QStringLiteral("文件对比");
    QVariant theme;
    bool enableKeyboardShortcuts = true;
    bool showOriginalTextToggle = true;
    std::function<void()> onThemeToggle;
};
DiffComparisonOptions diffComparisonOptions(const RouteExtra& extra);

// A DiffFileInfo or Ref<DiffFileInfo> held by the value; none otherwise.
Ref<DiffFileInfo> diffFileFromVariant(const QVariant& value);

DiffComparisonParams diffComparisonParams(const RouteExtra& extra);

} // namespace mofan

// The theme action travels in the route extra.
Q_DECLARE_METATYPE(std::function<void()>)
