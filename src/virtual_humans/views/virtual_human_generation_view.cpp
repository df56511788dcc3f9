/*
 * Runs the one-click generation of a virtual human, from the description to the result card. The
 * constructor builds the widgets and the render methods copy the fields into them, so a change
 * sets the field first and renders second. generateVirtualHuman checks the input and starts the
 * requestGeneration coroutine, which opens the waiting dialog, awaits the cubit and shows an error
 * or the result. The reply, the countdown and the destructor can each end the wait, and they
 * coordinate through dialogShowing_, dialog_ and apiCompleted_. finishGeneration then hands over
 * to the manager page's bloc.
 */
#include "virtual_humans/views/virtual_human_generation_view.h"

#include "virtual_humans/models/avatar_style.h"
#include "virtual_humans/models/example_descriptions.h"
#include "virtual_humans/state/virtual_human_generation_cubit.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"
#include "virtual_humans/views/avatar_strip.h"
#include "virtual_humans/views/domain_chip.h"
#include "virtual_humans/views/domain_picker.h"
#include "virtual_humans/views/generation_waiting_dialog.h"
#include "virtual_humans/views/profile_section_card.h"
#include "virtual_humans/views/virtual_human_manager_page.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/layout/centred_box.h"
#include "kit/layout/vertical_gap.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/scroll/overlay_scrollbar_view.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/lottie/lottie_view.h"
#include "shell/main_frame/refresh_points.h"

#include <QAbstractButton>
#include <QDebug>
#include <QHBoxLayout>
#include <QHashFunctions>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <random>
#include <stdexcept>

namespace mofan {

namespace {
constexpr QMargins kGenerationViewPageMargins(spaceStep::kSm, spaceStep::kLg, spaceStep::kSm, spaceStep::k2xl);
constexpr double kGenerationViewTitleFontSize = typeStep::kHeadline;
constexpr double kGenerationViewSubtitleFontSize = typeStep::kBody;
constexpr double kGenerationViewHintFontSize = typeStep::kBodySmall;
constexpr double kGenerationViewBodyFontSize = typeStep::kBody;
constexpr int kGenerationViewGapBelowTitle = spaceStep::kXsSm;
constexpr int kGapBelowHeader = spaceStep::kSm;
constexpr int kGapBelowHint = spaceStep::kMd;
// Upper bound of the description field's lines; with the minimum below, it is given a range of 3
// to 6.
constexpr int kDescriptionLines = 6;
constexpr int kDescriptionMinLines = 3;
constexpr int kGapAboveExamples = spaceStep::kMd;
constexpr int kExampleGap = spaceStep::kSm;
constexpr QMargins kExamplePadding(spaceStep::kMd, spaceStep::kSmMd, spaceStep::kMd, spaceStep::kSmMd);
constexpr double kExampleRadius = 8;
constexpr int kArrowSize = 18;
constexpr int kGenerateHeight = 52;
constexpr double kGenerateFontSize = typeStep::kSubtitle;
constexpr int kGenerateSpinnerSize = 20;
constexpr int kGapBelowGenerate = spaceStep::kSm;
constexpr int kCostIconSize = 16;
constexpr double kCostFontSize = typeStep::kBodySmall;
constexpr int kGapAboveSuccess = spaceStep::kLg;
constexpr QMargins kSuccessPadding(spaceStep::kXl, spaceStep::kXl, spaceStep::kXl, spaceStep::kXl);
constexpr double kSuccessRadius = 12;
constexpr int kSuccessIconSize = 24;
constexpr int kSuccessAvatarSize = 80;
// The header, the button row and the result take the section cards' side margin, so their edges
// line up with the cards.
constexpr int kSideInset = ProfileSectionCard::kSideMargin;

QString generateLabel()
{
    return QStringLiteral("🚀 一键生成虚拟人");
}

GeneralText* hint(const QString& text)
{
    auto* label = new GeneralText({.text = text, .fontSize = kGenerationViewHintFontSize});
    label->setObjectName(QStringLiteral("hint"));
    return label;
}

// The body of a form card: its hint, then what the caller adds to `column`.
QWidget* cardBody(const QString& hintText, QVBoxLayout*& column)
{
    // The caller gets the box as the result and the column through the reference. Spacing is 0, so
    // a caller that wants room between its widgets adds its own gap, as this one does under the
    // hint.
    auto* box = new QWidget;
    column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(hint(hintText));
    column->addWidget(new VerticalGap(kGapBelowHint));
    return box;
}

// Stacks the widgets from top to bottom in the order given, without gaps; the result card uses it
// for the name over the role.
QWidget* columnOf(std::initializer_list<QWidget*> children)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget* child : children)
        column->addWidget(child);
    return box;
}

