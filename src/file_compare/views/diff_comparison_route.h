#pragma once
// The page's parameters from the extra of "/diff_comparison": the files as
// DiffFileInfo values (or shared records), the title, the theme (an AppTheme,
// or a Brightness for the default theme of that mode), the switches and the
// theme action. Anything missing or of another type takes its default.
#include "file_compare/views/diff_comparison_page.h"
#include "shell/router/app_router.h"

#include <QVariant>

namespace mofan {

// A DiffFileInfo or Ref<DiffFileInfo> held by the value; none otherwise.
Ref<DiffFileInfo> diffFileFromVariant(const QVariant& value);

DiffComparisonParams diffComparisonParams(const RouteExtra& extra);

} // namespace mofan
