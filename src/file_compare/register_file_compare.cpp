/*
 * Sets the page for the file compare route: a builder that makes a new DiffComparisonPage, its
 * parameters read from the page context's extra data.
 */
#include "file_compare/register_file_compare.h"

#include "file_compare/views/diff_comparison_route.h"
#include "shell/composition/app_composition.h"
#include "shell/root/page_context.h"
#include "shell/router/app_routes.h"

namespace mofan {

void registerFileCompare(AppComposition& app)
{
    app.setPage(routes::diffComparison,
                [](const PageContext& page) -> QWidget* { return new DiffComparisonPage(diffComparisonParams(page.extra)); });
}

} // namespace mofan
