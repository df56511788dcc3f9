/*
 * Builds the feedback form's dialog and ties its inputs to the shared state holder. The fields and
 * the image picker start from the holder's state, and each edit goes back to it as an event, so
 * the dialog can be closed and opened again without losing input. Submitting checks the content,
 * hands a copy of the state to the callback, empties the holder and closes. The size and the close
 * button's place follow the area the dialog is shown in.
 */
#include "feedback/views/feedback_form_dialog.h"

#include "feedback/state/feedback_cubit.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/parent_size_follower.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/forms/publish_image_picker.h"
#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/layout/vertical_gap.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {
constexpr int kCornerRadius = 10;
constexpr int kTopBarHeight = 60;
constexpr int kIconSize = 24;
constexpr int kIconGap = spaceStep::kSmMd;
constexpr double kFormDialogTitleFontSize = typeStep::kHeadlineSmall;
constexpr int kCloseSize = 32;
constexpr int kCloseIconSize = 20;
constexpr int kCloseInset = spaceStep::kMd;
constexpr int kColumnPadding = spaceStep::k4xl;
constexpr double kLabelFontSize = typeStep::kSubtitle;
constexpr int kLabelGap = spaceStep::kSmMd;
constexpr int kFieldGap = spaceStep::kXl;
constexpr int kContentMinLines = 6;
constexpr int kContentMaxLines = 10;
constexpr double kBorderRadius = 4;
constexpr int kMaxImages = 5;
constexpr QSize kSlotSize(120, 120);
constexpr int kSlotGap = spaceStep::kSmMd;
constexpr int kButtonWidth = 120;
constexpr int kButtonGap = spaceStep::kSmMd;
const QString kPencilIcon = QStringLiteral("assets/icons/24x/pencil");
const QString kCloseIcon = QStringLiteral("assets/icons/24x/clear");

GeneralText* label(const char* key)
{
    return new GeneralText({.text = i18n(key), .fontSize = kLabelFontSize, .maxLines = 1});
}

InputDecoration outlined(const QString& hint, const QColor& border)
{
    InputDecoration decoration;
    decoration.hintText = hint;
    decoration.border = InputBorder::outline(border, kBorderRadius);
    decoration.contentPadding = QMargins(10, 8, 10, 8);
    return decoration;
}

// The reverse of the mapping that fills the picker in the constructor: the id is the object key,
// the address the url.
UploadedImageInfo uploadOf(const ImageEntry& entry)
{
    UploadedImageInfo info;
    info.objectKey = entry.id;
    info.url = entry.address;
    return info;
}
} // namespace