// The row that opens and closes the examples.
class ExamplesToggle : public QAbstractButton {
public:
    // The open state is the button's own checked state, so a click and setExamplesOpen take the
    // same path through toggled. The arrow follows it here, and the view connects the list's
    // visibility separately.
    ExamplesToggle()
    {
        setCursor(Qt::PointingHandCursor);
        setCheckable(true);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 6, 0, 6);
        row->setSpacing(4);
        auto* label = new GeneralText({.text = QStringLiteral("💡 查看示例描述"), .fontSize = kGenerationViewBodyFontSize,
                                       .fontWeight = 600});
        // Label and arrow let the mouse through. Otherwise they would lie over the button and a
        // press on them might not reach it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label);
        arrow_ = materialIcon(material::kExpandMore, kArrowSize);
        arrow_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(arrow_);
        row->addStretch(1);
        // Half a turn makes the downward arrow point up while the examples are open.
        connect(this, &QAbstractButton::toggled, this, [this](bool open) { arrow_->setTurns(open ? 0.5 : 0); });
    }

protected:
    // QAbstractButton leaves painting to its subclasses, so an override is required. It draws
    // nothing because the child widgets are the whole look.
    void paintEvent(QPaintEvent*) override {}

private:
    SvgIcon* arrow_ = nullptr;
};

// One example: "示例 n" over its text, on a light box that darkens under the pointer.
class ExampleItem : public QAbstractButton {
public:
    ExampleItem(int position, const QString& text)
    {
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the item when the pointer enters or leaves, which paintEvent needs to
        // change its colour.
        setAttribute(Qt::WA_Hover);
        // Sets the button's text property only. It is not drawn by paintEvent; the visible text is
        // the label added below.
        setText(text);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kExamplePadding);
        column->setSpacing(4);
        auto* heading = new GeneralText({.text = QStringLiteral("示例 ") + QString::number(position),
                                         .fontSize = typeStep::kCaption,
                                         .fontWeight = 600});
        heading->setObjectName(QStringLiteral("exampleHeading"));
        column->addWidget(heading);
        column->addWidget(new GeneralText({.text = text, .fontSize = typeStep::kBodySmall}));
        // Runs after the heading and the text are in the layout, since only children that exist by
        // then are found. With them transparent to the mouse, a click anywhere on the box reaches
        // the button.
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(underMouse() ? theme.colors.hoverBG2 : theme.colors.selector);
        painter.drawRoundedRect(QRectF(rect()), kExampleRadius, kExampleRadius);
    }
};

// The result: the check mark, the chosen avatar beside the persona's name and role, and "完成".
class SuccessCard : public QWidget {
protected:
    // The card is drawn smaller than the widget, 2 px on the left, top and right and 4 px below,
    // so there is room around it. A widget of 300 by 200 gets a card of 296 by 194.
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        paintRaisedCard(painter, QRectF(rect()).adjusted(2, 2, -2, -4), kSuccessRadius, 2, theme,
                        theme.fixedColors.generationDone);
    }
};

} // namespace

