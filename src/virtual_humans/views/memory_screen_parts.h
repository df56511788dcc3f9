#pragma once
// What the memory screens of a virtual human are made with. The page builder
// fills it from the registry; each view hands it on to the views it builds.
#include <QString>

#include <functional>
#include <memory>

namespace mofan {

class FilePickerService;
class ImageCacheService;
class MemoryDocumentsBloc;

struct MemoryScreenParts {
    // A bloc for one virtual human that has been sent MemoryEvent.initialLoad.
    std::function<std::shared_ptr<MemoryDocumentsBloc>(const QString& virtualHumanId)> documents;
    // Where memory files go before they are registered: the user's cloud space.
    std::shared_ptr<ImageCacheService> storage;
    // Picks the files to upload.
    std::shared_ptr<FilePickerService> filePicker;
};

} // namespace mofan
