#include "files/register_files.h"

#include "files/views/my_files_page.h"
#include "shell/composition/app_composition.h"
#include "shell/router/app_routes.h"

namespace mofan {

void registerFiles(AppComposition& app)
{
    app.setPage(routes::files, [](const PageContext&) -> QWidget* { return new MyFilesPage(); });
}

} // namespace mofan