// The examples are shuffled before the description card is built, because the items take their
// numbers from that order. The build methods create the widgets that the render methods use
// without a null test, so rendering comes after them. front() needs at least one avatar style.
VirtualHumanGenerationView::VirtualHumanGenerationView(QWidget* parent)
    : QWidget(parent), cubit_(std::make_shared<VirtualHumanGenerationCubit>())
{
    // 1. The first avatar; 2. the examples in an order of this opening.
    selectedAvatarPath_ = avatarStyles().front().path;
    examples_ = virtualHumanExampleDescriptions();
    // The generator is seeded anew for each view. The order is then fixed for the view's life, so
    // position n means the same example in the list and in chooseExample.
    std::mt19937 random(QRandomGenerator::global()->generate());
    std::shuffle(examples_.begin(), examples_.end(), random);

    column_ = new QWidget;
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(kGenerationViewPageMargins);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(kSideInset, 0, kSideInset, 0);
    headerColumn->setSpacing(kGenerationViewGapBelowTitle);
    auto* title = new GeneralText({.text = QStringLiteral("AI一键生成虚拟人"), .fontSize = kGenerationViewTitleFontSize,
                                   .fontWeight = 700});
    title->setObjectName(QStringLiteral("generationTitle"));
    headerColumn->addWidget(title);
    auto* subtitle =
        hint(QStringLiteral("描述你想要的虚拟人特征，选择合适的头像，AI将为你生成独特的虚拟人角色"));
    subtitle->setObjectName(QStringLiteral("generationSubtitle"));
    headerColumn->addWidget(subtitle);
    column->addWidget(header);
    column->addWidget(new VerticalGap(kGapBelowHeader));

    column->addWidget(new ProfileSectionCard(QStringLiteral("✍️ 描述你的虚拟人"), buildDescriptionCard()));
    column->addWidget(new ProfileSectionCard(QStringLiteral("🎯 选择创作领域"), buildDomainCard()));
    column->addWidget(new ProfileSectionCard(QStringLiteral("🎭 选择头像风格"), buildAvatarCard()));
    column->addWidget(buildGenerateRow());
    // The holder keeps a fixed place under the button row, and renderSuccess fills or hides it, so
    // the page's column does not have to be changed later.
    successHolder_ = new QWidget;
    auto* successColumn = new QVBoxLayout(successHolder_);
    successColumn->setContentsMargins(kSideInset, kGapAboveSuccess, kSideInset, 0);
    column->addWidget(successHolder_);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new OverlayScrollbarView(plainScrollArea(column_)));

    // First pass with the initial values: no domains yet, the first avatar, no result and the
    // button showing its label.
    renderDomains();
    renderAvatars();
    renderSuccess();
    renderGenerating();
    // A state that arrives after the view has gone finds a null pointer and is dropped. The
    // subscription is made before the load starts, so the loaded domains have a listener.
    QPointer<VirtualHumanGenerationView> self(this);
    subscription_ = cubit_->listen([self](const VirtualHumanGenerationState& state) {
        if (self)
            self->onGenerationState(state);
    });
    runDetached(cubit_->loadDomains());
}

void VirtualHumanGenerationView::onGenerationState(const VirtualHumanGenerationState& state)
{
    // States also arrive for other reasons than the domains, so the chips are rebuilt only when
    // the options differ from those shown. Absent options change nothing.
    if (state.domainOptions && !(*state.domainOptions == domainOptions_)) {
        domainOptions_ = *state.domainOptions;
        renderDomains();
    }
    // The button is redrawn only when the flag flips, not for each state.
    if (state.isGenerating != generating_) {
        generating_ = state.isGenerating;
        renderGenerating();
    }
}

GenerationWaitingDialog* VirtualHumanGenerationView::waitingDialog() const
{
    return dialog_;
}

// Stops the cubit's messages first, then ends a wait that is still open. Pointer and flag are
// copied before they are cleared, since both are needed for the closing below.
VirtualHumanGenerationView::~VirtualHumanGenerationView()
{
    subscription_.cancel();
    cubit_->close();
    // A wait that nobody can end any more must not stay over the window.
    const QPointer<GenerationWaitingDialog> dialog = dialog_;
    const bool showing = dialogShowing_;
    if (showing)
        qDebug().noquote() << QStringLiteral("🧹 dispose: 弹窗可能仍在显示 (Key: ") + dialogKeyText()
                                  + QStringLiteral("). 尝试停止倒计时.");
    // Cleared before the dialog is closed. The view's guarded pointer is still set while this body
    // runs, so it is this flag that makes the dialog's closing callback return early.
    dialogShowing_ = false;
    dialog_ = nullptr;
    // The copy is a guarded pointer too, so a dialog that was destroyed in the meantime is
    // skipped.
    if (showing && dialog) {
        dialog->stopCountdown();
        closeModalDialog(dialog);
    }
}

