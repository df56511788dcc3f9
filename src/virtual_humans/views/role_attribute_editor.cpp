/*
 * Builds a collapsible form over its own copy of a virtual human's profile and keeps the two in
 * step. Input widgets call change(), which edits a copy, stores it, redraws the body after
 * list-like edits and reports the result. The generate button checks the form's texts, shows a
 * progress overlay and starts a detached coroutine, whose reply reaches the same profile through
 * applyReply(). The header follows the cubit's state through a subscription. The body is rebuilt
 * from profile_ at each redraw, so profile_ must be up to date before renderBody() runs.
 */
#include "virtual_humans/views/role_attribute_editor.h"

#include "virtual_humans/models/role_attribute_rules.h"
#include "virtual_humans/state/role_attribute_cubit.h"
#include "virtual_humans/views/extra_attribute_dialog.h"
#include "virtual_humans/views/form_card.h"
#include "virtual_humans/views/key_event_dialog.h"
#include "virtual_humans/views/text_list_field.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/hover/tap_area.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/generation_progress_overlay.h"
#include "kit/feedback/toast.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/layout/vertical_gap.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "records/json_read.h"
#include "shell/main_frame/refresh_points.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {
constexpr QMargins kHeaderPadding(spaceStep::kLg, spaceStep::kMd, spaceStep::kMd, spaceStep::kMd);
// The top padding is small because a section starts with its own gap of kGapAboveSection, the
// first one included.
constexpr QMargins kBodyPadding(spaceStep::kLg, spaceStep::kXs, spaceStep::kLg, spaceStep::kLg);
constexpr double kHeaderFontSize = typeStep::kSubtitle;
constexpr double kSectionFontSize = typeStep::kBodyLarge;
constexpr double kRoleAttributeEditorLabelFontSize = typeStep::kBodySmall;
constexpr double kEventFontSize = typeStep::kBodySmall;
constexpr int kChevronSize = 22;
constexpr int kAiIconSize = 16;
constexpr int kGapAboveSection = spaceStep::kLgXl;
constexpr int kGapBelowSectionTitle = spaceStep::kSmMd;
constexpr int kRoleAttributeEditorFieldGap = spaceStep::kMd;
constexpr int kGroupGap = spaceStep::kMdLg;
constexpr int kRoleAttributeEditorGapBelowLabel = spaceStep::kXsSm;
constexpr int kEventGap = spaceStep::kSm;
constexpr QMargins kEventPadding(spaceStep::kMd, spaceStep::kSmMd, spaceStep::kSm, spaceStep::kSmMd);
constexpr int kDeleteIconSize = 18;
constexpr int kRoleAttributeEditorFieldHeight = 38;

// The edit form's label also asks the user not to leave the page while the request runs; the
// create form's label leaves that out.
QString generatingLabel(RoleAttributeEditor::Mode mode)
{
    return mode == RoleAttributeEditor::Mode::create ? QStringLiteral("生成中...")
                                                     : QStringLiteral("生成中...请勿离开页面");
}

GeneralText* sectionTitle(const QString& text)
{
    auto* title = new GeneralText({.text = text, .fontSize = kSectionFontSize, .fontWeight = 700});
    // The title is part of the object name, so one heading can be told from the others in a lookup
    // by name.
    title->setObjectName(QStringLiteral("section:") + text);
    return title;
}

// A label over its input.
QWidget* labelled(const QString& label, QWidget* input)
{
    // The box starts without a parent; the layout that later takes it hands it over to its own
    // widget, which then owns it together with the label and the input.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kRoleAttributeEditorGapBelowLabel);
    column->addWidget(new GeneralText({.text = label, .fontSize = kRoleAttributeEditorLabelFontSize, .fontWeight = 500}));
    column->addWidget(input);
    return box;
}

