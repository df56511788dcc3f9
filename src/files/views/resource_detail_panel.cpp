/*
 * Shows what is selected and measures the pixel size of a single picture. A new selection or
 * palette leads to rebuild, which replaces the whole content and picks one of three layouts by the
 * number of files. Measuring runs apart from that: measureResolution starts a timer and a
 * coroutine, and whichever ends first reports to finishResolution. The results and the ids being
 * measured outlive the content, so a measurement begun for one selection can still fill a label
 * built later for the same id.
 */
#include "files/views/resource_detail_panel.h"

#include "core/clock/clock.h"
#include "core/cloud/app_cache_manager.h"
#include "core/logging/format_chinese_date_time.h"
#include "core/format/format_file_size.h"
#include "core/state/run_detached.h"
#include "files/views/resource_picture.h"
#include "files/views/resource_stack.h"
#include "kit/buttons/general_button.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QDebug>
#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kResourceDetailPanelPadding = spaceStep::kLg;
constexpr int kSpacing = spaceStep::kSm;
constexpr int kPreviewHeight = 180;
constexpr int kNameMaxLines = 10;
constexpr int kResourceDetailPanelNameFontSize = typeStep::kBodyLarge;
constexpr int kResourceDetailPanelTextFontSize = typeStep::kBodySmall;
constexpr int kCaptionFontSize = typeStep::kCaption;
constexpr int kButtonIconSize = 16;
constexpr int kButtonSpacing = spaceStep::kSm;

} // namespace

ResourceDetailPanel::ResourceDetailPanel(std::shared_ptr<AppCacheManager> cacheManager, QWidget* parent)
    : QWidget(parent), cacheManager_(std::move(cacheManager))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void ResourceDetailPanel::setSelection(const UserResourceList& selection)
{
    // An equal selection keeps the widgets, and with them a preview that is already loaded.
    if (selection == selection_ && content_)
        return;
    selection_ = selection;
    rebuild();
}

void ResourceDetailPanel::rebuild()
{
    delete content_;
    resolutionLabel_ = nullptr;
    // Without a shown id and label, finishResolution only stores its result. buildOne sets both
    // again when the one selected file is a picture.
    shownId_.clear();
    content_ = new QWidget(this);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(kResourceDetailPanelPadding, kResourceDetailPanelPadding, kResourceDetailPanelPadding, kResourceDetailPanelPadding);
    column_->setSpacing(kSpacing);
    layout()->addWidget(content_);
    if (selection_.isEmpty())
        buildNone();
    else if (selection_.size() == 1)
        buildOne(selection_.first());
    else
        buildMany();
}

// Appends to column_ and makes the label a child of content_, so rebuild must have created both
// before a build method calls this.
QLabel* ResourceDetailPanel::addText(const QString& text, bool caption)
{
    auto* label = new QLabel(text, content_);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPixelSize(caption ? kCaptionFontSize : kResourceDetailPanelTextFontSize);
    label->setFont(font);
    QPalette palette = label->palette();
    const auto& colors = themeColorsOf(this);
    palette.setColor(QPalette::WindowText, caption ? colors.hint : colors.text);
    label->setPalette(palette);
    column_->addWidget(label);
    return label;
}

void ResourceDetailPanel::addField(const QString& label, const QString& value)
{
    addText(label, true);
    addText(value);
}

void ResourceDetailPanel::buildNone()
{
    column_->addStretch(1);
    QLabel* hint = addText(QStringLiteral("单击素材即可查看信息"), true);
    hint->setAlignment(Qt::AlignCenter);
    column_->addStretch(1);
}

void ResourceDetailPanel::buildOne(const UserResource& resource)
{
    auto* preview = new ResourcePicture(resource, 66, content_);
    preview->setFixedHeight(kPreviewHeight);
    column_->addWidget(preview);

    QLabel* name = addText(resource->fileName);
    QFont bold = name->font();
    bold.setPixelSize(kResourceDetailPanelNameFontSize);
    bold.setBold(true);
    name->setFont(bold);
    // A long name wraps and is cut off after ten lines: at a line spacing of 20 the label grows to
    // 200 at most. The height is taken after the bold font is set, since it depends on that font.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * kNameMaxLines);

    addField(QStringLiteral("文件大小"), formatFileSize(resource->fileSize));
    if (isImageResource(resource)) {
        addText(QStringLiteral("尺寸"), true);
        resolutionLabel_ = addText(QString());
        shownId_ = resource->id;
        const QString known = resolutions_.value(resource->id);
        // Label, id and waiting text are in place before the measuring starts, because it can
        // finish within the call, for instance without a cache manager. Set afterwards, the
        // waiting text would overwrite the result. A stored "未知" counts as known, so a failed
        // picture is not measured again by this panel.
        resolutionLabel_->setText(known.isEmpty() ? QStringLiteral("加载中...") : known);
        if (known.isEmpty())
            measureResolution(resource);
    }
    addField(QStringLiteral("创建日期"), formatChineseDateTime(resource->createdAt));
    addButtons();
    column_->addStretch(1);
}

