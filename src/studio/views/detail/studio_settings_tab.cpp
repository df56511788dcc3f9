#include "studio/views/detail/studio_settings_tab.h"

#include "studio/views/detail/detail_parts.h"
#include "studio/views/detail/studio_system_capability_panel.h"
#include "studio/views/home/create_studio_dialog.h"
#include "kit/theme/palettes/studio_palette.h"

#include "studio/state/ai_studio_cubit.h"

#include "core/logging/log_text.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kSettingsPad = 32;
constexpr int kSettingsCardPad = 24;
constexpr int kSettingsRowTile = 40;
constexpr int kMaxMembersChipWidth = 64;
constexpr int kMaxMembersChipHeight = 32;
constexpr int kMaxMembersValueWidth = 40;

constexpr int kSettingsRowIcon = 20;
constexpr int kSettingsChevron = 18;
constexpr int kSettingsWarningIcon = 16;
constexpr int kSettingsChipRadius = 8;
constexpr int kSettingsTileRadius = 10;
constexpr int kSettingsStatusRadius = 12;
constexpr int kSettingsDialogRadius = 16;
constexpr int kSettingsWarningRadius = 8;
constexpr int kSettingsCloseButton = 32;
constexpr int kSettingsToolButton = 36;
constexpr int kSettingsToolIcon = 18;
constexpr int kSettingsHeadingIcon = 20;
constexpr int kSettingsEditIcon = 16;
constexpr GeneralText::Overflow kSettingsCut = GeneralText::Overflow::ellipsis;
constexpr TextFormat kSettingsBodyLargeMedium{colourRole::text, typeStep::kBodyLarge, 500};
constexpr TextFormat kSettingsBodyLargeSemibold{colourRole::text, typeStep::kBodyLarge, 600};
constexpr TextFormat kSettingsBodySemibold{colourRole::text, typeStep::kBody, 600};
constexpr TextFormat kSettingsBodySmallMediumOutline{detailRole::outline, typeStep::kBodySmall, 500};
constexpr TextFormat kSettingsBodySmallOutline{detailRole::outline, typeStep::kBodySmall, 400};
constexpr TextFormat kSettingsCaptionOutline{detailRole::outline, typeStep::kCaption, 400};
constexpr TextFormat kSettingsSubtitleBoldAccent{detailRole::settingsAccent, typeStep::kSubtitle, 700};
constexpr TextFormat kSettingsSubtitleSemibold{colourRole::text, typeStep::kSubtitle, 600};
constexpr TextFormat kSettingsTitleBold{colourRole::text, typeStep::kTitle, 700};
constexpr TextFormat kSettingsTitleBoldAccent{detailRole::settingsAccent, typeStep::kTitle, 700};
constexpr TextFormat kSettingsWarning{detailRole::red, typeStep::kBodySmall, 500};

QWidget* settingInfoRow(int icon, const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spaceStep::kMdLg);
    line->addWidget(new DetailIconSquare(icon, kSettingsRowTile, kSettingsRowIcon, detailRole::settingsAccent, row), 0,
                    Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(spaceStep::kXs);
    texts->addWidget(new GeneralText({.text = label, .maxLines = 1, .overflow = kSettingsCut},
                                     kSettingsBodySmallMediumOutline, row));
    texts->addWidget(
        new GeneralText({.text = value, .maxLines = 6, .overflow = kSettingsCut}, kSettingsBodyLargeMedium, row));
    line->addLayout(texts, 1);
    return row;
}

// A preset chip; highlighted when it is the selection. Not a kit tinted chip:
// at rest it is a raised field in the card's border, tinted only when chosen.
class MaxMembersChip : public TapArea {
public:
    MaxMembersChip(int value, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), value_(value)
    {
        setFixedSize(kMaxMembersChipWidth, kMaxMembersChipHeight);
    }
    void setSelected(bool selected)
    {
        selected_ = selected;
        update();
    }
    bool isSelected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette colours = StudioPalette::of(this);
        const QColor accent = StudioPalette::of(this).settingsAccent;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = accent;
        fill.setAlphaF(selected_ ? 0.15f : 0.0f);
        painter.setPen(QPen(selected_ ? accent : colours.border, 1));
        painter.setBrush(selected_ ? QBrush(fill) : QBrush(colours.cardRaised));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSettingsChipRadius, kSettingsChipRadius);
        QFont font = this->font();
        font.setPixelSize(typeStep::kBodySmall);
        font.setWeight(selected_ ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(selected_ ? accent : colours.text);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, QStringLiteral("%1 人").arg(value_));
    }

