#include "virtual_humans/views/memory_upload_panel.h"

#include "virtual_humans/views/memory_upload_dialog.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/vertical_gap.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QPainter>
#include <QPointer>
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

QCoro::Task<> openDialog(QPointer<MemoryUploadPanel> panel, QString virtualHumanId, MemoryScreenParts parts,
                         std::function<void()> onUploaded)
{
    const bool uploaded = co_await showMemoryUploadDialog(virtualHumanId, parts, panel);
    if (uploaded && panel && onUploaded)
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
    params.onPressed = [this] { openUploadDialog(); };
    button_ = new GeneralButton(std::move(params));
    button_->setObjectName(QStringLiteral("openUpload"));
    column->addWidget(button_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    restyle();
}

void MemoryUploadPanel::openUploadDialog()
{
    runDetached(openDialog(QPointer<MemoryUploadPanel>(this), virtualHumanId_, parts_, onUploaded_));
}

void MemoryUploadPanel::restyle()
{
    const AppTheme& theme = themeOf(this);
    static_cast<SvgIcon*>(icon_)->setColor(theme.colors.primary);
    note_->setColor(theme.colors.hint);
    if (auto* buttonIcon = qobject_cast<SvgIcon*>(button_->params().icon))
        buttonIcon->setColor(theme.colors.onPrimary);
}

void MemoryUploadPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        restyle();
}

void MemoryUploadPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeOf(this).colors.selector);
    painter.drawRoundedRect(QRectF(rect()), kMemoryUploadPanelCornerRadius, kMemoryUploadPanelCornerRadius);
}

} // namespace mofan
