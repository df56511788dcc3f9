/*
 * Builds the menu in which the user picks a picture source: a row of tabs above the content of the
 * selected one. ImageSourceMenu settles the list of tabs once in its constructor; selectTab then
 * swaps the content widget, which buildContent makes anew for each switch. The contents know
 * nothing of documents: the file tab, the link tab and the gallery hand their result to the
 * callbacks in the menu's Params. Such a callback may close the menu, so the code here holds
 * copies or QPointers across those calls.
 */
#include "editor/image/image_source_menu.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/hover/tap_area.h"
#include "kit/i18n/localization.h"
#include "kit/images/cloud_image_library.h"
#include "kit/inputs/app_text_field.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/files/file_picker_service.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kImageSourceTabPadding = spaceStep::kMd;
constexpr int kImageSourceTabGap = spaceStep::kXs;
constexpr int kImageSourceContentGap = spaceStep::kSm;
// The link field stands as far below the tabs as its button stands below it.
constexpr int kImageSourceLinkGap = spaceStep::kMd;
constexpr int kImageSourceUnderline = 2;
constexpr double kImageSourceTabRadius = 4;
// The cloud tab asks for all the room the menu may take; the popover's
// limits cut it down.
constexpr int kImageSourceGalleryHeight = 360;

// One tab of the row: its label on one line, a hover highlight, and a line
// under the selected one in the primary colour.
class ImageSourceTabButton : public TapArea {
public:
    ImageSourceTabButton(QString label, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), label_(std::move(label))
    {
        setObjectName(QStringLiteral("imageSourceTab"));
        QFont f = font();
        f.setPixelSize(typeStep::kBody);
        setFont(f);
        setFixedHeight(ImageSourceMenu::kTabHeight);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(label_);
    }

    const QString& label() const { return label_; }
    void setSelected(bool selected)
    {
        selected_ = selected;
        update();
    }
    bool isSelected() const { return selected_; }

    // The size policy is fixed, so this width is what the row gives the tab: the label plus the
    // padding on both sides. It uses the widget's font, which the constructor therefore sets
    // first.
    QSize sizeHint() const override
    {
        return {QFontMetrics(font()).horizontalAdvance(label_) + 2 * kImageSourceTabPadding, ImageSourceMenu::kTabHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeColors& colors = themeColorsOf(this);
        if (isHovered()) {
            // The editor's overlays' soft hover fill: the dark theme's strong
            // hover colour is the primary one, which would hide the labels.
            QPainterPath shape;
            // The highlight stops 2 pixels above the bottom edge, so it does not run under the
            // line of a selected tab.
            shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -kImageSourceUnderline), kImageSourceTabRadius,
                                 kImageSourceTabRadius);
            painter.fillPath(shape, colors.hoverBG3);
        }
        painter.setPen(selected_ ? colors.primary : colors.text);
        // The same strip is left out for the text in both states, so a label does not shift when
        // its tab is selected.
        const QRect textBox = rect().adjusted(kImageSourceTabPadding, 0, -kImageSourceTabPadding, -kImageSourceUnderline);
        painter.drawText(textBox, Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetrics(font()).elidedText(label_, Qt::ElideRight, textBox.width()));
        if (selected_)
            painter.fillRect(QRect(0, height() - kImageSourceUnderline, width(), kImageSourceUnderline), colors.primary);
    }

private:
    QString label_;
    bool selected_ = false;
};

QString pickedImageFileName(const QString& path)
{
    // Both separators count, whatever the platform. In "C:\pics\a.png" the last one is at 7, so
    // the name starts at 8: "a.png". Without a separator both searches give -1, and mid(0) returns
    // the whole text.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

} // namespace

QString uploadImageTypeLabel(UploadImageType type)
{
    switch (type) {
    case UploadImageType::local:
        return i18n("document.imageBlock.upload.label");
    case UploadImageType::url:
        return i18n("document.imageBlock.embedLink.label");
    case UploadImageType::cloud:
        return QStringLiteral("我的云图库");
    }
    // Reached only by a value outside the enumeration; the label is empty then.
    return {};
}