private:
    int value_;
    bool selected_ = false;
};

class DangerTile : public TapArea {
public:
    using TapArea::TapArea;

protected:
    void hoverChanged(bool) override { update(); }
    void paintEvent(QPaintEvent*) override
    {
        if (!underMouse())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(StudioPalette::of(this).hoverFill);
        painter.drawRoundedRect(QRectF(rect()), kSettingsTileRadius, kSettingsTileRadius);
    }
};

TapArea* dangerActionTile(const QString& title, const QString& subtitle, int icon, ColourRole accent,
                          std::function<void()> onTap, QWidget* parent)
{
    auto* tile = new DangerTile(std::move(onTap), parent);
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(spaceStep::kMd, spaceStep::kMd, spaceStep::kMd, spaceStep::kMd);
    line->setSpacing(spaceStep::kMdLg);
    line->addWidget(new DetailIconSquare(icon, kSettingsRowTile, kSettingsRowIcon, accent, tile), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(spaceStep::kXs);
    texts->addWidget(new GeneralText({.text = title, .maxLines = 1, .overflow = kSettingsCut},
                                     TextFormat{accent, typeStep::kBodyLarge, 600}, tile));
    texts->addWidget(
        new GeneralText({.text = subtitle, .maxLines = 4, .overflow = kSettingsCut}, kSettingsBodySmallOutline, tile));
    line->addLayout(texts, 1);
    line->addWidget(materialIcon(material::kChevronRight, kSettingsChevron, accent(themeOf(parent)), tile), 0,
                    Qt::AlignVCenter);
    return tile;
}

} // namespace

// --- MaxMembersDialog ---

int MaxMembersDialog::startingSelection(std::int64_t maxMembers)
{
    return int(std::clamp<std::int64_t>(maxMembers, kMin, kMax));
}

MaxMembersDialog::MaxMembersDialog(std::int64_t maxMembers, int memberCount, std::function<void(int)> onSave,
                                   QWidget* parent)
    : QWidget(parent), memberCount_(memberCount), selection_(startingSelection(maxMembers)),
      onSave_(std::move(onSave))
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSettingsCardPad, kSettingsCardPad, kSettingsCardPad, kSettingsCardPad);
    column->setSpacing(spaceStep::kLg);

    addHeading(column, maxMembers);
    addChoice(column);
    addActions(column);
    refresh();
}

void MaxMembersDialog::addHeading(QVBoxLayout* column, std::int64_t maxMembers)
{
    auto* title = new QHBoxLayout;
    title->setSpacing(spaceStep::kMd);
    title->addWidget(
        new DetailIconSquare(material::kGroups, kSettingsRowTile, kSettingsRowIcon, detailRole::settingsAccent, this));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(spaceStep::k2xs);
    titles->addWidget(new GeneralText(
        {.text = QStringLiteral("修改最大成员数"), .maxLines = 1, .overflow = kSettingsCut}, kSettingsTitleBold, this));
    titles->addWidget(new GeneralText(
        {.text = QStringLiteral("设置工作室可容纳的最大虚拟人数量"), .maxLines = 1, .overflow = kSettingsCut},
        kSettingsBodySmallOutline, this));
    title->addLayout(titles, 1);
    TooltipIconButton::Params close;
    close.width = kSettingsCloseButton;
    close.icon = materialIcon(material::kClose, kSettingsToolIcon);
    close.onPressed = [this] { closeModalDialog(this); };
    title->addWidget(new TooltipIconButton(std::move(close), this), 0, Qt::AlignTop);
    column->addLayout(title);

    auto* status = new DetailCard(this, kSettingsStatusRadius);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(spaceStep::kLg, spaceStep::kMd, spaceStep::kLg, spaceStep::kMd);
    auto* statusTexts = new QVBoxLayout;
    statusTexts->setSpacing(spaceStep::k2xs);
    statusTexts->addWidget(
        new GeneralText({.text = QStringLiteral("当前成员状态"), .maxLines = 1, .overflow = kSettingsCut},
                        kSettingsBodySmallOutline, status));
    statusTexts->addWidget(new GeneralText(
        {.text = QStringLiteral("已有 %1 个成员").arg(memberCount_), .maxLines = 1, .overflow = kSettingsCut},
        kSettingsBodyLargeSemibold, status));
    statusRow->addLayout(statusTexts, 1);
    statusRow->addWidget(new GeneralText(
        {.text = QStringLiteral("%1/%2").arg(memberCount_).arg(maxMembers), .maxLines = 1, .overflow = kSettingsCut},
        kSettingsTitleBoldAccent, status));
    column->addWidget(status);
}