// Fields two to a row; a list field takes a row of its own.
class FieldGrid : public QWidget {
public:
    // Equal stretch on both columns splits the width in halves, so fields line up across rows
    // whatever their own size hints are.
    FieldGrid()
    {
        grid_ = new QGridLayout(this);
        grid_->setContentsMargins(0, 0, 0, 0);
        grid_->setHorizontalSpacing(kRoleAttributeEditorFieldGap);
        grid_->setVerticalSpacing(kRoleAttributeEditorFieldGap);
        grid_->setColumnStretch(0, 1);
        grid_->setColumnStretch(1, 1);
    }
    // row_ and column_ name the next free cell. A narrow field fills it and moves on, while a wide
    // one first leaves a half-filled row. For schools (wide), degrees (wide), major (narrow),
    // achievements (wide): rows 0 and 1 are taken whole, major goes to row 2, column 0, and
    // achievements skips the free cell beside it and lands in row 3, leaving row_ at 4.
    void add(QWidget* field, bool wide = false)
    {
        if (wide) {
            // At column 1 the current row already holds a field; without this step the wide field
            // would be laid over it.
            if (column_ == 1)
                ++row_;
            column_ = 0;
            grid_->addWidget(field, row_++, 0, 1, 2);
            return;
        }
        grid_->addWidget(field, row_, column_);
        if (column_ == 1)
            ++row_;
        // Switches between 0 and 1. Five narrow fields land at (0,0), (0,1), (1,0), (1,1) and
        // (2,0).
        column_ = 1 - column_;
    }

private:
    QGridLayout* grid_ = nullptr;
    int row_ = 0;
    int column_ = 0;
};

// The header row: a click beside its button toggles the block.
class EditorHeader : public TapArea {
public:
    explicit EditorHeader(std::function<void()> onClick) : TapArea(std::move(onClick)) {}
};

// One key event: its title with a delete button, the description, and the
// impact and the year at the two ends of the last row.
class KeyEventCard : public QWidget {
public:
    KeyEventCard(const ProfileKeyEvent& event, std::function<void()> onDelete)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kEventPadding);
        column->setSpacing(4);
        auto* top = new QHBoxLayout;
        // The stretch of 1 gives the title the spare width and so keeps the delete button at the
        // right edge.
        top->addWidget(new GeneralText({.text = event.title, .fontSize = typeStep::kBody, .fontWeight = 700}), 1);
        GeneralButton::Params remove;
        remove.size = ButtonSize::small;
        remove.type = ButtonType::none;
        remove.icon = materialIcon(material::kDelete, kDeleteIconSize);
        remove.onPressed = std::move(onDelete);
        auto* button = new GeneralButton(std::move(remove));
        button->setObjectName(QStringLiteral("deleteEvent"));
        top->addWidget(button);
        column->addLayout(top);
        column->addWidget(new GeneralText({.text = event.description, .fontSize = kEventFontSize}));
        auto* bottom = new QHBoxLayout;
        auto* impact = new GeneralText({.text = QStringLiteral("影响: ") + event.impact, .fontSize = kEventFontSize});
        impact->setObjectName(QStringLiteral("eventImpact"));
        bottom->addWidget(impact, 1);
        // QString::number writes plain digits without group separators, so 2024 is shown as 2024
        // and not as 2,024.
        auto* year = new GeneralText({.text = QStringLiteral("年份: ") + QString::number(event.year),
                                      .fontSize = kEventFontSize});
        year->setObjectName(QStringLiteral("eventYear"));
        bottom->addWidget(year);
        column->addLayout(bottom);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The theme is looked up at each paint instead of being stored, so a repaint after a theme
        // change uses the new colours.
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.colors.shader5, 1));
        painter.setBrush(theme.colors.hoverBG3);
        // A pen of width 1 is centred on its path, so the path is moved in by half a pixel. On a
        // card 200 wide it runs from 0.5 to 199.5 and the line covers 0 to 200; without the inset
        // half of it would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// A full-width outlined button with a plus icon.