QWidget* VirtualHumanGenerationView::buildDescriptionCard()
{
    QVBoxLayout* column = nullptr;
    QWidget* box = cardBody(QStringLiteral("请详细描述您想要的虚拟人特征，包括年龄、性别、职业、性格、爱好等信息。"
                                           "描述越详细，生成的虚拟人越精准。"),
                            column);
    AppTextField::Params field;
    // The hint only shows what to type. It is not part of descriptionText, so an untouched field
    // fails the check in generateVirtualHuman.
    field.hint = QStringLiteral("请输入虚拟人描述...");
    field.minLines = kDescriptionMinLines;
    field.maxLines = kDescriptionLines;
    description_ = new AppTextField(std::move(field));
    description_->setObjectName(QStringLiteral("description"));
    column->addWidget(description_);
    column->addWidget(new VerticalGap(kGapAboveExamples));

    auto* toggle = new ExamplesToggle;
    toggle->setObjectName(QStringLiteral("examplesToggle"));
    examplesToggle_ = toggle;
    // examplesList_ is created a few lines further down. The lambda reads the member when the
    // toggle fires, not when it is connected, so the order here does no harm.
    connect(toggle, &QAbstractButton::toggled, this, [this](bool open) { examplesList_->setVisible(open); });
    column->addWidget(toggle);

    examplesList_ = new QWidget;
    auto* list = new QVBoxLayout(examplesList_);
    list->setContentsMargins(0, kExampleGap, 0, 0);
    list->setSpacing(kExampleGap);
    // Names and positions start at 1 while the list starts at 0: the item at index 0 is
    // "example:1" and passes 1 to chooseExample. exampleItems finds the items again by these
    // names.
    for (int i = 0; i < examples_.size(); ++i) {
        auto* item = new ExampleItem(i + 1, examples_[i]);
        item->setObjectName(QStringLiteral("example:") + QString::number(i + 1));
        // The index is captured by value, so each item keeps its own position after the loop has
        // moved on.
        connect(item, &QAbstractButton::clicked, this, [this, i] { chooseExample(i + 1); });
        list->addWidget(item);
    }
    // Matches the toggle, which starts unchecked; toggled fires on a change only, so the closed
    // state has to be set by hand.
    examplesList_->hide();
    column->addWidget(examplesList_);
    return box;
}

QWidget* VirtualHumanGenerationView::buildDomainCard()
{
    QVBoxLayout* column = nullptr;
    QWidget* box = cardBody(QStringLiteral("请选择1-3个创作领域，这将帮助AI为您生成更专业的虚拟人角色。"), column);
    // A chosen domain comes back through toggleDomain, which owns the selection. The picker is
    // told what to show by renderDomains.
    domains_ = new DomainPicker([this](const DomainOption& option) { toggleDomain(option); });
    column->addWidget(domains_);
    return box;
}

QWidget* VirtualHumanGenerationView::buildAvatarCard()
{
    QVBoxLayout* column = nullptr;
    QWidget* box = cardBody(QStringLiteral("从28种精美的动画头像中选择您喜欢的风格。头像仅作为外观展示，"
                                           "不影响AI生成的虚拟人内容。"),
                            column);

    QStringList names;
    QStringList paths;
    // Both lists are filled in the same pass, so name and path share an index and each tooltip
    // belongs to its tile.
    for (const AvatarStyle& style : avatarStyles()) {
        names << style.name;
        paths << style.path;
    }
    AvatarStrip::Params strip;
    strip.paths = paths;
    strip.tooltips = names;
    strip.onChoose = [this](const QString& path) { selectAvatar(path); };
    avatarStrip_ = new AvatarStrip(std::move(strip));
    column->addWidget(avatarStrip_);
    return box;
}

