#pragma once
// The files page: where the app keeps its data, and the image cache, one
// section each with a divider between and after them.
#include "settings/state/settings_image_cache_cubit.h"
#include "settings/views/settings_location_section.h"

#include <QWidget>

#include <memory>

namespace mofan {

class DataPathConfig;
class SettingsImageCacheSection;

class FilesSettingsPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::shared_ptr<DataPathConfig> paths;
        // The image cache folder; the app's when empty.
        SettingsImageCacheCubit::FolderFn cacheFolder {};
        // Opens the data folder; the platform's when empty.
        SettingsLocationSection::OpenUrl openUrl {};
    };

    explicit FilesSettingsPage(Options options, QWidget* parent = nullptr);

    SettingsLocationSection* location() const { return location_; }
    SettingsImageCacheSection* cache() const { return cache_; }

private:
    SettingsLocationSection* location_ = nullptr;
    SettingsImageCacheSection* cache_ = nullptr;
};

} // namespace mofan