GeneralButton* addButton(const QString& text, std::function<void()> onPressed)
{
    GeneralButton::Params params;
    params.type = ButtonType::outline;
    params.icon = materialIcon(material::kAdd, kAiIconSize);
    params.text = text;
    params.onPressed = std::move(onPressed);
    auto* button = new GeneralButton(std::move(params));
    button->setObjectName(QStringLiteral("add:") + text);
    // Expanding makes the button take the full width its column offers; Fixed keeps its height at
    // the size hint.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

// expanded_ reads the mode from params_, not from the parameter, which has been moved from by
// then. This relies on params_ being declared before expanded_ in the class, since members are
// initialised in that order.
RoleAttributeEditor::RoleAttributeEditor(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), cubit_(std::make_shared<RoleAttributeCubit>()),
      expanded_(params_.mode == Mode::edit)
{
    setObjectName(QStringLiteral("roleAttributeEditor"));
    // Start: the profile of the mode, then basic_info from the form; not reported.
    profile_ = params_.mode == Mode::edit ? params_.initialProfile : emptyVirtualHumanProfile();
    deriveBasicInfo();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget;
    // The card gets no margins of its own; the header and the body bring their paddings, so the
    // header's click area reaches the card's edges.
    outer->addWidget(new FormCard(inner, QMargins()));
    column_ = new QVBoxLayout(inner);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    header_ = new EditorHeader([this] { toggleExpanded(); });
    header_->setObjectName(QStringLiteral("editorHeader"));
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(kHeaderPadding);
    row->setSpacing(8);
    auto* title = new GeneralText({.text = QStringLiteral("个性化属性（选填）"), .fontSize = kHeaderFontSize,
                                   .fontWeight = 700});
    // The title and the chevron let mouse events through to the header under them, so a click on
    // either toggles the block. The generate button keeps its events and so does not toggle it.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(title, 1, Qt::AlignVCenter);
    const QColor orange = themeOf(this).fixedColors.generationCost;
    GeneralButton::Params generate;
    generate.type = ButtonType::text;
    generate.size = ButtonSize::small;
    generate.textColor = orange;
    generate.icon = materialIcon(material::kStars, kAiIconSize, orange);
    generate.text = QStringLiteral("消耗 10 点积分由 AI 生成");
    generate.onPressed = [this] { generateRoleAttributes(); };
    generate_ = new GeneralButton(std::move(generate));
    generate_->setObjectName(QStringLiteral("aiGenerate"));
    row->addWidget(generate_, 0, Qt::AlignVCenter);
    chevron_ = materialIcon(material::kExpandMore, kChevronSize);
    chevron_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron_, 0, Qt::AlignVCenter);
    column_->addWidget(header_);

    // Both calls need the widgets built above: renderHeader() uses chevron_ and generate_ without
    // a null check, and renderBody() adds to column_ below the header.
    renderHeader();
    renderBody();
    QPointer<RoleAttributeEditor> self(this);
    // The listener redraws the header alone, so a change of the generating state does not disturb
    // a field the user is typing in. The guarded pointer covers a call that arrives once the
    // editor is gone.
    subscription_ = cubit_->listen([self](const RoleAttributeState&) {
        if (self)
            self->renderHeader();
    });
}

RoleAttributeEditor::~RoleAttributeEditor()
{
    // The overlay is taken down first, then listening ends before the cubit is closed, so closing
    // it cannot call back into a half-destroyed editor. A running request holds its own share of
    // the cubit, which therefore may outlive this object.
    cancelProgressOverlay();
    subscription_.cancel();
    cubit_->close();
}

bool RoleAttributeEditor::isGenerating() const
{
    return cubit_->state().isGenerating;
}

void RoleAttributeEditor::toggleExpanded()
{
    // The flag must change first, as both render methods read it. Collapsing drops the body
    // widgets, but the edits stay in profile_ and reappear when the block is opened again.
    expanded_ = !expanded_;
    renderHeader();
    renderBody();
}

// Without a formTexts callback the section is derived from empty texts. The method neither redraws
// nor reports: the body has no fields for basic_info, and a caller that needs the result reads
// profile() or gets it with the next reported change.
void RoleAttributeEditor::deriveBasicInfo()
{
    const FormTexts texts = params_.formTexts ? params_.formTexts() : FormTexts{};
    profile_.basicInfo = basicInfoFromForm(texts.name, texts.age, texts.gender, Clock::instance().now().date().year());
}

// The edit runs on a copy, so if it throws, profile_ is unchanged. It is called before this method
// returns, which is why callers may capture their arguments by reference. The new profile is
// stored before the redraw, which reads it, and reported last, when the block already shows it.
// Text and number inputs pass false for redraw, because a rebuild would replace the field being
// typed in; edits that add or remove rows pass true.
void RoleAttributeEditor::change(const std::function<void(VirtualHumanProfile&)>& edit, bool redraw)
{
    VirtualHumanProfile next = profile_;
    edit(next);
    profile_ = std::move(next);
    if (redraw)
        renderBody();
    if (params_.onProfileChanged)
        params_.onProfileChanged(profile_);
}