QWidget* VirtualHumanGenerationView::buildGenerateRow()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(kSideInset, ProfileSectionCard::kVerticalMargin, kSideInset, 0);
    column->setSpacing(kGapBelowGenerate);

    auto* label = new QWidget;
    // Page 0 is the label and page 1 the spinner. renderGenerating and generateButtonShowsSpinner
    // use these numbers, so the order of the two addWidget calls must stay.
    auto* stack = new QStackedLayout(label);
    generateStack_ = stack;
    auto* text = new GeneralText({.text = generateLabel(), .fontSize = kGenerateFontSize, .fontWeight = 600,
                                  .textAlign = Qt::AlignCenter});
    text->setObjectName(QStringLiteral("generateLabel"));
    generateLabel_ = text;
    stack->addWidget(centredBox(text));
    // Built without a valid colour; renderGenerating sets it, and the label's, from the theme.
    generateSpinner_ = new LoadingSpinner(kGenerateSpinnerSize, QColor(), 2.5);
    generateSpinner_->setObjectName(QStringLiteral("generateSpinner"));
    stack->addWidget(centredBox(generateSpinner_));
    GeneralButton::Params params;
    params.size = ButtonSize::large;
    params.type = ButtonType::primary;
    params.height = kGenerateHeight;
    params.label = label;
    params.mainAxisSizeMin = false;
    // The button stays connected in both states; what a press does is decided in
    // generateVirtualHuman and the cubit.
    params.onPressed = [this] { generateVirtualHuman(); };
    generate_ = new GeneralButton(std::move(params));
    generate_->setObjectName(QStringLiteral("generate"));
    generate_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(generate_);

    auto* cost = new QHBoxLayout;
    cost->setSpacing(4);
    cost->addStretch(1);
    const QColor orange = themeOf(this).fixedColors.generationCost;
    cost->addWidget(materialIcon(material::kStars, kCostIconSize, orange));
    auto* costText = new GeneralText({.text = QStringLiteral("消耗 10 积分"), .fontSize = kCostFontSize,
                                      .fontWeight = 600, .color = orange});
    costText->setObjectName(QStringLiteral("cost"));
    cost->addWidget(costText);
    cost->addStretch(1);
    column->addLayout(cost);
    return box;
}

// Hands the picker the options together with the selection, so it is called after a change to
// either of them.
void VirtualHumanGenerationView::renderDomains()
{
    domains_->render(domainOptions_, selectedDomains_);
}

void VirtualHumanGenerationView::renderAvatars()
{
    avatarStrip_->setChosen(selectedAvatarPath_);
}

// Rebuilds the card from generated_ instead of updating it, so a second generation replaces the
// first result. With no result it leaves the holder hidden and empty.
void VirtualHumanGenerationView::renderSuccess()
{
    if (success_) {
        // deleteLater removes the card only when control is back in the event loop, so it is
        // hidden at once to keep the old and the new one from showing together. finish_ lies
        // inside the card and is cleared with it.
        success_->hide();
        success_->deleteLater();
        success_ = nullptr;
        finish_ = nullptr;
    }
    // A hidden holder takes no room in the column, and its top margin goes with it.
    successHolder_->setVisible(generated_.has_value());
    if (!generated_)
        return;
    const AppTheme& theme = themeOf(this);
    success_ = new SuccessCard;
    success_->setObjectName(QStringLiteral("successCard"));
    auto* column = new QVBoxLayout(success_);
    column->setContentsMargins(kSuccessPadding);
    column->setSpacing(12);
    auto* done = new QHBoxLayout;
    done->setSpacing(8);
    done->addWidget(materialIcon(material::kCheckCircle, kSuccessIconSize, theme.fixedColors.generationDone));
    auto* doneText = new GeneralText({.text = QStringLiteral("生成并保存成功！"), .fontSize = typeStep::kSubtitle, .fontWeight = 700});
    doneText->setObjectName(QStringLiteral("successText"));
    done->addWidget(doneText, 1);
    column->addLayout(done);

    auto* persona = new QHBoxLayout;
    persona->setSpacing(12);
    auto* avatar = new LottieView;
    avatar->setObjectName(QStringLiteral("successAvatar"));
    avatar->setFixedSize(kSuccessAvatarSize, kSuccessAvatarSize);
    // The picture is the view's current choice, while name and role below come from the generated
    // record.
    avatar->setAsset(selectedAvatarPath_);
    avatar->setPlaying(true);
    persona->addWidget(avatar);
    auto* name = new GeneralText({.text = generated_->name, .fontSize = typeStep::kSubtitle, .fontWeight = 700});
    name->setObjectName(QStringLiteral("generatedName"));
    auto* role = new GeneralText({.text = generated_->title, .fontSize = kGenerationViewBodyFontSize});
    role->setObjectName(QStringLiteral("generatedTitle"));
    auto* texts = columnOf({name, role});
    persona->addWidget(texts, 1, Qt::AlignVCenter);
    column->addLayout(persona);

    GeneralButton::Params finish;
    finish.type = ButtonType::primary;
    finish.text = QStringLiteral("完成");
    finish.onPressed = [this] { finishGeneration(); };
    finish_ = new GeneralButton(std::move(finish));
    finish_->setObjectName(QStringLiteral("finish"));
    finish_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(finish_);
    // Goes into the layout the constructor gave the holder, which also makes the holder the card's
    // parent.
    successHolder_->layout()->addWidget(success_);
}

