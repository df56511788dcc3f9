#include "files/register_files.h"

#include "core/account/user_repository.h"
#include "core/cloud/image_cache_service.h"
#include "core/registry/service_registry.h"
#include "files/state/user_resource_bloc.h"
#include "files/views/cloud_image_library_picker.h"
#include "files/views/my_files_page.h"
#include "platform/files/file_picker_service.h"
#include "shell/composition/app_composition.h"
#include "shell/router/app_routes.h"

namespace mofan {

void registerFiles(AppComposition& app)
{
    ServiceRegistry& registry = app.registry();
    ServiceRegistry* r = &registry;
    // The files page makes one and closes it with the page.
    registry.registerFactory<UserResourceBloc>([r] {
        return std::make_shared<UserResourceBloc>(r->get<UserRepository>(), r->get<ImageCacheService>());
    });
    // The image pickers' and the editor's cloud image library; each opening
    // lists the resources with a holder of its own.
    registry.registerLazySingleton<CloudImageLibrary>([r] {
        return std::make_shared<UserCloudImageLibrary>([r] { return r->get<UserResourceBloc>(); });
    });
    app.setPage(routes::files, [r](const PageContext&) -> QWidget* {
        return new MyFilesPage(r->get<UserResourceBloc>(), r->get<FilePickerService>());
    });
}

} // namespace mofan
