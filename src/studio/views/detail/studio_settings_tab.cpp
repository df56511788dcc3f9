/*
 * Shows a studio's settings and carries out changes to them: the basic facts, the member limit,
 * the capability panel, and clearing or deleting behind a question. The tab works from its own
 * copy of the studio. A new record comes in through setStudio, which rebuilds the basic card, and
 * results of the tab's own edits pass through takeUpdated, which also tells the owner. Changes run
 * as coroutines on the shared cubit. Since the tab can be destroyed while one waits, each keeps
 * its own cubit pointer and studio id and tests a QPointer before it touches the tab again.
 */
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

using SettingsColour = std::function<QColor(const AppTheme&)>;

// Turns one colour into a function of the theme that returns the same value for each theme, for
// warning shades picked while the widgets are built.
SettingsColour settingsFixed(QColor colour)
{
    return [colour](const AppTheme&) { return colour; };
}

QColor settingsAccent(const AppTheme& theme)
{
    return StudioPalette::of(theme).settingsAccent;
}

// Makes one read-only line with an icon, a small label and the value. The value may wrap to six
// lines, enough for a longer description, and the icon stays level with the label.
QWidget* settingInfoRow(int icon, const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    line->addWidget(new DetailIconSquare(icon, kSettingsRowTile, 20, settingsAccent, row), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(detailText(label, {.size = 13, .weight = 500, .colour = detailMutedColour}, row));
    texts->addWidget(detailText(value, {.size = 15, .weight = 500, .maxLines = 6}, row));
    line->addLayout(texts, 1);
    return row;
}

// A preset chip; highlighted when it is the selection.
class MaxMembersChip : public TapArea {
public:
    MaxMembersChip(int value, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), value_(value)
    {
        setFixedSize(64, 32);
    }
    // The chip does not select itself when tapped. The tap goes to the dialog, whose refresh()
    // then sets this flag on all chips, so one choice is marked at most.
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
        // The translucent accent is used as the brush just for the selected chip; the others take
        // the raised card colour.
        fill.setAlphaF(selected_ ? 0.15f : 0.0f);
        painter.setPen(QPen(selected_ ? accent : colours.border, 1));
        painter.setBrush(selected_ ? QBrush(fill) : QBrush(colours.cardRaised));
        // The half-pixel inset puts the 1-pixel border on whole pixels, so it stays sharp and is
        // not cut off at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        QFont font = this->font();
        font.setPixelSize(13);
        font.setWeight(selected_ ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(selected_ ? accent : colours.text);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, QStringLiteral("%1 人").arg(value_));
    }

private:
    int value_;
    bool selected_ = false;
};

// A row that is transparent until the pointer is over it. The fill is decided from underMouse()
// during painting, which is why a hover change asks for a repaint.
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
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// Makes a tile whose icon, title and arrow share the accent, amber or red as the caller chooses.
// The tap handler is expected to ask first: the two tiles made here open a question and change
// nothing themselves.
TapArea* dangerActionTile(const QString& title, const QString& subtitle, int icon, QColor accent,
                          std::function<void()> onTap, QWidget* parent)
{
    auto* tile = new DangerTile(std::move(onTap), parent);
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(14);
    line->addWidget(new DetailIconSquare(icon, kSettingsRowTile, 20, settingsFixed(accent), tile), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(detailText(title, {.size = 15, .weight = 600, .colour = settingsFixed(accent)}, tile));
    texts->addWidget(detailText(subtitle, {.size = 13, .maxLines = 4, .colour = detailMutedColour}, tile));
    line->addLayout(texts, 1);
    line->addWidget(materialIcon(material::kChevronRight, 18, accent, tile), 0, Qt::AlignVCenter);
    return tile;
}

} // namespace

// --- MaxMembersDialog ---

int MaxMembersDialog::startingSelection(std::int64_t maxMembers)
{
    // The clamp runs on 64 bits before the cast, so a stored 0 becomes kMin and 5,000,000,000
    // becomes kMax. Casting first could wrap a huge number into a wrong one within the range.
    return int(std::clamp<std::int64_t>(maxMembers, kMin, kMax));
}