void VirtualHumanGenerationView::renderGenerating()
{
    generateStack_->setCurrentIndex(generating_ ? 1 : 0);
    const QColor onPrimary = themeOf(this).colors.onPrimary;
    // The members have a more general type than the widgets behind them. The casts hold because
    // buildGenerateRow stores a GeneralText and a LoadingSpinner there; another widget type would
    // need a change here as well.
    static_cast<GeneralText*>(generateLabel_)->setColor(onPrimary);
    static_cast<LoadingSpinner*>(generateSpinner_)->setColor(onPrimary);
}

QString VirtualHumanGenerationView::descriptionText() const
{
    return description_->text();
}

bool VirtualHumanGenerationView::examplesOpen() const
{
    return examplesToggle_->isChecked();
}

// Goes through the button, so the arrow and the list follow as they do after a click. Setting the
// state it already has emits nothing.
void VirtualHumanGenerationView::setExamplesOpen(bool open)
{
    examplesToggle_->setChecked(open);
}

// Looks the items up by their numbered names, which gives them in display order. A name that is
// not found is skipped, so no null pointer gets into the list.
QList<QAbstractButton*> VirtualHumanGenerationView::exampleItems() const
{
    QList<QAbstractButton*> items;
    for (int i = 1; i <= examples_.size(); ++i)
        if (auto* item = findChild<QAbstractButton*>(QStringLiteral("example:") + QString::number(i)))
            items << item;
    return items;
}

// Takes the position shown in the heading, counted from 1. Position 2 reads index 1; 0 or a number
// past the last example does nothing. The chosen text replaces what the field held.
void VirtualHumanGenerationView::chooseExample(int position)
{
    if (position < 1 || position > examples_.size())
        return;
    description_->controller()->setText(examples_[position - 1]);
}

bool VirtualHumanGenerationView::showsDomainSpinner() const
{
    return domains_->showsSpinner();
}

QAbstractButton* VirtualHumanGenerationView::domainChip(const QString& id) const
{
    return domains_->chip(id);
}

QAbstractButton* VirtualHumanGenerationView::domainBadge(const QString& id) const
{
    return domains_->badge(id);
}

QScrollArea* VirtualHumanGenerationView::avatarStrip() const
{
    return avatarStrip_->scrollArea();
}

QList<QAbstractButton*> VirtualHumanGenerationView::avatarTiles() const
{
    // The strip's tiles are handed out as plain buttons, in the strip's order, so callers need not
    // know the tile type.
    QList<QAbstractButton*> tiles;
    for (AvatarTile* tile : avatarStrip_->tiles())
        tiles << tile;
    return tiles;
}

int VirtualHumanGenerationView::builtAvatarTiles() const
{
    return avatarStrip_->builtTiles();
}