void MaxMembersDialog::addChoice(QVBoxLayout* column)
{
    column->addWidget(
        new GeneralText({.text = QStringLiteral("设置最大成员数"), .maxLines = 1, .overflow = kSettingsCut},
                        kSettingsBodySemibold, this));
    auto* sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(spaceStep::kMd);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(kMin, kMax);
    slider_->setValue(selection_);
    connect(slider_, &QSlider::valueChanged, this, [this](int value) { setSelection(value); });
    sliderRow->addWidget(slider_, 1);
    value_ = new GeneralText({.text = QString::number(selection_), .maxLines = 1, .overflow = kSettingsCut},
                             kSettingsSubtitleBoldAccent, this);
    value_->setFixedWidth(kMaxMembersValueWidth);
    sliderRow->addWidget(value_);
    column->addLayout(sliderRow);
    auto* ends = new QHBoxLayout;
    ends->addWidget(new GeneralText({.text = QStringLiteral("最少 1 人"), .maxLines = 1, .overflow = kSettingsCut},
                                    kSettingsCaptionOutline, this));
    ends->addStretch(1);
    ends->addWidget(new GeneralText({.text = QStringLiteral("最多 50 人"), .maxLines = 1, .overflow = kSettingsCut},
                                    kSettingsCaptionOutline, this));
    column->addLayout(ends);

    column->addWidget(new GeneralText({.text = QStringLiteral("常用预设"), .maxLines = 1, .overflow = kSettingsCut},
                                      kSettingsBodySemibold, this));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(spaceStep::kSm);
    for (int preset : kPresets) {
        auto* chip = new MaxMembersChip(preset, [this, preset] { setSelection(preset); }, this);
        chips->addWidget(chip);
        chips_.emplace_back(preset, chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);
}

void MaxMembersDialog::addActions(QVBoxLayout* column)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    GeneralButton::Params cancel;
    cancel.type = ButtonType::outline;
    cancel.text = QStringLiteral("取消");
    cancel.onPressed = [this] { closeModalDialog(this); };
    cancel_ = new GeneralButton(std::move(cancel), this);
    buttons->addWidget(cancel_);
    GeneralButton::Params save;
    save.text = QStringLiteral("保存");
    save.onPressed = [this] {
        if (selection_ < memberCount_)
            return;
        const int chosen = selection_;
        auto onSave = onSave_;
        closeModalDialog(this);
        if (onSave)
            onSave(chosen);
    };
    save_ = new GeneralButton(std::move(save), this);
    buttons->addWidget(save_);
    column->addLayout(buttons);

    warning_ = new QWidget(this);
    auto* warningRow = new QHBoxLayout(warning_);
    warningRow->setContentsMargins(spaceStep::kMd, spaceStep::kSmMd, spaceStep::kMd, spaceStep::kSmMd);
    warningRow->setSpacing(spaceStep::kSm);
    warningRow->addWidget(
        materialIcon(material::kWarning, kSettingsWarningIcon, StudioPalette::of(this).red, warning_));
    warningText_ = new GeneralText({.maxLines = 2, .overflow = kSettingsCut}, kSettingsWarning, warning_);
    warningRow->addWidget(warningText_, 1);
    column->addWidget(warning_);
}

void MaxMembersDialog::setSelection(int value)
{
    selection_ = std::clamp(value, kMin, kMax);
    refresh();
}

TapArea* MaxMembersDialog::presetChip(int value) const
{
    for (const auto& [preset, chip] : chips_)
        if (preset == value)
            return chip;
    return nullptr;
}

QString MaxMembersDialog::warningText() const
{
    return warning_->isHidden() ? QString() : warningText_->text();
}

