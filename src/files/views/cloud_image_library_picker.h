#pragma once
// The cloud image library in a dialog: the gallery in its half-screen
// layout where taps check pictures, a confirm button that hands over the
// checked pictures' object keys and addresses (at the same positions), and
// a close button. UserCloudImageLibrary is the app's CloudImageLibrary: the
// image pickers open this dialog through it, and the editor's image menu
// embeds its gallery.
#include "kit/dialogs/dialog_surface.h"
#include "kit/images/cloud_image_choice.h"
#include "kit/images/cloud_image_library.h"

#include <functional>
#include <memory>

namespace mofan {

class AppCacheManager;
class CloudImageGallery;
class GeneralButton;
class TooltipIconButton;
class UserResourceBloc;

class CloudImageLibraryPicker : public DialogSurface {
    Q_OBJECT
public:
    static constexpr double kWindowShare = 0.618;
    static inline const QString kTitle = QStringLiteral("我的云图库");

    CloudImageLibraryPicker(std::shared_ptr<UserResourceBloc> bloc, std::shared_ptr<AppCacheManager> cacheManager,
                            std::function<void(CloudImageChoice)> onConfirmed, QWidget* parent = nullptr);

    CloudImageGallery* gallery() const { return gallery_; }
    GeneralButton* confirmButton() const { return confirm_; }
    TooltipIconButton* closeButton() const { return close_; }

    // The dialog's size in a window of `window`: 61.8 % of each side.
    static QSize sizeIn(QSize window);

private:
    void confirm();

    std::function<void(CloudImageChoice)> onConfirmed_;
    CloudImageGallery* gallery_ = nullptr;
    GeneralButton* confirm_ = nullptr;
    TooltipIconButton* close_ = nullptr;
};

class UserCloudImageLibrary : public CloudImageLibrary {
public:
    // Every opening gets a resource list of its own from `makeBloc`;
    // pictures come through `cacheManager` (the process's without one).
    explicit UserCloudImageLibrary(std::function<std::shared_ptr<UserResourceBloc>()> makeBloc,
                                   std::shared_ptr<AppCacheManager> cacheManager = {});

    QCoro::Task<CloudImageChoice> choose(QWidget* context) override;
    QWidget* makeGallery(OnPicked onPicked, QWidget* parent) override;

private:
    std::function<std::shared_ptr<UserResourceBloc>()> makeBloc_;
    std::shared_ptr<AppCacheManager> cacheManager_;
};

} // namespace mofan