// Builds the controls around one number, selection_. The slider and the chips both change it
// through setSelection(), and refresh() copies it back to all of them. The limit passed in may lie
// outside the dialog's range, so the selection starts from the clamped value.
MaxMembersDialog::MaxMembersDialog(std::int64_t maxMembers, int memberCount, std::function<void(int)> onSave,
                                   QWidget* parent)
    : QWidget(parent), memberCount_(memberCount), selection_(startingSelection(maxMembers)),
      onSave_(std::move(onSave))
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSettingsCardPad, kSettingsCardPad, kSettingsCardPad, kSettingsCardPad);
    column->setSpacing(16);

    auto* title = new QHBoxLayout;
    title->setSpacing(12);
    title->addWidget(new DetailIconSquare(material::kGroups, 40, 20, settingsAccent, this));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(detailText(QStringLiteral("修改最大成员数"), {.size = 18, .weight = 700}, this));
    titles->addWidget(detailText(QStringLiteral("设置工作室可容纳的最大虚拟人数量"),
                                 {.size = 13, .colour = detailMutedColour}, this));
    title->addLayout(titles, 1);
    TooltipIconButton::Params close;
    close.width = 32;
    close.icon = materialIcon(material::kClose, 18);
    close.onPressed = [this] { closeModalDialog(this); };
    title->addWidget(new TooltipIconButton(std::move(close), this), 0, Qt::AlignTop);
    column->addLayout(title);

    auto* status = new DetailCard(this, 12);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(16, 12, 16, 12);
    auto* statusTexts = new QVBoxLayout;
    statusTexts->setSpacing(2);
    statusTexts->addWidget(detailText(QStringLiteral("当前成员状态"), {.size = 13, .colour = detailMutedColour}, status));
    statusTexts->addWidget(detailText(QStringLiteral("已有 %1 个成员").arg(memberCount_), {.size = 15, .weight = 600},
                                      status));
    statusRow->addLayout(statusTexts, 1);
    // Shows the limit as it is stored, not the clamped selection, and the text does not change
    // while the user moves the slider.
    statusRow->addWidget(detailText(QStringLiteral("%1/%2").arg(memberCount_).arg(maxMembers),
                                    {.size = 18, .weight = 700, .colour = settingsAccent}, status));
    column->addWidget(status);

    column->addWidget(detailText(QStringLiteral("设置最大成员数"), {.size = 14, .weight = 600}, this));
    auto* sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(12);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(kMin, kMax);
    slider_->setValue(selection_);
    // Connected after the range and the value are set, as either can emit valueChanged. The
    // handler leads to refresh(), which uses the label, button and warning that do not exist yet
    // at this point.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) { setSelection(value); });
    sliderRow->addWidget(slider_, 1);
    value_ = detailText(QString::number(selection_), {.size = 16, .weight = 700, .colour = settingsAccent}, this);
    // A fixed width keeps the slider from changing length when the number goes from one digit to
    // two.
    value_->setFixedWidth(40);
    sliderRow->addWidget(value_);
    column->addLayout(sliderRow);
    auto* ends = new QHBoxLayout;
    ends->addWidget(detailText(QStringLiteral("最少 1 人"), {.size = 12, .colour = detailMutedColour}, this));
    ends->addStretch(1);
    ends->addWidget(detailText(QStringLiteral("最多 50 人"), {.size = 12, .colour = detailMutedColour}, this));
    column->addLayout(ends);

    column->addWidget(detailText(QStringLiteral("常用预设"), {.size = 14, .weight = 600}, this));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (int preset : kPresets) {
        auto* chip = new MaxMembersChip(preset, [this, preset] { setSelection(preset); }, this);
        chips->addWidget(chip);
        // Stored beside its number, so that refresh() and presetChip() can find the chip without
        // asking the widget.
        chips_.emplace_back(preset, chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);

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
        // Repeats the rule that disables the button, so a limit below the present members is never
        // passed on. Equal is allowed: with 8 members, 8 is saved and 7 is not.
        if (selection_ < memberCount_)
            return;
        // The number and the callback are copied to locals first, so nothing after
        // closeModalDialog reads a member of the dialog, which may be on its way out by then.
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
    warningRow->setContentsMargins(12, 10, 12, 10);
    warningRow->setSpacing(8);
    const QColor red = StudioPalette::of(this).red;
    warningRow->addWidget(materialIcon(material::kWarning, 16, red, warning_));
    warningText_ = detailText(QString(), {.size = 13, .weight = 500, .maxLines = 2, .colour = settingsFixed(red)},
                              warning_);
    warningRow->addWidget(warningText_, 1);
    column->addWidget(warning_);
    // Must come last, as it touches the slider, label, chips, save button and warning. It also
    // settles whether the dialog opens with the warning showing, as it does when the studio
    // already has more members than the starting selection.
    refresh();
}

void MaxMembersDialog::setSelection(int value)
{
    // Clamped here as well, so selection_ stays between kMin and kMax whoever calls.
    selection_ = std::clamp(value, kMin, kMax);
    refresh();
}