void MaxMembersDialog::refresh()
{
    if (slider_->value() != selection_) {
        const QSignalBlocker block(slider_);
        slider_->setValue(selection_);
    }
    value_->setText(QString::number(selection_));
    for (const auto& [preset, chip] : chips_)
        static_cast<MaxMembersChip*>(chip)->setSelected(preset == selection_);
    const bool tooFew = selection_ < memberCount_;
    save_->setEnabled(!tooFew);
    warningText_->setText(QStringLiteral("最大成员数不能少于当前成员数 (%1)").arg(memberCount_));
    warning_->setVisible(tooFew);
    adjustSize();
}

void MaxMembersDialog::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colours.border, 1));
    painter.setBrush(colours.card);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSettingsDialogRadius, kSettingsDialogRadius);
    if (!warning_->isHidden()) {
        QColor tint = StudioPalette::of(this).red;
        tint.setAlphaF(0.1f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(warning_->geometry()), kSettingsWarningRadius, kSettingsWarningRadius);
    }
}

// --- StudioSettingsTab ---

StudioSettingsTab::StudioSettingsTab(AIStudio studio, std::shared_ptr<AIStudioCubit> cubit,
                                     CapabilityApiMaker makeCapabilityApi,
                                     std::function<void(const AIStudio&)> onStudioUpdated,
                                     std::function<void()> onStudioDeleted, QWidget* parent)
    : QWidget(parent), studio_(std::move(studio)), cubit_(std::move(cubit)),
      onStudioUpdated_(std::move(onStudioUpdated)), onStudioDeleted_(std::move(onStudioDeleted))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kSettingsPad, kSettingsPad, kSettingsPad, kSettingsPad);
    column->setSpacing(kSettingsPad);

    basic_ = new QWidget(content);
    new QVBoxLayout(basic_);
    basic_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(basic_);
    system_ = new StudioSystemCapabilityPanel(studio_, std::move(makeCapabilityApi), content);
    column->addWidget(system_);

    auto* danger = new DetailCard(content);
    auto* dangerColumn = new QVBoxLayout(danger);
    dangerColumn->setContentsMargins(kSettingsCardPad, kSettingsCardPad, kSettingsCardPad, kSettingsCardPad);
    dangerColumn->setSpacing(spaceStep::kSm);
    const StudioPalette fixed = StudioPalette::of(this);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(spaceStep::kSm);
    heading->addWidget(materialIcon(material::kWarning, kSettingsHeadingIcon, fixed.red, danger));
    heading->addWidget(new GeneralText({.text = QStringLiteral("危险操作"), .maxLines = 1, .overflow = kSettingsCut},
                                       kSettingsTitleBold, danger),
                       1);
    dangerColumn->addLayout(heading);
    clearTile_ = dangerActionTile(
        QStringLiteral("清空所有成员"), QStringLiteral("移除工作室中的所有虚拟人成员"), material::kPersonRemove,
        detailRole::amber, [this] { confirmClearMembers(); }, danger);
    dangerColumn->addWidget(clearTile_);
    deleteTile_ = dangerActionTile(
        QStringLiteral("删除工作室"), QStringLiteral("永久删除工作室及所有数据"), material::kDelete, detailRole::red,
        [this] { confirmDeleteStudio(); }, danger);
    dangerColumn->addWidget(deleteTile_);
    column->addWidget(danger);
    column->addStretch(1);

    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    outer->addWidget(scroll);
    rebuild();
}

StudioSettingsTab::~StudioSettingsTab() = default;

void StudioSettingsTab::setStudio(const AIStudio& studio)
{
    if (studio == studio_)
        return;
    studio_ = studio;
    rebuild();
}

void StudioSettingsTab::takeUpdated(const AIStudio& studio)
{
    setStudio(studio);
    if (onStudioUpdated_)
        onStudioUpdated_(studio);
}

