#pragma once
// Where the image picker's images come from: local files picked with
// `files` and uploaded to the user's cloud space with `cache`, or the cloud
// image library (not offered without one).
#include <memory>

namespace mofan {

class CloudImageLibrary;
class FilePickerService;
class ImageCacheService;

struct PublishImageSources {
    std::shared_ptr<ImageCacheService> cache;
    std::shared_ptr<FilePickerService> files;
    std::shared_ptr<CloudImageLibrary> library {};
};

} // namespace mofan