TapArea* MaxMembersDialog::presetChip(int value) const
{
    for (const auto& [preset, chip] : chips_)
        if (preset == value)
            return chip;
    // Null for a number that is not among the presets.
    return nullptr;
}

QString MaxMembersDialog::warningText() const
{
    // Uses isHidden(), not isVisible(): a child of a dialog not yet on screen is never visible,
    // but isHidden() already tells whether refresh() has hidden the warning.
    return warning_->isHidden() ? QString() : warningText_->text();
}

// Brings all controls in line with selection_. It can be called again at no harm, since it sets
// states and does not toggle them.
void MaxMembersDialog::refresh()
{
    if (slider_->value() != selection_) {
        // After a chip is tapped the slider has to follow. With its signals blocked, setValue does
        // not come back through setSelection() into this method. When the slider itself was moved
        // the values already match and this step is skipped.
        const QSignalBlocker block(slider_);
        slider_->setValue(selection_);
    }
    value_->setText(QString::number(selection_));
    // The cast relies on the constructor putting nothing but MaxMembersChip objects into chips_. A
    // selection between the presets leaves them all unmarked.
    for (const auto& [preset, chip] : chips_)
        static_cast<MaxMembersChip*>(chip)->setSelected(preset == selection_);
    const bool tooFew = selection_ < memberCount_;
    save_->setEnabled(!tooFew);
    warningText_->setText(QStringLiteral("最大成员数不能少于当前成员数 (%1)").arg(memberCount_));
    warning_->setVisible(tooFew);
    // The warning row adds height when it appears and gives it back when hidden, so the dialog is
    // resized to fit. Its width is fixed and stays.
    adjustSize();
}

void MaxMembersDialog::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colours.border, 1));
    painter.setBrush(colours.card);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    // The tint is painted by the dialog behind the warning row, as children are drawn after their
    // parent. The row is a direct child, so its geometry is already in the dialog's coordinates.
    if (!warning_->isHidden()) {
        QColor tint = StudioPalette::of(this).red;
        tint.setAlphaF(0.1f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(warning_->geometry()), 8, 8);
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

    // An empty holder that rebuild() fills with the basic card. It keeps the card's place at the
    // top, so a new record replaces that card alone and leaves the danger card as it is.
    basic_ = new QWidget(content);
    new QVBoxLayout(basic_);
    basic_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(basic_);
    system_ = new StudioSystemCapabilityPanel(studio_, std::move(makeCapabilityApi), content);
    column->addWidget(system_);

    auto* danger = new DetailCard(content);
    auto* dangerColumn = new QVBoxLayout(danger);
    dangerColumn->setContentsMargins(kSettingsCardPad, kSettingsCardPad, kSettingsCardPad, kSettingsCardPad);
    dangerColumn->setSpacing(8);
    const StudioPalette fixed = StudioPalette::of(this);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(materialIcon(material::kWarning, 20, fixed.red, danger));
    heading->addWidget(detailText(QStringLiteral("危险操作"), {.size = 18, .weight = 700}, danger), 1);
    dangerColumn->addLayout(heading);
    // Both tiles lead to a question first; clearMembers() and deleteStudio() follow from the
    // answer.
    clearTile_ = dangerActionTile(QStringLiteral("清空所有成员"), QStringLiteral("移除工作室中的所有虚拟人成员"),
                                  material::kPersonRemove, fixed.amber, [this] { confirmClearMembers(); }, danger);
    dangerColumn->addWidget(clearTile_);
    deleteTile_ = dangerActionTile(QStringLiteral("删除工作室"), QStringLiteral("永久删除工作室及所有数据"),
                                   material::kDelete, fixed.red, [this] { confirmDeleteStudio(); }, danger);
    dangerColumn->addWidget(deleteTile_);
    column->addWidget(danger);
    column->addStretch(1);

    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which turns background filling on for the content.
    content->setAutoFillBackground(false);
    outer->addWidget(scroll);
    // Fills the basic card for the first time. It needs basic_ with its layout and system_, so it
    // stands at the end.
    rebuild();
}

StudioSettingsTab::~StudioSettingsTab() = default;

void StudioSettingsTab::setStudio(const AIStudio& studio)
{
    // An equal record is dropped here, so a reload that brought nothing new does not replace the
    // card and its buttons.
    if (studio == studio_)
        return;
    studio_ = studio;
    rebuild();
}

// For records that come from the tab's own edits. The tab shows the new data first and then tells
// the owner, which happens even if setStudio found no difference. Records handed in from outside
// go to setStudio directly and cause no such call.
void StudioSettingsTab::takeUpdated(const AIStudio& studio)
{
    setStudio(studio);
    if (onStudioUpdated_)
        onStudioUpdated_(studio);
}