void RoleAttributeEditor::renderHeader()
{
    // Half a turn flips the chevron to point up while the block is open.
    chevron_->setTurns(expanded_ ? 0.5 : 0);
    const bool generating = isGenerating();
    generate_->setEnabled(!generating);
    // The idle text is set again here, so the button gets its offer back when generating ends.
    generate_->setButtonText(generating ? generatingLabel(params_.mode) : QStringLiteral("消耗 10 点积分由 AI 生成"));
}

void RoleAttributeEditor::renderBody()
{
    // A redraw is often started by a widget inside this very body, such as a delete button, whose
    // handler is still running. Deleting at once would destroy it under that handler, so deletion
    // waits for the event loop, and hiding keeps the old body from showing beside the new one
    // until then.
    if (body_) {
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
    }
    // While collapsed, body_ stays null and no widgets are built, so edits and replies change
    // profile_ alone.
    if (!expanded_)
        return;
    body_ = buildBody();
    body_->setObjectName(QStringLiteral("editorBody"));
    column_->addWidget(body_);
}

// The shared base of the text and number fields. The shown text is a snapshot taken at build time;
// a later change of the profile from elsewhere appears only after renderBody() builds a new field.
QWidget* RoleAttributeEditor::inputField(const QString& label, const QString& shown,
                                         std::function<void(const QString&)> onText)
{
    AppTextField::Params params;
    params.initialText = shown;
    params.onChanged = std::move(onText);
    auto* input = new AppTextField(std::move(params));
    input->setObjectName(QStringLiteral("field:") + label);
    input->setFixedHeight(kRoleAttributeEditorFieldHeight);
    return labelled(label, input);
}

// Two member pointers choose the place to edit: the first picks the section of the profile, the
// second the member in it. The callback keeps these pointers and not a reference to the value, so
// it writes into whatever profile is current when the user types, even after a replacement.
template <class S>
QWidget* RoleAttributeEditor::textField(S VirtualHumanProfile::*section, QString S::*field, const QString& label)
{
    return inputField(label, profile_.*section.*field, [this, section, field](const QString& text) {
        change([&](VirtualHumanProfile& next) { next.*section.*field = text; }, false);
    });
}

// Text that does not parse as a whole number is ignored: the stored number stays and nothing is
// reported.
template <class S>
QWidget* RoleAttributeEditor::wholeNumberField(S VirtualHumanProfile::*section, std::int64_t S::*field,
                                               const QString& label)
{
    return inputField(label, wholeNumberText(profile_.*section.*field), [this, section, field](const QString& text) {
        if (const std::optional<std::int64_t> value = wholeNumberFromText(text))
            change([&](VirtualHumanProfile& next) { next.*section.*field = *value; }, false);
    });
}

// Works like wholeNumberField() for values with a fraction, such as the height; here too unparsed
// text leaves the last stored value in place.
template <class S>
QWidget* RoleAttributeEditor::decimalField(S VirtualHumanProfile::*section, double S::*field, const QString& label)
{
    return inputField(label, decimalText(profile_.*section.*field), [this, section, field](const QString& text) {
        if (const std::optional<double> value = numberFromText(text))
            change([&](VirtualHumanProfile& next) { next.*section.*field = *value; }, false);
    });
}

// The callback brings the complete list, so it replaces the stored one instead of being merged.
// The redraw then builds a new field from the list just stored.
template <class S>
QWidget* RoleAttributeEditor::listField(S VirtualHumanProfile::*section, QStringList S::*field, const QString& label)
{
    return new TextListField(label, profile_.*section.*field, [this, section, field](const QStringList& values) {
        change([&](VirtualHumanProfile& next) { next.*section.*field = values; }, true);
    });
}