LocalImageUploadTab::LocalImageUploadTab(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("localImageUploadTab"));
    setFixedHeight(kHeight);
    QPointer<LocalImageUploadTab> self(this);
    button_ = new GeneralButton({.size = ButtonSize::medium,
                                 .type = ButtonType::text,
                                 .onPressed =
                                     [self] {
                                         if (self)
                                             self->pick();
                                     },
                                 .text = i18n("document.imageBlock.upload.placeholder")},
                                this);
    button_->setObjectName(QStringLiteral("localImageUploadButton"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_, 0, Qt::AlignCenter);
}

// Runs the file dialog without blocking. picking_ stays true while it is open, so a second press
// does not open another one; without a file service the button does nothing.
void LocalImageUploadTab::pick()
{
    if (picking_ || !params_.files)
        return;
    picking_ = true;
    QPointer<LocalImageUploadTab> self(this);
    // The lambda captures nothing on purpose: captures would live in the lambda object, which is
    // gone when pick() returns, while parameters are copied into the coroutine and survive the
    // wait. This also keeps the file service alive until the dialog ends.
    auto run = [](QPointer<LocalImageUploadTab> tab, std::shared_ptr<FilePickerService> files, QStringList extensions,
                  bool multiple, std::function<void(QList<PickedImageFile>)> onPick) -> QCoro::Task<> {
        const QStringList paths = co_await files->pickFiles(extensions, multiple);
        // The tab may have been deleted during the wait. The flag is reset before onPick runs,
        // since that call can close the menu and the tab with it.
        if (tab)
            tab->picking_ = false;
        QList<PickedImageFile> picked;
        // The size is read from disk now; QFileInfo gives 0 for a file that does not exist. No
        // paths at all still lead to a call, with an empty list.
        for (const QString& path : paths)
            picked.append({path, pickedImageFileName(path), QFileInfo(path).size()});
        // The menu may have closed meanwhile; the caller's callback decides.
        if (onPick)
            onPick(picked);
    };
    runDetached(run(self, params_.files, params_.allowedExtensions, params_.allowMultiple, params_.onPickFiles));
}

void LocalImageUploadTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Inset by half a pixel so that the 1 pixel frame falls on whole pixels inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kBorderRadius, kBorderRadius);
    painter.setPen(QPen(themeColorsOf(this).divider, 1));
    painter.drawPath(shape);
}

// Enter in the field and a press on the button both end in submit(), which reads the field itself;
// the text passed along by onSubmitted is not needed.
EmbedImageLinkTab::EmbedImageLinkTab(std::function<void(QString)> onSubmit, QWidget* parent)
    : QWidget(parent), onSubmit_(std::move(onSubmit))
{
    setObjectName(QStringLiteral("embedImageLinkTab"));
    QPointer<EmbedImageLinkTab> self(this);
    field_ = new AppTextField({.hint = i18n("document.imageBlock.embedLink.placeholder"),
                               .onSubmitted =
                                   [self](const QString&) {
                                       if (self)
                                           self->submit();
                                   },
                               .autofocus = true},
                              this);
    field_->setObjectName(QStringLiteral("embedImageLinkField"));
    button_ = new GeneralButton({.size = ButtonSize::medium,
                                 .type = ButtonType::primary,
                                 .onPressed =
                                     [self] {
                                         if (self)
                                             self->submit();
                                     },
                                 .text = i18n("document.imageBlock.embedLink.label"),
                                 .width = kButtonWidth},
                                this);
    button_->setObjectName(QStringLiteral("embedImageLinkButton"));
    auto* layout = new QVBoxLayout(this);
    // The menu's column already leaves kImageSourceContentGap between tabs and content. The margin
    // adds just the rest, so that the two together make kImageSourceLinkGap.
    layout->setContentsMargins(0, kImageSourceLinkGap - kImageSourceContentGap, 0, 0);
    layout->setSpacing(kImageSourceLinkGap);
    layout->addWidget(field_);
    layout->addWidget(button_, 0, Qt::AlignHCenter);
}