// Passes the record to the capability panel and replaces the whole basic card with one made from
// studio_.
void StudioSettingsTab::rebuild()
{
    system_->setStudio(studio_);
    auto* layout = static_cast<QVBoxLayout*>(basic_->layout());
    // takeAt(0) returns null once the layout is empty, which ends the loop. It removes the item
    // from the layout but frees neither the item nor its widget, so both are dealt with here.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater keeps the old card alive until control is back in the event loop, so a
            // handler of one of its buttons can still finish. Hiding it stops it from showing
            // beside the new card until then.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    auto* card = new DetailCard(basic_);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kSettingsCardPad, kSettingsCardPad, kSettingsCardPad, kSettingsCardPad);
    column->setSpacing(16);
    auto* heading = new QHBoxLayout;
    heading->addWidget(detailText(QStringLiteral("基本设置"), {.size = 18, .weight = 700}, card), 1);
    GeneralButton::Params edit;
    edit.type = ButtonType::outline;
    edit.size = ButtonSize::small;
    edit.text = QStringLiteral("编辑工作室");
    edit.icon = materialIcon(material::kEdit, 16);
    edit.onPressed = [this] { editStudio(); };
    heading->addWidget(new GeneralButton(std::move(edit), card));
    column->addLayout(heading);
    column->addWidget(settingInfoRow(material::kBusiness, QStringLiteral("工作室名称"), studio_.name, card));
    column->addWidget(settingInfoRow(material::kDescription, QStringLiteral("描述"), studio_.description, card));
    column->addWidget(settingInfoRow(material::kPsychology, QStringLiteral("协作模式"), QStringLiteral("智能协作"), card));
    auto* line = new DetailCard(card, 0);
    // A card one pixel high with no rounding serves as the dividing line.
    line->setFixedHeight(1);
    column->addWidget(line);
    column->addWidget(detailText(QStringLiteral("功能设置"), {.size = 16, .weight = 600}, card));
    auto* maxRow = new QHBoxLayout;
    maxRow->setSpacing(14);
    maxRow->addWidget(new DetailIconSquare(material::kGroups, kSettingsRowTile, 20, settingsAccent, card));
    auto* maxTexts = new QVBoxLayout;
    maxTexts->setSpacing(4);
    maxTexts->addWidget(detailText(QStringLiteral("最大成员数"), {.size = 15, .weight = 600}, card));
    // maxText_ and maxButton_ are pointed at the new widgets on each rebuild. A pointer taken from
    // them earlier belongs to the card that is being deleted.
    maxText_ = detailText(QStringLiteral("当前设置: %1 人").arg(studio_.settings.maxMembers),
                          {.size = 13, .colour = detailMutedColour}, card);
    maxTexts->addWidget(maxText_);
    maxRow->addLayout(maxTexts, 1);
    TooltipIconButton::Params maxButton;
    maxButton.width = 36;
    maxButton.icon = materialIcon(material::kTune, 18);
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
        // The dialog reports back later, when the tab may be gone, so the callback holds a
        // QPointer and does nothing once that is null.
        const QPointer<StudioSettingsTab> self(this);
        std::function<void(const AIStudio&)> onUpdated = [self](const AIStudio& studio) {
            if (self)
                self->takeUpdated(studio);
        };
        auto* dialog = new CreateStudioDialog(cubit_->managementCubit(), studio_, onUpdated);
        // The dialog is not waited for: this method returns while it is open. The catch below
        // therefore covers what is thrown before the return, not a failure while the user is
        // editing.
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
    // The dialog gets the limit and the member count as they are now; a later change of the record
    // does not reach it. Its callback runs after the dialog has closed, so the tab is tested
    // before the update starts.
    auto* dialog = new MaxMembersDialog(studio_.settings.maxMembers, int(studio_.members.size()), [self](int value) {
        if (self)
            runDetached(self->updateMaxMembers(value));
    });
    runDetached(showModalDialog(dialog, this));
}