void StudioSettingsTab::rebuild()
{
    system_->setStudio(studio_);
    auto* layout = static_cast<QVBoxLayout*>(basic_->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    auto* card = new DetailCard(basic_);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kSettingsCardPad, kSettingsCardPad, kSettingsCardPad, kSettingsCardPad);
    column->setSpacing(spaceStep::kLg);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new GeneralText({.text = QStringLiteral("基本设置"), .maxLines = 1, .overflow = kSettingsCut},
                                       kSettingsTitleBold, card),
                       1);
    GeneralButton::Params edit;
    edit.type = ButtonType::outline;
    edit.size = ButtonSize::small;
    edit.text = QStringLiteral("编辑工作室");
    edit.icon = materialIcon(material::kEdit, kSettingsEditIcon);
    edit.onPressed = [this] { editStudio(); };
    heading->addWidget(new GeneralButton(std::move(edit), card));
    column->addLayout(heading);
    column->addWidget(settingInfoRow(material::kBusiness, QStringLiteral("工作室名称"), studio_.name, card));
    column->addWidget(settingInfoRow(material::kDescription, QStringLiteral("描述"), studio_.description, card));
    column->addWidget(settingInfoRow(material::kPsychology, QStringLiteral("协作模式"), QStringLiteral("智能协作"), card));
    auto* line = new DetailCard(card, 0);
    line->setFixedHeight(1);
    column->addWidget(line);
    column->addWidget(new GeneralText({.text = QStringLiteral("功能设置"), .maxLines = 1, .overflow = kSettingsCut},
                                      kSettingsSubtitleSemibold, card));
    auto* maxRow = new QHBoxLayout;
    maxRow->setSpacing(spaceStep::kMdLg);
    maxRow->addWidget(
        new DetailIconSquare(material::kGroups, kSettingsRowTile, kSettingsRowIcon, detailRole::settingsAccent, card));
    auto* maxTexts = new QVBoxLayout;
    maxTexts->setSpacing(spaceStep::kXs);
    maxTexts->addWidget(new GeneralText({.text = QStringLiteral("最大成员数"), .maxLines = 1, .overflow = kSettingsCut},
                                        kSettingsBodyLargeSemibold, card));
    maxText_ = new GeneralText({.text = QStringLiteral("当前设置: %1 人").arg(studio_.settings.maxMembers),
                                .maxLines = 1,
                                .overflow = kSettingsCut},
                               kSettingsBodySmallOutline, card);
    maxTexts->addWidget(maxText_);
    maxRow->addLayout(maxTexts, 1);
    TooltipIconButton::Params maxButton;
    maxButton.width = kSettingsToolButton;
    maxButton.icon = materialIcon(material::kTune, kSettingsToolIcon);
    maxButton.tooltip = QStringLiteral("修改最大成员数");
    maxButton.onPressed = [this] { openMaxMembersDialog(); };
    maxButton_ = new TooltipIconButton(std::move(maxButton), card);
    maxRow->addWidget(maxButton_);
    column->addLayout(maxRow);
    layout->addWidget(card);
}

void StudioSettingsTab::editStudio()
{
    try {
        const QPointer<StudioSettingsTab> self(this);
        std::function<void(const AIStudio&)> onUpdated = [self](const AIStudio& studio) {
            if (self)
                self->takeUpdated(studio);
        };
        auto* dialog = new CreateStudioDialog(cubit_->managementCubit(), studio_, onUpdated);
        runDetached(showModalDialog(dialog, this, nullptr, ModalDismissal::byEscape));
    } catch (...) {
        const QString error = describeException(std::current_exception());
        showErrorToast(this, QStringLiteral("无法访问工作室操作，请刷新页面重试"));
        qDebug().noquote() << QStringLiteral("BasicSettingsSection._editStudio: ") + error;
    }
}

void StudioSettingsTab::openMaxMembersDialog()
{
    const QPointer<StudioSettingsTab> self(this);
    auto* dialog = new MaxMembersDialog(studio_.settings.maxMembers, int(studio_.members.size()), [self](int value) {
        if (self)
            runDetached(self->updateMaxMembers(value));
    });
    runDetached(showModalDialog(dialog, this));
}

QCoro::Task<> StudioSettingsTab::updateMaxMembers(int value)
{
    if (value < MaxMembersDialog::kMin || value > MaxMembersDialog::kMax) {
        showErrorToast(this, QStringLiteral("最大成员数必须在 1-50 之间"));
        co_return;
    }
    const QPointer<StudioSettingsTab> self(this);
    const std::shared_ptr<AIStudioCubit> cubit = cubit_;
    const QString studioId = studio_.id;
    try {
        UpdateStudioRequest request;
        request.settings.maxMembers = value;
        auto update = cubit->managementCubit()->updateStudio(studioId, request);
        const std::optional<AIStudio> updated = co_await std::move(update);
        if (!self)
            co_return;
        if (!updated) {
            const Nullable<QString> error = cubit->managementCubit()->state().errorMessage;
            showErrorToast(this, QStringLiteral("更新最大成员数失败：") + error.valueOr(QString()));
            co_return;
        }
        showSuccessToast(this, QStringLiteral("最大成员数已更新为 %1 人").arg(value));
        auto reload = cubit->detailCubit()->loadStudioDetail(studioId);
        co_await std::move(reload);
        if (!self)
            co_return;
        const Nullable<AIStudio> reloaded = cubit->detailCubit()->state().studio;
        if (reloaded)
            takeUpdated(*reloaded);
    } catch (...) {
        const QString error = describeException(std::current_exception());
        if (self)
            showErrorToast(self, QStringLiteral("更新最大成员数失败：") + error);
        qDebug().noquote() << QStringLiteral("BasicSettingsSection._updateMaxMembers: ") + error;
    }
}