// cubit_ has to be initialised before images_, which reads its first value through it; the
// parameter is already moved from by then. images_ is a working copy of the list, shared with the
// picker's callbacks.
FeedbackFormDialog::FeedbackFormDialog(std::shared_ptr<FeedbackCubit> cubit, PublishImageSources sources,
                                       std::function<void(FeedbackFormState)> onSubmit, QWidget* parent)
    : QFrame(parent), cubit_(std::move(cubit)), onSubmit_(std::move(onSubmit)),
      images_(std::make_shared<QList<UploadedImageInfo>>(cubit_->state().images))
{
    setObjectName(QStringLiteral("feedbackForm"));
    // Leaves the corners outside the rounded card that paintEvent fills see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    const AppTheme& theme = themeOf(this);
    const ColorScheme scheme = theme.colorScheme();
    const FeedbackFormState& form = cubit_->state();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Top bar: pencil and title centred, the close button in the corner.
    auto* bar = new QWidget;
    bar->setFixedHeight(kTopBarHeight);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(kIconGap);
    barRow->addStretch(1);
    barRow->addWidget(new SvgIcon(kPencilIcon, QSize(kIconSize, kIconSize)), 0, Qt::AlignVCenter);
    barRow->addWidget(new GeneralText({.text = i18n("feedback.form.app_bar_title"), .fontSize = kFormDialogTitleFontSize,
                                       .maxLines = 1}),
                      0, Qt::AlignVCenter);
    barRow->addStretch(1);
    // The bar joins the outer layout, not the scrolled column, so it stays in view while the
    // fields scroll.
    outer->addWidget(bar);
    TooltipIconButton::Params close;
    close.width = kCloseSize;
    close.icon = new SvgIcon(kCloseIcon, QSize(kCloseIconSize, kCloseIconSize));
    close.onPressed = [this] { closeModalDialog(this); };
    // Belongs to the dialog but to no layout; the size follower at the end of the constructor
    // places it.
    close_ = new TooltipIconButton(std::move(close), this);
    close_->setObjectName(QStringLiteral("feedbackFormClose"));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kColumnPadding, 0, kColumnPadding, kFieldGap);
    column->setSpacing(0);

    column->addWidget(label("feedback.form.title"));
    column->addWidget(new VerticalGap(kLabelGap));
    // A shared copy for the callbacks, so that they keep the state holder alive without going
    // through the dialog.
    std::shared_ptr<FeedbackCubit> events = cubit_;
    AppTextField::Params title;
    title.initialText = form.title;
    title.decoration = outlined(i18n("feedback.form.titleHint"), QColor());
    title.onChanged = [events](const QString& text) { events->add(FeedbackTitleChanged {text}); };
    title_ = new AppTextField(std::move(title));
    column->addWidget(title_);
    column->addWidget(new VerticalGap(kFieldGap));

    column->addWidget(label("feedback.form.content"));
    column->addWidget(new VerticalGap(kLabelGap));
    AppTextField::Params body;
    body.initialText = form.content;
    body.minLines = kContentMinLines;
    body.maxLines = kContentMaxLines;
    body.maxLength = kMaxContentLength;
    body.decoration = outlined(i18n("feedback.form.contentHint"), QColor());
    body.onChanged = [events](const QString& text) { events->add(FeedbackContentChanged {text}); };
    content_ = new AppTextField(std::move(body));
    column->addWidget(content_);
    column->addWidget(new VerticalGap(kFieldGap));

    column->addWidget(label("feedback.form.image"));
    column->addWidget(new VerticalGap(kLabelGap));
    PublishImagePicker::Params images;
    images.mode = CoverType::Custom;
    images.maximum = kMaxImages;
    images.slotSize = kSlotSize;
    images.gap = kSlotGap;
    for (const UploadedImageInfo& image : *images_) {
        ImageEntry entry;
        entry.id = image.objectKey;
        entry.address = image.url;
        images.images.append(entry);
    }
    // The borders take the theme's colour (left unset here).
    // The callbacks may outlive the dialog (an upload running on), so they
    // hold the list and the state holder, not the dialog.
    std::shared_ptr<QList<UploadedImageInfo>> list = images_;
    // The captures live in the lambda, not in the coroutine's frame, so they are used here without
    // any suspension before them. The index is ignored: a new image goes to the end.
    images.onAdded = [list, events](int, UploadedImageInfo info) -> QCoro::Task<std::optional<QString>> {
        list->append(info);
        // The event replaces the holder's whole image list, so it carries the full list and not
        // just the new image.
        events->add(FeedbackImagesChanged {*list});
        co_return std::optional<QString>(QString());
    };
    images.onReplaced = [list, events](int index, UploadedImageInfo info,
                                       std::optional<ImageEntry>) -> QCoro::Task<> {
        // With three images only 0 to 2 are accepted; another index changes nothing and sends no
        // event.
        if (index >= 0 && index < list->size()) {
            (*list)[index] = info;
            events->add(FeedbackImagesChanged {*list});
        }
        co_return;
    };
    images.onRemoved = [list, events](int, ImageEntry entry) {
        // Images added here carry an empty id: their address finds them.
        const UploadedImageInfo removed = uploadOf(entry);
        // The address must match, and the key too when the entry has one. With two images at the
        // same address, an entry with the second one's key finds the second, while an entry
        // without a key finds the first.
        const auto at = std::find_if(list->begin(), list->end(), [&](const UploadedImageInfo& image) {
            return image.url == removed.url && (removed.objectKey.isEmpty() || image.objectKey == removed.objectKey);
        });
        if (at == list->end())
            return;
        list->erase(at);
        events->add(FeedbackImagesChanged {*list});
    };
    picker_ = new PublishImagePicker(std::move(images), std::move(sources));
    column->addWidget(picker_);
    column->addWidget(new VerticalGap(kFieldGap));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(kButtonGap);
    buttons->addStretch(1);
    GeneralButton::Params cancel;
    cancel.size = ButtonSize::medium;
    cancel.type = ButtonType::none;
    cancel.width = kButtonWidth;
    cancel.borderColor = scheme.secondary;
    cancel.text = i18n("feedback.form.btnCancel");
    // Closes without an event to the state holder, so the input is there again when the form is
    // next opened with it.
    cancel.onPressed = [this] { closeModalDialog(this); };
    cancel_ = new GeneralButton(std::move(cancel));
    buttons->addWidget(cancel_);
    GeneralButton::Params send;
    send.size = ButtonSize::medium;
    send.type = ButtonType::info;
    send.width = kButtonWidth;
    send.backgroundColor = scheme.primary;
    send.text = i18n("feedback.form.btnSubmit");
    send.onPressed = [this] { submit(); };
    submit_ = new GeneralButton(std::move(send));
    buttons->addWidget(submit_);
    column->addLayout(buttons);
    // Takes up the spare height, so the fields stay together at the top when the dialog is taller
    // than they are.
    column->addStretch(1);

    QScrollArea* scroll = plainScrollArea(content, Qt::Vertical);
    outer->addWidget(scroll, 1);

    ParentSizeFollower::attach(this, [](QWidget* dialog, QSize area) {
        // The width is kWidth, or the area's when that is narrower. The height leaves
        // kWindowMargin twice and stops at 0, since a very low area would make the difference
        // negative.
        dialog->setFixedSize(std::min(kWidth, area.width()), std::max(0, area.height() - 2 * kWindowMargin));
        auto* self = static_cast<FeedbackFormDialog*>(dialog);
        // Comes after the resize because it reads the new width. The top edge is (60 - 32) / 2 =
        // 14, which centres the button in the bar.
        self->close_->move(dialog->width() - kCloseSize - kCloseInset, (kTopBarHeight - kCloseSize) / 2);
        // The bar and the scroll area are siblings of the button, so it has to be lifted above
        // them to be seen and clicked.
        self->close_->raise();
    });
}

