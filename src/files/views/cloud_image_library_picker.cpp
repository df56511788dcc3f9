/*
 * Puts the checking gallery into a dialog and offers the library both as that dialog and as an
 * embedded gallery. Taps change the gallery's checked list, which enables the confirm button;
 * confirming hands keys and addresses to a callback and closes the dialog. choose() waits for the
 * dialog to end and returns what the callback stored, while makeGallery skips the dialog and
 * passes a pick straight on. Both take a new bloc from the factory for each gallery they make.
 */
#include "files/views/cloud_image_library_picker.h"

#include "files/views/cloud_image_gallery.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {

constexpr int kLibraryPickerPadding = spaceStep::kXl;
constexpr int kLibraryPickerGap = spaceStep::kLg;
constexpr int kLibraryPickerCloseSize = 28;
constexpr int kLibraryPickerCloseIcon = 16;
constexpr int kLibraryPickerButtonWidth = 96;

} // namespace

QSize CloudImageLibraryPicker::sizeIn(QSize window)
{
    // Rounded down to whole pixels: a window of 1280 x 800 gives 791 x 494.
    return {static_cast<int>(std::floor(window.width() * kWindowShare)),
            static_cast<int>(std::floor(window.height() * kWindowShare))};
}

CloudImageLibraryPicker::CloudImageLibraryPicker(std::shared_ptr<UserResourceBloc> bloc,
                                                 std::shared_ptr<AppCacheManager> cacheManager,
                                                 std::function<void(CloudImageChoice)> onConfirmed, QWidget* parent)
    : DialogSurface(DialogSurface::kDefaultRadius, parent), onConfirmed_(std::move(onConfirmed))
{
    setObjectName(QStringLiteral("cloudImageLibraryPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kLibraryPickerPadding, kLibraryPickerPadding, kLibraryPickerPadding,
                               kLibraryPickerPadding);
    column->setSpacing(kLibraryPickerGap);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(kTitle, this);
    title->setObjectName(QStringLiteral("cloudImageLibraryTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(typeStep::kTitle);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    header->addWidget(title, 1);
    // The button handlers hold this guarded pointer, which turns null once the picker is
    // destroyed, so a handler run after that does nothing.
    QPointer<CloudImageLibraryPicker> self(this);
    close_ = new TooltipIconButton({.width = kLibraryPickerCloseSize,
                                    .icon = new SvgIcon(QStringLiteral("assets/icons/24x/clear.svg"),
                                                        QSize(kLibraryPickerCloseIcon, kLibraryPickerCloseIcon)),
                                    .onPressed =
                                        [self] {
                                            if (self)
                                                closeModalDialog(self);
                                        }},
                                   this);
    close_->setObjectName(QStringLiteral("cloudImageLibraryClose"));
    header->addWidget(close_);
    column->addLayout(header);

    CloudImageGallery::Params gallery;
    gallery.mode = CloudImageType::halfScreen;
    // Taps collect pictures here, so neither selection callback is set; confirm() reads the
    // checked lists instead.
    gallery.checking = true;
    gallery.cacheManager = std::move(cacheManager);
    gallery_ = new CloudImageGallery(std::move(bloc), std::move(gallery), this);
    // The stretch gives the gallery the height that the header and footer leave.
    column->addWidget(gallery_, 1);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    // Cancel closes without calling onConfirmed_, just as the close button does, so choose()
    // returns an empty choice.
    auto* cancel = new GeneralButton({.size = ButtonSize::medium,
                                      .type = ButtonType::outline,
                                      .onPressed =
                                          [self] {
                                              if (self)
                                                  closeModalDialog(self);
                                          },
                                      .text = QStringLiteral("取消"),
                                      .width = kLibraryPickerButtonWidth},
                                     this);
    cancel->setObjectName(QStringLiteral("cloudImageLibraryCancel"));
    footer->addWidget(cancel);
    confirm_ = new GeneralButton({.size = ButtonSize::medium,
                                  .type = ButtonType::primary,
                                  .onPressed =
                                      [self] {
                                          if (self)
                                              self->confirm();
                                      },
                                  .text = QStringLiteral("确定"),
                                  .width = kLibraryPickerButtonWidth},
                                 this);
    confirm_->setObjectName(QStringLiteral("cloudImageLibraryConfirm"));
    // Nothing is checked at the start, and checkedChanged has not been emitted yet to set this.
    confirm_->setEnabled(false);
    footer->addWidget(confirm_);
    column->addLayout(footer);
    // Checking a first picture enables the button and unchecking the last one disables it, so a
    // press cannot confirm an empty choice.
    connect(gallery_, &CloudImageGallery::checkedChanged, this,
            [this] { confirm_->setEnabled(!gallery_->checkedKeys().isEmpty()); });
}

void CloudImageLibraryPicker::confirm()
{
    CloudImageChoice choice;
    // Both lists are read in one go, with no change of the checks in between, so a key and its
    // address stay at the same position.
    choice.objectKeys = gallery_->checkedKeys();
    choice.addresses = gallery_->checkedAddresses();
    // The callback runs before the dialog closes because choose() reads the stored choice once its
    // wait for the dialog ends. The picker must still exist when the callback returns, as it is
    // closed next.
    if (onConfirmed_) {
        const auto onConfirmed = onConfirmed_;
        onConfirmed(choice);
    }
    closeModalDialog(this);
}

// Keeps the factory and not a bloc: a gallery closes its bloc when it goes, so one shared between
// openings would be closed for the next. The factory is called unchecked and must not be empty.
UserCloudImageLibrary::UserCloudImageLibrary(std::function<std::shared_ptr<UserResourceBloc>()> makeBloc,
                                             std::shared_ptr<AppCacheManager> cacheManager)
    : makeBloc_(std::move(makeBloc)), cacheManager_(std::move(cacheManager))
{
}

QCoro::Task<CloudImageChoice> UserCloudImageLibrary::choose(QWidget* context)
{
    // Shared between this coroutine and the callback held by the picker, so it lasts as long as
    // either needs it. It stays empty unless the user confirms.
    auto chosen = std::make_shared<CloudImageChoice>();
    std::function<void(CloudImageChoice)> onConfirmed = [chosen](CloudImageChoice choice) {
        *chosen = std::move(choice);
    };
    auto* picker = new CloudImageLibraryPicker(makeBloc_(), cacheManager_, std::move(onConfirmed));
    // The size is taken once from the context's top-level window and does not follow later
    // resizing. Without a context no size is fixed here.
    if (context)
        picker->setFixedSize(CloudImageLibraryPicker::sizeIn(context->window()->size()));
    co_await showModalDialog(picker, context);
    co_return CloudImageChoice(*chosen);
}

QWidget* UserCloudImageLibrary::makeGallery(OnPicked onPicked, QWidget* parent)
{
    CloudImageGallery::Params params;
    params.mode = CloudImageType::halfScreen;
    params.cacheManager = cacheManager_;
    // checking stays false, so a tap picks at once. The callback is moved into the closure because
    // the gallery uses it after this method has returned; an empty one makes a pick do nothing.
    params.onSelectedWithKeys = [onPicked = std::move(onPicked)](QStringList keys, QStringList addresses) {
        if (onPicked)
            onPicked(CloudImageChoice{std::move(keys), std::move(addresses)});
    };
    return new CloudImageGallery(makeBloc_(), std::move(params), parent);
}

} // namespace mofan