namespace {

QCoro::Task<> settingsConfirmThen(QPointer<StudioSettingsTab> tab, DecisionDialog::Params params, bool clear)
{
    if (!tab)
        co_return;
    auto ask = showDecisionDialog(std::move(params), tab);
    const bool confirmed = co_await std::move(ask);
    if (!confirmed || !tab)
        co_return;
    if (clear)
        co_await tab->clearMembers();
    else
        co_await tab->deleteStudio();
}

DecisionDialog::Params settingsQuestion(const QWidget* tab, QString title, QString message, QString confirm)
{
    DecisionDialog::Params params;
    params.barrierColour = StudioPalette::of(tab).confirmBarrier;
    params.title = std::move(title);
    params.message = std::move(message);
    params.cancelText = QStringLiteral("取消");
    params.confirmText = std::move(confirm);
    params.destructive = true;
    return params;
}

} // namespace

void StudioSettingsTab::confirmClearMembers()
{
    runDetached(settingsConfirmThen(QPointer<StudioSettingsTab>(this),
                                    settingsQuestion(this, QStringLiteral("确认清空所有成员吗?"),
                                                     QStringLiteral("此操作会移除工作室中的所有虚拟人成员，且无法撤销。"),
                                                     QStringLiteral("确认清空")),
                                    true));
}

void StudioSettingsTab::confirmDeleteStudio()
{
    runDetached(settingsConfirmThen(QPointer<StudioSettingsTab>(this),
                                    settingsQuestion(this, QStringLiteral("确认删除工作室吗?"),
                                                     QStringLiteral("这将永久删除工作室及所有数据，此操作不可撤销。"),
                                                     QStringLiteral("确认删除")),
                                    false));
}

QCoro::Task<> StudioSettingsTab::clearMembers()
{
    const QPointer<StudioSettingsTab> self(this);
    const std::shared_ptr<AIStudioCubit> cubit = cubit_;
    const QString studioId = studio_.id;
    try {
        auto clear = cubit->managementCubit()->clearStudioMembers(studioId);
        const bool ok = co_await std::move(clear);
        if (!self)
            co_return;
        if (!ok) {
            showErrorToast(this, QStringLiteral("清空成员失败，请稍后重试"));
            co_return;
        }
        showSuccessToast(this, QStringLiteral("所有成员已清空"));
        auto list = cubit->listCubit()->refreshStudioList();
        auto members = cubit->memberCubit()->loadMembers(studioId);
        auto detail = cubit->detailCubit()->loadStudioDetail(studioId);
        co_await std::move(list);
        co_await std::move(members);
        co_await std::move(detail);
    } catch (...) {
        const QString error = describeException(std::current_exception());
        if (self)
            showErrorToast(self, QStringLiteral("清空成员时发生错误: ") + error);
    }
}

QCoro::Task<> StudioSettingsTab::deleteStudio()
{
    const QPointer<StudioSettingsTab> self(this);
    const std::shared_ptr<AIStudioCubit> cubit = cubit_;
    const QString studioId = studio_.id;
    try {
        auto remove = cubit->managementCubit()->deleteStudio(studioId);
        const bool ok = co_await std::move(remove);
        if (!self)
            co_return;
        if (!ok) {
            showErrorToast(this, QStringLiteral("删除工作室失败，请稍后重试"));
            co_return;
        }
        showSuccessToast(this, QStringLiteral("工作室已删除"));
        cubit->clearSelectedStudio();
        // The studio list the user goes back to loads its own first page.
        if (self && onStudioDeleted_)
            onStudioDeleted_();
    } catch (...) {
        const QString error = describeException(std::current_exception());
        if (self)
            showErrorToast(self, QStringLiteral("删除工作室时发生错误: ") + error);
    }
}

} // namespace mofan