QWidget* RoleAttributeEditor::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(kBodyPadding);
    column->setSpacing(0);
    // Lays out a heading and its groups. The gap goes between groups but not before the first, so
    // the family section with three grids gets two group gaps.
    const auto section = [column](const QString& title, std::initializer_list<QWidget*> groups) {
        column->addWidget(new VerticalGap(kGapAboveSection));
        column->addWidget(sectionTitle(title));
        column->addWidget(new VerticalGap(kGapBelowSectionTitle));
        bool first = true;
        for (QWidget* group : groups) {
            if (!first)
                column->addWidget(new VerticalGap(kGroupGap));
            first = false;
            column->addWidget(group);
        }
    };
    // One grid of fields; list fields (wide) take their own row.
    const auto grid = [](std::initializer_list<std::pair<QWidget*, bool>> fields) {
        auto* g = new FieldGrid;
        for (const auto& [field, wide] : fields)
            g->add(field, wide);
        return g;
    };
    using P = VirtualHumanProfile;
    section(QStringLiteral("外貌特征"),
            {grid({{textField(&P::appearance, &ProfileAppearance::bodyType, QStringLiteral("体型")), false},
                   {textField(&P::appearance, &ProfileAppearance::hairStyle, QStringLiteral("发型")), false},
                   {decimalField(&P::appearance, &ProfileAppearance::heightCm, QStringLiteral("身高 (厘米)")), false},
                   {textField(&P::appearance, &ProfileAppearance::dressStyle, QStringLiteral("穿衣风格")), false},
                   {textField(&P::appearance, &ProfileAppearance::facialFeatures, QStringLiteral("面部特征")),
                    false}})});
    using F = ProfileFamilyBackground;
    // Father, mother and the rest are separate grids, so each starts in a fresh row. In one grid
    // the mother's name would move up beside the father's career.
    section(QStringLiteral("家庭背景"),
            {grid({{textField(&P::familyBackground, &F::fatherName, QStringLiteral("父亲姓名")), false},
                   {wholeNumberField(&P::familyBackground, &F::fatherAge, QStringLiteral("父亲年龄")), false},
                   {textField(&P::familyBackground, &F::fatherCareer, QStringLiteral("父亲职业")), false}}),
             grid({{textField(&P::familyBackground, &F::motherName, QStringLiteral("母亲姓名")), false},
                   {wholeNumberField(&P::familyBackground, &F::motherAge, QStringLiteral("母亲年龄")), false},
                   {textField(&P::familyBackground, &F::motherCareer, QStringLiteral("母亲职业")), false}}),
             grid({{listField(&P::familyBackground, &F::siblings, QStringLiteral("兄弟姐妹")), true},
                   {textField(&P::familyBackground, &F::familyEthos, QStringLiteral("家庭理念")), false}})});
    using E = ProfileEducation;
    section(QStringLiteral("教育背景"),
            {grid({{listField(&P::education, &E::schools, QStringLiteral("学校")), true},
                   {listField(&P::education, &E::degrees, QStringLiteral("学位")), true},
                   {textField(&P::education, &E::major, QStringLiteral("专业")), false},
                   {listField(&P::education, &E::achievements, QStringLiteral("成就")), true},
                   {listField(&P::education, &E::exchangeExperience, QStringLiteral("交换经历")), true}})});
    using C = ProfileCareer;
    section(QStringLiteral("职业生涯"),
            {grid({{listField(&P::career, &C::earlyJobs, QStringLiteral("早期工作")), true},
                   {textField(&P::career, &C::currentJob, QStringLiteral("当前工作")), false},
                   {textField(&P::career, &C::industry, QStringLiteral("所属行业")), false},
                   {listField(&P::career, &C::keyProjects, QStringLiteral("重要项目")), true}})});
    using T = ProfilePersonality;
    section(QStringLiteral("性格特征"),
            {grid({{listField(&P::personality, &T::traits, QStringLiteral("特质")), true},
                   {listField(&P::personality, &T::coreValues, QStringLiteral("核心价值观")), true},
                   {listField(&P::personality, &T::strengths, QStringLiteral("优点")), true},
                   {listField(&P::personality, &T::weaknesses, QStringLiteral("缺点")), true}})});
    using S = ProfileSocialCircle;
    section(QStringLiteral("社交圈"),
            {grid({{listField(&P::socialCircle, &S::friends, QStringLiteral("朋友")), true},
                   {listField(&P::socialCircle, &S::mentors, QStringLiteral("导师")), true},
                   {listField(&P::socialCircle, &S::networking, QStringLiteral("人脉网络")), true},
                   {listField(&P::socialCircle, &S::socialMedia, QStringLiteral("社交媒体")), true}})});
    using L = ProfileLifestyle;
    section(QStringLiteral("生活方式"),
            {grid({{listField(&P::lifestyle, &L::hobbies, QStringLiteral("兴趣爱好")), true},
                   {listField(&P::lifestyle, &L::dietPreferences, QStringLiteral("饮食偏好")), true},
                   {textField(&P::lifestyle, &L::exerciseRoutine, QStringLiteral("运动习惯")), false},
                   {textField(&P::lifestyle, &L::financialHabits, QStringLiteral("理财习惯")), false},
                   {textField(&P::lifestyle, &L::livingCondition, QStringLiteral("居住条件")), false}})});
    using I = ProfileInnerConflict;
    section(QStringLiteral("内心冲突"),
            {grid({{textField(&P::innerConflict, &I::workLifeBalance, QStringLiteral("工作生活平衡")), false},
                   {listField(&P::innerConflict, &I::anxietyTriggers, QStringLiteral("焦虑触发点")), true},
                   {listField(&P::innerConflict, &I::ethicalDilemmas, QStringLiteral("道德困境")), true}})});
    // Key events, plans and extra attributes have no fixed set of fields, so they bypass the grid
    // and add their rows from the profile's current content.
    section(QStringLiteral("关键事件"), {buildKeyEvents()});
    section(QStringLiteral("未来规划"),
            {new TextListField(QStringLiteral("规划"), profile_.futurePlans, [this](const QStringList& plans) {
                change([&](VirtualHumanProfile& next) { next.futurePlans = plans; }, true);
            })});
    section(QStringLiteral("其他属性"), {buildExtraAttributes()});
    return body;
}

