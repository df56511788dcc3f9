/*
 * Draws a rounded box that takes memory for one virtual human either through a dialog or by
 * dropped files. The button leads to openUploadDialog, which waits for the dialog in a detached
 * coroutine. A drop is filtered twice, first to existing local files and then by size, and what
 * remains goes to a MemoryUploadCubit made for that drop. Both paths end in the same onUploaded_
 * callback, called only after success and only while the panel still exists. Colours are set in
 * restyle, which runs once at construction and again when the palette or parent changes.
 */
#include "virtual_humans/views/memory_upload_panel.h"

#include "virtual_humans/models/memory_upload_rules.h"
#include "virtual_humans/state/memory_upload_cubit.h"
#include "virtual_humans/views/memory_upload_dialog.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/toast.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/vertical_gap.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kMemoryUploadPanelCornerRadius = 12;
constexpr int kMemoryUploadPanelPadding = spaceStep::kXl;
constexpr int kIconSize = 64;
constexpr int kButtonIconSize = 18;
constexpr double kMemoryUploadPanelTitleFontSize = typeStep::kBodyLarge;
constexpr double kMemoryUploadPanelNoteFontSize = typeStep::kCaption;
constexpr int kGapBelowIcon = spaceStep::kMd;
constexpr int kMemoryUploadPanelGapBelowTitle = spaceStep::kXsSm;
constexpr int kGapAboveButton = spaceStep::kXl;

// The arguments are taken by value so that they live in the coroutine's frame: the dialog can stay
// open long after openUploadDialog has returned.
QCoro::Task<> openDialog(QPointer<MemoryUploadPanel> panel, QString virtualHumanId, MemoryScreenParts parts,
                         std::function<void()> onUploaded)
{
    const bool uploaded = co_await showMemoryUploadDialog(virtualHumanId, parts, panel);
    // The panel may be destroyed while the dialog is open. The QPointer is then null and the
    // callback is skipped, even though the upload succeeded.
    if (uploaded && panel && onUploaded)
        onUploaded();
}

// The dropped files that can be uploaded: local files only, never a folder
// or a remote address.
QStringList droppedMemoryFiles(const QMimeData* mime)
{
    // Used for both drag enter and drop, so the two agree on what counts as a file. The result is
    // empty for null mime data or for a drag without URLs, such as plain text.
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // isFile is false for folders and also for paths that don't exist, so both are dropped
        // silently. With a folder, a web address and one existing local file, only the last is
        // returned.
        if (QFileInfo(path).isFile())
            paths << path;
    }
    return paths;
}

// Holds its own share of the cubit, so the upload goes on if the panel is destroyed meanwhile;
// only the toast or callback at the end needs the panel.
QCoro::Task<> uploadDropped(QPointer<MemoryUploadPanel> panel, std::shared_ptr<MemoryUploadCubit> cubit,
                            QStringList paths, std::function<void()> onUploaded)
{
    const std::optional<QString> failure = co_await cubit->uploadFiles(paths);
    // Closed before the panel check, because the early return below would otherwise leave the
    // cubit open whenever the panel has gone.
    cubit->close();
    if (!panel)
        co_return;
    // An empty optional means success. A failure carries the text to show, and onUploaded is then
    // not called.
    if (failure)
        showErrorToast(panel, *failure);
    else if (onUploaded)
        onUploaded();
}

} // namespace