bool VirtualHumanGenerationView::generateButtonShowsSpinner() const
{
    return generateStack_->currentIndex() == 1;
}

// The helper decides about the choice and gets this view along with the selection. The chips are
// redrawn only when it returns true.
void VirtualHumanGenerationView::toggleDomain(const DomainOption& option)
{
    if (toggleDomainChoice(selectedDomains_, option, this))
        renderDomains();
}

void VirtualHumanGenerationView::selectAvatar(const QString& path)
{
    selectedAvatarPath_ = path;
    renderAvatars();
}

// Checks the description, then the domains, and stops at the first one missing with a single
// toast. The avatar needs no check because the constructor preselects one. Spaces alone count as
// no description, and the trimmed text is what gets sent.
void VirtualHumanGenerationView::generateVirtualHuman()
{
    const QString description = descriptionText().trimmed();
    if (description.isEmpty()) {
        showErrorToast(this, QStringLiteral("请输入虚拟人描述"));
        return;
    }
    if (selectedDomains_.isEmpty()) {
        showErrorToast(this, QStringLiteral("请至少选择一个创作领域"));
        return;
    }
    // Reset before each request. Left true from an earlier run, it would make onCountdownTimeout
    // ignore the new countdown.
    apiCompleted_ = false;
    QStringList ids;
    for (const DomainOption& domain : selectedDomains_)
        ids << domain.id;
    runDetached(requestGeneration(QPointer<VirtualHumanGenerationView>(this), cubit_, description,
                                  selectedAvatarPath_, ids));
}

// Works on copies held in the coroutine's frame, because the view may be destroyed during the
// wait. The view is reached through a guarded pointer, while the shared cubit stays alive until
// the reply has been handled.
QCoro::Task<> VirtualHumanGenerationView::requestGeneration(QPointer<VirtualHumanGenerationView> view,
                                                            std::shared_ptr<VirtualHumanGenerationCubit> cubit,
                                                            QString description, QString avatar,
                                                            QStringList domainIds)
{
    // Started first: the button turns to its spinner, then the wait shows.
    QCoro::Task<std::optional<QString>> generation = cubit->generate(description, avatar, domainIds);
    // A QCoro task begins running when it is called, so the request is already under way here and
    // the co_await below only collects its result. The view is tested because running code may
    // have ended it by now.
    if (view)
        view->showGenerationDialog();
    const std::optional<QString> failure = co_await std::move(generation);
    // A reply after the view has gone changes nothing.
    if (!view)
        co_return;
    // Set before the dialog is closed, so a countdown that fires around the same time no longer
    // reports a timeout. If the countdown was first, the dialog is gone already and
    // closeDialogSafely has nothing to close, yet the reply is still handled below.
    view->apiCompleted_ = true;
    view->closeDialogSafely();
    // On a failure generated_ is left as it was, so a card from an earlier success stays in place.
    if (failure) {
        showErrorToast(view, *failure);
        co_return;
    }
    // The task returns only an error text; the record itself is read from the cubit's state.
    view->generated_ = cubit->state().generated.optional();
    view->renderSuccess();
    showSuccessToast(view, QStringLiteral("虚拟人生成成功！"));
    // Done after a success only, as the failure branch has returned above.
    refreshPoints(view);
}

// Without a result there is nothing to finish. Outside a manager page the bloc steps are skipped,
// but the toast and the points refresh still happen.
void VirtualHumanGenerationView::finishGeneration()
{
    if (!generated_)
        return;
    showSuccessToast(this, QStringLiteral("虚拟人已保存成功！"));
    if (VirtualHumanManagerPage* page = VirtualHumanManagerPage::of(this)) {
        // Holds the bloc by a shared pointer of its own across both events. Init is added before
        // the selection moves to the hint position, so the bloc receives them in that order.
        const std::shared_ptr<VirtualHumanListBloc> bloc = page->bloc();
        bloc->add(AIVirtualHumanEventInit{});
        bloc->add(AIVirtualHumanEventSetSelectedIndex{AIVirtualHumanState::kHint});
    }
    refreshPoints(this);
}