void EmbedImageLinkTab::submit()
{
    if (onSubmit_) {
        // The call can delete this tab and with it onSubmit_, so a copy runs, which lives until
        // the call returns. The text goes out as typed; judging it is left to the receiver.
        const auto onSubmit = onSubmit_;
        onSubmit(field_->text());
    }
}

// Lower case and without a dot; the list goes to pickFiles unchanged.
QStringList ImageSourceMenu::imageExtensions()
{
    return {QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("jpeg"),
            QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp")};
}

ImageSourceMenu::ImageSourceMenu(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("imageSourceMenu"));
    // The cloud tab is left out when there is no library. This happens before the tabs are built,
    // so types_ and tabs_ share their indexes, and buildContent can use the library without a test
    // of its own.
    for (UploadImageType type : params_.types) {
        if (type != UploadImageType::cloud || params_.library)
            types_.append(type);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kImageSourceContentGap);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kImageSourceTabGap);
    QPointer<ImageSourceMenu> self(this);
    for (int i = 0; i < types_.size(); ++i) {
        // The tab keeps its index and not its type, so types_ must not change after this loop.
        auto* tab = new ImageSourceTabButton(uploadImageTypeLabel(types_[i]), [self, i] {
            if (self)
                self->selectTab(i);
        }, this);
        tabs_.append(tab);
        row->addWidget(tab);
    }
    // The stretch takes the width left over, which keeps the tabs together at the start of the
    // row.
    row->addStretch(1);
    column->addLayout(row);
    // With an empty types_ this does nothing, and the menu stays without content.
    selectTab(0);
}

// Marks the tab and replaces the content. The old content is thrown away, so a link typed into the
// field is lost on a switch to another tab.
void ImageSourceMenu::selectTab(int index)
{
    if (index < 0 || index >= types_.size())
        return;
    // A click on the selected tab keeps its content and what was entered there. Testing content_
    // as well lets the constructor's first call through, when nothing has been built yet.
    if (content_ && index == selected_)
        return;
    selected_ = index;
    for (int i = 0; i < tabs_.size(); ++i)
        static_cast<ImageSourceTabButton*>(tabs_[i])->setSelected(i == index);
    if (content_) {
        // deleteLater() leaves the old widget in the layout until the event loop runs again.
        // Hidden, it takes no room there beside its successor.
        content_->hide();
        content_->deleteLater();
    }
    content_ = buildContent(types_[index]);
    static_cast<QVBoxLayout*>(layout())->addWidget(content_, 1);
    // A child added to a parent that is already on screen stays hidden until it is shown.
    content_->show();
    // The size hint depends on the content, so the surrounding layout has to ask for it again.
    updateGeometry();
}

QWidget* ImageSourceMenu::buildContent(UploadImageType type)
{
    switch (type) {
    case UploadImageType::local:
        return new LocalImageUploadTab({.onPickFiles = params_.onPickFiles,
                                        .allowedExtensions = imageExtensions(),
                                        .allowMultiple = true,
                                        .files = params_.files},
                                       this);
    case UploadImageType::url:
        return new EmbedImageLinkTab(params_.onSubmitUrl, this);
    case UploadImageType::cloud: {
        // The gallery gets its own copy of the callback and so does not depend on params_ while it
        // runs.
        auto onSelect = params_.onSelectCloud;
        QWidget* gallery = params_.library->makeGallery(
            [onSelect](const CloudImageChoice& choice) {
                if (onSelect)
                    onSelect(choice.addresses);
            },
            this);
        // Tab row, gap and gallery add up to the 360 of kImageSourceGalleryHeight.
        gallery->setMinimumHeight(kImageSourceGalleryHeight - kTabHeight - kImageSourceContentGap);
        return gallery;
    }
    }
    return new QWidget(this);
}

QSize ImageSourceMenu::sizeHint() const
{
    // A minimum height set from outside, as for the gallery, is not part of a widget's own size
    // hint, so the larger of the two counts. For a gallery that asks for less itself, the menu's
    // height comes to 360.
    const int contentHeight = content_ ? content_->sizeHint().expandedTo(content_->minimumSize()).height() : 0;
    return {kWidth, kTabHeight + kImageSourceContentGap + contentHeight};
}

} // namespace mofan
