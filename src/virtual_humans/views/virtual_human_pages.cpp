/*
 * Adds one builder to the route table. When called, it takes the memory parts and the list bloc
 * from the registry and returns a new page.
 */
#include "virtual_humans/views/virtual_human_pages.h"

#include "virtual_humans/state/memory_documents_bloc.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"
#include "virtual_humans/views/virtual_human_manager_page.h"

#include "core/cloud/image_cache_service.h"
#include "core/registry/service_registry.h"
#include "platform/files/file_picker_service.h"

namespace mofan {

void addVirtualHumanPages(RootPageTable& pages, ServiceRegistry& registry)
{
    // The builder and the `documents` function both keep this pointer after the call returns, so
    // the registry must outlive them.
    ServiceRegistry* r = &registry;
    pages[routes::aiVirtualHuman] = [r](const PageContext&) -> QWidget* {
        MemoryScreenParts memory;
        memory.documents = [r](const QString& virtualHumanId) { return r->get<MemoryDocumentsBloc>(virtualHumanId); };
        memory.storage = r->get<ImageCacheService>();
        memory.filePicker = r->get<FilePickerService>();
        return new VirtualHumanManagerPage(r->get<VirtualHumanListBloc>(), std::move(memory));
    };
}

} // namespace mofan