QWidget* RoleAttributeEditor::buildKeyEvents()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kEventGap);
    for (const ProfileKeyEvent& event : profile_.keyEvents) {
        // The event is captured by value, because the loop variable refers into profile_, which
        // change() replaces. Removal goes by equality and not by position: of two equal events one
        // goes and one stays.
        auto* card = new KeyEventCard(event, [this, event] {
            change([&](VirtualHumanProfile& next) { next.keyEvents.removeOne(event); }, true);
        });
        card->setObjectName(QStringLiteral("keyEvent"));
        column->addWidget(card);
    }
    column->addWidget(addButton(QStringLiteral("添加关键事件"), [this] {
        // The dialog's callback may run long after this click, so it checks that the editor still
        // exists before it appends.
        auto* dialog = new KeyEventDialog([self = QPointer<RoleAttributeEditor>(this)](const ProfileKeyEvent& event) {
            if (self)
                self->change([&](VirtualHumanProfile& next) { next.keyEvents.append(event); }, true);
        });
        // A click handler cannot await the dialog's task, so the task is run detached and the
        // result comes back through the callback above.
        runDetached(showModalDialog(dialog, this));
    }));
    return box;
}

QWidget* RoleAttributeEditor::buildExtraAttributes()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kRoleAttributeEditorFieldGap);
    for (const auto& [key, value] : profile_.extraAttributes) {
        // A copy of the key for the callback, since key refers into the profile that change()
        // replaces.
        const QString name = key;
        column->addWidget(new TextListField(name, attributeValueTexts(value), [this, name](const QStringList& texts) {
            change(
                [&](VirtualHumanProfile& next) {
                    // Removing the last text removes the attribute itself, name included, so the
                    // redrawn body has no row for it.
                    if (texts.isEmpty()) {
                        next.extraAttributes.remove(name);
                        return;
                    }
                    // Whatever shape the value had before, an edit stores it as an array of texts:
                    // entries a and b become ["a","b"].
                    Json list = Json::array();
                    for (const QString& text : texts)
                        list.push_back(jsonText(text));
                    next.extraAttributes.insert(name, std::move(list));
                },
                true);
        }));
    }
    column->addWidget(addButton(QStringLiteral("添加新属性"), [this] {
        auto* dialog = new ExtraAttributeDialog(
            [self = QPointer<RoleAttributeEditor>(this)](const QString& name, const QString& value) {
                if (!self)
                    return;
                self->change(
                    [&](VirtualHumanProfile& next) {
                        // The single value is wrapped in an array, the same shape that an edit in
                        // the list field stores, so a new attribute can take further texts later.
                        next.extraAttributes.insert(name, Json::array({jsonText(value)}));
                    },
                    true);
            });
        runDetached(showModalDialog(dialog, this));
    }));
    return box;
}