QCoro::Task<> StudioSettingsTab::updateMaxMembers(int value)
{
    // The dialog already keeps to this range. The check here also covers a direct call, and sends
    // no request for a number outside it.
    if (value < MaxMembersDialog::kMin || value > MaxMembersDialog::kMax) {
        showErrorToast(this, QStringLiteral("最大成员数必须在 1-50 之间"));
        co_return;
    }
    const QPointer<StudioSettingsTab> self(this);
    // The copies live in the coroutine. The shared pointer keeps the cubit alive if the tab goes
    // during a wait, and the id stays that of the studio the change was meant for, even if
    // setStudio brings another record.
    const std::shared_ptr<AIStudioCubit> cubit = cubit_;
    const QString studioId = studio_.id;
    try {
        UpdateStudioRequest request;
        request.settings.maxMembers = value;
        auto update = cubit->managementCubit()->updateStudio(studioId, request);
        const std::optional<AIStudio> updated = co_await std::move(update);
        // The tab may have been destroyed during the wait, so this test must stand before the
        // first use of a member or of this as a toast's parent.
        if (!self)
            co_return;
        // An empty result means the update failed without throwing. The reason is then read from
        // the management cubit's state, and a null reason adds nothing to the toast.
        if (!updated) {
            const Nullable<QString> error = cubit->managementCubit()->state().errorMessage;
            showErrorToast(this, QStringLiteral("更新最大成员数失败：") + error.valueOr(QString()));
            co_return;
        }
        showSuccessToast(this, QStringLiteral("最大成员数已更新为 %1 人").arg(value));
        // The record is loaded again and then read from the detail cubit's state, so the tab shows
        // the loaded studio and not the one the update returned. If that state holds no studio,
        // the tab keeps its present record.
        auto reload = cubit->detailCubit()->loadStudioDetail(studioId);
        co_await std::move(reload);
        if (!self)
            co_return;
        const Nullable<AIStudio> reloaded = cubit->detailCubit()->state().studio;
        if (reloaded)
            takeUpdated(*reloaded);
    } catch (...) {
        const QString error = describeException(std::current_exception());
        // An exception can arrive after the tab has gone. The toast needs the tab, but the log
        // line is written either way.
        if (self)
            showErrorToast(self, QStringLiteral("更新最大成员数失败：") + error);
        qDebug().noquote() << QStringLiteral("BasicSettingsSection._updateMaxMembers: ") + error;
    }
}

namespace {

// Asks the question, then runs one of the two actions: clear picks clearMembers(), otherwise
// deleteStudio(). The arguments are taken by value because the coroutine outlives the call that
// starts it, and references to the caller's temporaries would dangle.
QCoro::Task<> settingsConfirmThen(QPointer<StudioSettingsTab> tab, DecisionDialog::Params params, bool clear)
{
    if (!tab)
        co_return;
    auto ask = showDecisionDialog(std::move(params), tab);
    const bool confirmed = co_await std::move(ask);
    // A refusal ends here. The tab is tested again because it can disappear while the question is
    // open.
    if (!confirmed || !tab)
        co_return;
    if (clear)
        co_await tab->clearMembers();
    else
        co_await tab->deleteStudio();
}

// Builds the question that both actions share, so they differ just in their texts. It is marked
// destructive, and the barrier's colour comes from the theme the tab has at that moment.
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

// Removes the members of the studio whose id was current at the start, then reloads what depends
// on them. It asks nothing itself, so a caller has to get the user's consent first, as
// settingsConfirmThen() does.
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
        // On failure nothing is reloaded, so the lists on screen stay as they were.
        if (!ok) {
            showErrorToast(this, QStringLiteral("清空成员失败，请稍后重试"));
            co_return;
        }
        showSuccessToast(this, QStringLiteral("所有成员已清空"));
        // QCoro tasks start when they are called, so the three loads run side by side and are
        // awaited afterwards. Awaiting each call directly would make them run one after another.
        // The tab is not touched after these waits, so no further test of self is needed on this
        // path.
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

// Deletes the studio and hands over to onStudioDeleted_. Like clearMembers(), it relies on the
// question having been answered before the call.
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
        // A refusal keeps the user on the tab with the studio still selected, since the steps
        // below are skipped.
        if (!ok) {
            showErrorToast(this, QStringLiteral("删除工作室失败，请稍后重试"));
            co_return;
        }
        showSuccessToast(this, QStringLiteral("工作室已删除"));
        // The selection is cleared before the owner is told, so the callback already finds no
        // deleted studio selected. The tab is tested once more afterwards, in case something that
        // reacts to the cleared selection takes it away.
        cubit->clearSelectedStudio();
        // The studio list the user goes back to loads its own first page.
        if (self && onStudioDeleted_)
            onStudioDeleted_();
    } catch (...) {
        const QString error = describeException(std::current_exception());
        // The toast is given self and not this, since the exception may come after the tab has
        // gone.
        if (self)
            showErrorToast(self, QStringLiteral("删除工作室时发生错误: ") + error);
    }
}

} // namespace mofan