// Writes the flags as they are at the moment of the call, so it has to be called before a step
// changes them if the old values matter. Without a dialog the disposed value is "-"; mounted is a
// fixed part of the text.
void VirtualHumanGenerationView::traceDialog(const char* step) const
{
    // Diagnostics only: which step ran with which flags and which dialog.
    const QString disposed = dialog_ ? (dialog_->isCountdownStopped() ? QStringLiteral("true") : QStringLiteral("false"))
                                     : QStringLiteral("-");
    const QString key = dialogKeyText();
    qDebug().noquote() << QStringLiteral("[GenerationDialog] %1: _isDialogShowing=%2 _apiCompleted=%3 _isDisposed=%4 "
                                         "mounted=true _dialogKey=%5")
                              .arg(QString::fromLatin1(step), dialogShowing_ ? "true" : "false",
                                   apiCompleted_ ? "true" : "false", disposed, key);
}

// A hash of the dialog's address, used to match log lines about the same dialog. It reads dialog_,
// so the destructor has to call it before clearing that pointer.
QString VirtualHumanGenerationView::dialogKeyText() const
{
    return dialog_ ? QString::number(::qHash(quintptr(dialog_.data()))) : QStringLiteral("null");
}

// Allows one waiting dialog at a time. The flag is set before the dialog is shown and stays set
// until the closing callback runs, so a second call in between is logged and dropped.
void VirtualHumanGenerationView::showGenerationDialog()
{
    if (dialogShowing_) {
        traceDialog("showGenerationDialog skipped, one is open");
        return;
    }
    dialogShowing_ = true;
    QPointer<VirtualHumanGenerationView> self(this);
    // The dialog gets a callback through a guarded pointer, so a countdown that ends after the
    // view has gone does nothing.
    auto* dialog = new GenerationWaitingDialog([self] {
        if (self)
            self->onCountdownTimeout();
    });
    // Stored before the trace, which prints the dialog's key.
    dialog_ = dialog;
    traceDialog("showGenerationDialog");
    runDetached(showModalDialog(
        dialog, this,
        [self] {
            // Not while the view is ending: it has let go of the dialog already.
            if (!self || !self->dialogShowing_)
                return;
            self->traceDialog("onWaitingDialogClosed");
            // This is where flag and pointer are reset after a normal close, whether the reply or
            // the countdown caused it. Until then closeDialogSafely still counts the dialog as
            // open.
            self->dialogShowing_ = false;
            self->dialog_ = nullptr;
        },
        ModalDismissal::byOwnerOnly));
}

// Used by both the reply and the timeout, so it must cope with a dialog that is already closed and
// returns when the flag is off. It does not reset the flag or the pointer itself; the callback
// given in showGenerationDialog does that once the dialog has closed.
void VirtualHumanGenerationView::closeDialogSafely()
{
    traceDialog("closeDialogSafely");
    if (!dialogShowing_)
        return;
    // The pointer clears itself if the dialog was destroyed, so it is tested apart from the flag.
    // The countdown is stopped before the close, so it does not run on in a dialog that is going
    // away.
    if (dialog_) {
        dialog_->stopCountdown();
        closeModalDialog(dialog_);
    }
}

void VirtualHumanGenerationView::onCountdownTimeout()
{
    traceDialog("onCountdownTimeout");
    // Only called while the view is alive (its pointer is checked first).
    qDebug().noquote() << QStringLiteral("🔔 倒计时超时回调 - _apiCompleted: %1, mounted: true, _isDialogShowing: %2")
                              .arg(apiCompleted_ ? "true" : "false", dialogShowing_ ? "true" : "false");
    // Acts only while a dialog is showing and no reply has come. If the reply was first,
    // apiCompleted_ is true and no timeout message follows the result.
    if (!dialogShowing_ || apiCompleted_)
        return;
    // Ends the wait on screen only. The request is not cancelled here, so requestGeneration goes
    // on awaiting its reply.
    closeDialogSafely();
    showErrorToast(this, QStringLiteral("生成超时，请稍后重试"));
}

} // namespace mofan