// Being public, this can be called without the button, so it repeats the generating test that the
// button's disabled state makes. The form is read once, and the same texts are checked and sent,
// so typing during the request does not affect it.
void RoleAttributeEditor::generateRoleAttributes()
{
    if (isGenerating() || !isVisible())
        return;
    const FormTexts texts = params_.formTexts ? params_.formTexts() : FormTexts{};
    // Compared as typed: a name of spaces counts as given.
    const std::pair<bool, const char*> checks[] = {
        {texts.name.isEmpty(), "请先填写姓名"},
        {texts.age.isEmpty(), "请先填写年龄"},
        {texts.gender.isEmpty(), "请先选择性别"},
        {!texts.domainNames.has_value(), "请选择创作领域"},
    };
    // Stops at the first failed check, so the user sees one warning at a time, in the order name,
    // age, gender, domains. No overlay is shown and no request is sent in that case.
    for (const auto& [failed, message] : checks) {
        if (failed) {
            showWarningToast(this, QString::fromUtf8(message));
            return;
        }
    }
    showRoleAttributesProgress();
    runDetached(requestRoleAttributes(QPointer<RoleAttributeEditor>(this), cubit_, texts));
}

// A static coroutine with its parameters held by value: it has no this that could dangle while it
// is suspended. The guarded pointer tells whether the editor still exists, and the shared pointer
// keeps the cubit alive until the reply is in.
QCoro::Task<> RoleAttributeEditor::requestRoleAttributes(QPointer<RoleAttributeEditor> editor,
                                                         std::shared_ptr<RoleAttributeCubit> cubit, FormTexts texts)
{
    RoleAttributeRequest request;
    request.name = texts.name;
    // The earlier check asks only that the age is not empty, so a text that does not parse as a
    // whole number gets this far and is sent as 0.
    request.age = wholeNumberFromText(texts.age).value_or(0);
    request.gender = texts.gender;
    request.dialogue = texts.intro;
    request.personality = texts.style;
    request.creationDomains = texts.domainNames.value_or(QString());
    const RoleAttributeReply reply = co_await cubit->generate(std::move(request));
    // A reply after the editor has ended changes nothing.
    if (!editor)
        co_return;
    // The overlay of a fill asked after this one stays until its reply.
    if (reply.last)
        editor->cancelProgressOverlay();
    // A reply that is not current leaves the profile and the toasts alone, but the points are
    // still reloaded; applyReply() does that itself on the other path.
    if (reply.current)
        editor->applyReply(reply);
    else
        refreshPoints(editor);
}

void RoleAttributeEditor::applyReply(const RoleAttributeReply& reply)
{
    if (const std::optional<VirtualHumanProfile>& generated = reply.profile) {
        // The generated profile replaces everything, basic_info and unsaved manual edits included.
        // It does not go through change(), as there is nothing to merge.
        profile_ = *generated;
        if (params_.mode == Mode::create)
            expanded_ = true;
        // Must come after expanded_ is set, because renderBody() builds nothing for a collapsed
        // block.
        renderBody();
        if (params_.onProfileChanged)
            params_.onProfileChanged(profile_);
        if (params_.mode == Mode::create)
            showSuccessToast(this, QStringLiteral("AI生成虚拟人物属性成功"));
    } else {
        // Without a profile the reply's error is shown, and the profile, the expansion and the
        // form's callback are left untouched.
        showErrorToast(this, reply.error);
    }
    refreshPoints(this);
}

void RoleAttributeEditor::showRoleAttributesProgress()
{
    // overlay_ can track one overlay, so an earlier one is hidden before its pointer is
    // overwritten; otherwise nothing here could take it down any more.
    cancelProgressOverlay();
    QPointer<RoleAttributeEditor> self(this);
    overlay_ = showGenerationProgressOverlay(this, QStringLiteral("正在生成角色属性..."), [self] {
        if (self)
            self->onRoleAttributesTimeout();
    });
}

void RoleAttributeEditor::onRoleAttributesTimeout()
{
    cancelProgressOverlay();
    showWarningToast(this, QStringLiteral("AI生成任务超时，请稍后重试"));
    cubit_->stopWaiting();
}

GenerationProgressOverlay* RoleAttributeEditor::progressOverlay() const
{
    // The guarded pointer turns null when the overlay is destroyed by other means, so callers do
    // not get a dangling address.
    return overlay_.data();
}

// Also called when no overlay is up, for example from the destructor, so an empty overlay_ has to
// be acceptable here.
void RoleAttributeEditor::cancelProgressOverlay()
{
    hideGenerationProgressOverlay(overlay_);
}

} // namespace mofan
