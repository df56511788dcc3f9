#pragma once
// The image cache: its size (a spinner until it is measured), what clearing
// does, and the button that clears it without asking.
#include "records/broadcast.h"
#include "settings/state/settings_image_cache_cubit.h"

#include <QWidget>

#include <memory>

namespace mofan {

class GeneralText;
class LoadingSpinner;
class TextActionButton;

class SettingsImageCacheSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsImageCacheSection(SettingsImageCacheCubit::FolderFn folder = {}, QWidget* parent = nullptr);
    ~SettingsImageCacheSection() override;

    std::shared_ptr<SettingsImageCacheCubit> cubit() const { return cubit_; }
    // The size as shown; hidden while the spinner shows.
    GeneralText* sizeText() const { return size_; }
    LoadingSpinner* spinner() const { return spinner_; }
    TextActionButton* clearButton() const { return clear_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void applyTheme();

    std::shared_ptr<SettingsImageCacheCubit> cubit_;
    Subscription subscription_;
    GeneralText* title_ = nullptr;
    GeneralText* size_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    GeneralText* description_ = nullptr;
    TextActionButton* clear_ = nullptr;
};

} // namespace mofan