void FeedbackFormDialog::submit()
{
    // Content of nothing but spaces or line breaks counts as empty. The dialog then stays open
    // with its input; the title is not checked and may be empty.
    if (content_->text().trimmed().isEmpty()) {
        showErrorToast(this, i18n("feedback.form.contentEmpty"));
        return;
    }
    // A copy, so the reset below cannot empty what was handed to the callback. It holds the
    // content as typed, untrimmed.
    const FeedbackFormState form = cubit_->state();
    if (onSubmit_)
        onSubmit_(form);
    // FeedbackListCubit::send gives a failed input back only to a form that is empty, which this
    // reset makes it.
    cubit_->add(FeedbackFormReset {});
    closeModalDialog(this);
}

void FeedbackFormDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The colour is looked up at each paint, so a repaint picks up the current theme.
    painter.fillPath(card, themeOf(this).colorScheme().surface);
}

// The cubit is shared with the caller and outlives the dialog there, so a later call with the same
// one starts from the input left in it.
QCoro::Task<> showFeedbackForm(std::shared_ptr<FeedbackCubit> cubit, PublishImageSources images,
                               std::function<void(FeedbackFormState)> onSubmit, QWidget* context)
{
    auto* dialog = new FeedbackFormDialog(std::move(cubit), std::move(images), std::move(onSubmit));
    co_await showModalDialog(dialog, context);
}

} // namespace mofan