MemoryUploadPanel::MemoryUploadPanel(QString virtualHumanId, MemoryScreenParts parts, std::function<void()> onUploaded,
                                     QWidget* parent)
    : QWidget(parent), virtualHumanId_(std::move(virtualHumanId)), parts_(std::move(parts)),
      onUploaded_(std::move(onUploaded))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMemoryUploadPanelPadding, kMemoryUploadPanelPadding, kMemoryUploadPanelPadding, kMemoryUploadPanelPadding);
    column->setSpacing(0);
    // This stretch and the equal one after the button share the spare height, which keeps the
    // content vertically centred.
    column->addStretch(1);
    icon_ = materialIcon(material::kCloudUpload, kIconSize);
    column->addWidget(icon_, 0, Qt::AlignHCenter);
    column->addWidget(new VerticalGap(kGapBelowIcon));
    column->addWidget(new GeneralText({.text = QStringLiteral("上传虚拟人的记忆帮助 TA 创作"),
                                       .fontSize = kMemoryUploadPanelTitleFontSize,
                                       .fontWeight = 600,
                                       .textAlign = Qt::AlignHCenter}));
    column->addWidget(new VerticalGap(kMemoryUploadPanelGapBelowTitle));
    note_ = new GeneralText({.text = QStringLiteral("支持 PDF、Word、TXT、CSV 等格式"),
                             .fontSize = kMemoryUploadPanelNoteFontSize,
                             .textAlign = Qt::AlignHCenter});
    column->addWidget(note_);
    column->addWidget(new VerticalGap(kGapAboveButton));

    GeneralButton::Params params;
    params.type = ButtonType::primary;
    params.text = QStringLiteral("上传文件或文本");
    params.icon = materialIcon(material::kUploadFile, kButtonIconSize);
    // Capturing this is sound because the layout makes the button a child of the panel, so it is
    // destroyed along with it.
    params.onPressed = [this] { openUploadDialog(); };
    button_ = new GeneralButton(std::move(params));
    button_->setObjectName(QStringLiteral("openUpload"));
    column->addWidget(button_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Without this Qt delivers no drag or drop events to the panel.
    setAcceptDrops(true);
    // Must come after icon_, note_ and button_ are set, since restyle dereferences all three.
    restyle();
}

void MemoryUploadPanel::dragEnterEvent(QDragEnterEvent* event)
{
    // Sizes are not checked yet: a drag holding only files that are too large is accepted here,
    // and the drop then explains why each was left out.
    if (!droppedMemoryFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MemoryUploadPanel::dropEvent(QDropEvent* event)
{
    QStringList paths;
    // The dialog's limit: a file is read whole into the request.
    for (const QString& path : droppedMemoryFiles(event->mimeData())) {
        const QFileInfo info(path);
        // A file of exactly kMemoryUploadLimit bytes still passes. Each larger one gets its own
        // toast and the rest go on, so one big file doesn't stop the others.
        if (info.size() > kMemoryUploadLimit)
            showErrorToast(this, info.fileName() + QStringLiteral(" 超过15MB限制，已自动过滤"));
        else
            paths << path;
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // A new cubit for every drop, which uploadDropped closes when done; a second drop during an
    // upload therefore doesn't share its cubit.
    auto cubit = std::make_shared<MemoryUploadCubit>(virtualHumanId_, parts_.storage, Clock::instance());
    runDetached(uploadDropped(QPointer<MemoryUploadPanel>(this), std::move(cubit), std::move(paths), onUploaded_));
}

void MemoryUploadPanel::openUploadDialog()
{
    runDetached(openDialog(QPointer<MemoryUploadPanel>(this), virtualHumanId_, parts_, onUploaded_));
}

void MemoryUploadPanel::restyle()
{
    const AppTheme& theme = themeOf(this);
    // This cast is unchecked, so icon_ must stay an SvgIcon. The button's icon is looked up with
    // qobject_cast instead and is skipped if it is missing or of another type.
    static_cast<SvgIcon*>(icon_)->setColor(theme.colors.primary);
    note_->setColor(theme.colors.hint);
    if (auto* buttonIcon = qobject_cast<SvgIcon*>(button_->params().icon))
        buttonIcon->setColor(theme.colors.onPrimary);
}

void MemoryUploadPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The theme is looked up from this widget, so moving it to another parent can change the
    // colours as well as a palette change can.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        restyle();
}

void MemoryUploadPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Read at every paint, so the background needs no part in restyle.
    painter.setBrush(themeOf(this).colors.selector);
    painter.drawRoundedRect(QRectF(rect()), kMemoryUploadPanelCornerRadius, kMemoryUploadPanelCornerRadius);
}

} // namespace mofan