void ResourceDetailPanel::buildMany()
{
    column_->addWidget(new ResourceStack(selection_, content_), 0, Qt::AlignHCenter);
    // Summed in 64 bits: three files of 1 GiB make 3221225472 bytes, more than a signed 32-bit
    // number holds.
    std::int64_t total = 0;
    for (const UserResource& resource : selection_)
        total += resource->fileSize;
    addText(QStringLiteral("已选择 %1 个文件").arg(selection_.size()));
    addText(QStringLiteral("总大小: ") + formatFileSize(total));
    addButtons();
    column_->addStretch(1);
}

void ResourceDetailPanel::addButtons()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(kButtonSpacing);
    GeneralButton::Params remove;
    remove.type = ButtonType::outline;
    remove.text = QStringLiteral("删除");
    remove.icon = new SvgIcon(QStringLiteral("assets/icons/16x/delete.svg"), QSize(kButtonIconSize, kButtonIconSize));
    remove.onPressed = [this] { Q_EMIT deleteRequested(); };
    GeneralButton::Params download;
    download.text = QStringLiteral("下载");
    download.icon = new SvgIcon(QStringLiteral("assets/icons/24x/ai_download.svg"), QSize(kButtonIconSize, kButtonIconSize));
    download.onPressed = [this] { Q_EMIT downloadRequested(); };
    row->addWidget(new GeneralButton(std::move(remove), content_));
    row->addWidget(new GeneralButton(std::move(download), content_));
    row->addStretch(1);
    column_->addSpacing(kSpacing);
    column_->addLayout(row);
}

QStringList ResourceDetailPanel::shownTexts() const
{
    QStringList texts;
    // Children come in the order they were created, not by their place on screen, so the build
    // methods must add their parts from top to bottom. Empty labels are left out.
    for (QWidget* child : content_->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(child); label && !label->text().isEmpty())
            texts << label->text();
        else if (auto* button = qobject_cast<GeneralButton*>(child))
            texts << button->params().text;
    }
    return texts;
}

void ResourceDetailPanel::measureResolution(const UserResource& resource)
{
    // Selecting the picture again while it is being measured starts no second timer or download;
    // the running one fills the new label.
    if (measuring_.contains(resource->id))
        return;
    measuring_.insert(resource->id);
    const QString id = resource->id;
    const QString address = resource->ossKey;
    QPointer<ResourceDetailPanel> self(this);
    // The timer is stored before the coroutine starts, so that a measurement ending at once finds
    // it in finishResolution and removes it. After a time-out the coroutine still runs on, but its
    // late result is dropped because the id has left measuring_.
    timeouts_.insert(id, std::make_shared<TimerHandle>(Clock::instance().singleShot(kResolutionTimeoutMs, [self, id, address] {
        if (!self || !self->measuring_.contains(id))
            return;
        qDebug().noquote() << QStringLiteral("图片加载超时: ") + address;
        self->finishResolution(id, QStringLiteral("未知"));
    })));
    runDetached(measure(self, cacheManager_, id, address));
}

// Static and with parameters by value, so that nothing here needs the panel during the wait: the
// coroutine keeps its own copies and asks the QPointer before it reports. Every exception ends as
// the text "未知", so the id does not stay in measuring_.
QCoro::Task<> ResourceDetailPanel::measure(QPointer<ResourceDetailPanel> panel,
                                           std::shared_ptr<AppCacheManager> manager, QString id, QString address)
{
    QString text = QStringLiteral("未知");
    try {
        if (!manager)
            throw std::runtime_error("no cache manager");
        const QString file = co_await manager->getSingleFile(address);
        QImageReader reader(file);
        // The reader is asked for the size alone, and the picture is not decoded into a QImage. A
        // file it cannot read gives an invalid size and keeps "未知"; otherwise the text is like
        // "1920×1080".
        const QSize size = reader.size();
        if (size.isValid())
            text = QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
        else
            qDebug().noquote() << QStringLiteral("图片加载错误: ") + reader.errorString();
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("图片加载错误: ") + QString::fromUtf8(e.what());
    } catch (...) {
        qDebug().noquote() << QStringLiteral("加载图片分辨率出错: unknown error");
    }
    if (panel)
        panel->finishResolution(id, text);
}

void ResourceDetailPanel::finishResolution(const QString& id, const QString& text)
{
    // The time-out and the picture race; the first decides.
    if (!measuring_.remove(id))
        return;
    timeouts_.remove(id);
    // Stored even when another file is shown by now, so that a later selection of this id has its
    // text at once. The label changes only if it still belongs to the id.
    resolutions_.insert(id, text);
    if (resolutionLabel_ && shownId_ == id)
        resolutionLabel_->setText(text);
}

void ResourceDetailPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The texts carry colours copied from the theme, so they are built again. The stored
    // resolutions stay and nothing known is measured twice.
    if (event->type() == QEvent::PaletteChange && content_)
        rebuild();
}

} // namespace mofan
