/*
 * Builds the scrolling form, holds what the user has chosen, and turns it into a draft for the
 * cubit. Name, age, introduction and style live in their text fields and are read on demand, while
 * avatar, gender, domains and profile are kept in members that the widgets' callbacks update.
 * Domain options arrive later through the cubit's state and are drawn by renderDomains. A derived
 * form adds its buttons to buttonRow, calls submit from one of them and gets succeeded back once
 * the request has gone through.
 */
#include "virtual_humans/views/virtual_human_form.h"

#include "virtual_humans/models/avatar_style.h"
#include "virtual_humans/models/role_attribute_rules.h"
#include "virtual_humans/state/virtual_human_form_cubit.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"
#include "virtual_humans/views/avatar_strip.h"
#include "virtual_humans/views/domain_chip.h"
#include "virtual_humans/views/domain_picker.h"
#include "virtual_humans/views/form_card.h"
#include "virtual_humans/views/virtual_human_manager_page.h"

#include "core/state/run_detached.h"
#include "kit/dropdown/general_input_dropdown.h"
#include "kit/feedback/toast.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/layout/vertical_gap.h"
#include "kit/scroll/overlay_scrollbar_view.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "records/json_read.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {
// 28 below is off the spacing scale: a little more room under the last block.
constexpr QMargins kHumanFormPageMargins(spaceStep::k2xl, spaceStep::kXl, spaceStep::k2xl, 28);
constexpr double kBlockTitleFontSize = typeStep::kHeadlineSmall;
constexpr double kHumanFormLabelFontSize = typeStep::kBody;
constexpr int kGapBelowBlockTitle = spaceStep::kMd;
constexpr int kGapBetweenBlocks = spaceStep::k2xl;
constexpr int kHumanFormGapBelowLabel = spaceStep::kXsSm;
constexpr int kFieldGap = spaceStep::kMdLg;
constexpr QMargins kCardPadding(spaceStep::kLg, spaceStep::kLg, spaceStep::kLg, spaceStep::kLg);
constexpr int kButtonGap = spaceStep::kLg;
constexpr int kFieldHeight = 40;

GeneralText* blockTitle(const QString& text)
{
    return new GeneralText({.text = text, .fontSize = kBlockTitleFontSize, .fontWeight = 700});
}

// Puts the label directly above its input. The returned box has no parent yet; the layout it is
// added to takes it over.
QWidget* labelledField(const QString& label, QWidget* input)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kHumanFormGapBelowLabel);
    column->addWidget(new GeneralText({.text = label, .fontSize = kHumanFormLabelFontSize, .fontWeight = 600}));
    column->addWidget(input);
    return box;
}

// The content of a card: a column.
QWidget* cardColumn(QVBoxLayout*& column)
{
    // The caller gets the box as the result and its layout through the reference, so it can go on
    // adding fields to the column.
    auto* box = new QWidget;
    column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kFieldGap);
    return box;
}

} // namespace

// The order matters. The members are filled from the record first, then the blocks are built from
// them, then the strip and the domains are rendered, and the cubit is listened to last, when every
// widget that onFormState reaches exists.
VirtualHumanForm::VirtualHumanForm(Kind kind, std::optional<VirtualHuman> record, QWidget* parent)
    : QWidget(parent), kind_(kind), record_(std::move(record)), cubit_(std::make_shared<VirtualHumanFormCubit>())
{
    // With a record the avatar is set from the start. Without one avatarPath_ stays unset, which
    // is what the first check in submit looks for.
    if (record_) {
        avatarPath_ = record_->animation;
        genderText_ = record_->sex;
        profile_ = record_->property;
    } else {
        profile_ = emptyVirtualHumanProfile();
    }

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kHumanFormPageMargins);
    column->setSpacing(0);
    // Layout spacing is 0 because the gaps differ: a smaller one under the title and a larger one
    // after the body, both added here as widgets.
    const auto block = [column](const QString& title, QWidget* body) {
        column->addWidget(blockTitle(title));
        column->addWidget(new VerticalGap(kGapBelowBlockTitle));
        column->addWidget(body);
        column->addWidget(new VerticalGap(kGapBetweenBlocks));
    };
    block(QStringLiteral("选择头像"), buildAvatarBlock());
    block(QStringLiteral("选择创作领域"), buildDomainBlock());
    block(QStringLiteral("输入角色信息"), buildRoleCard());

    // The editor is made after the role card because its formTexts callback reads the name, age,
    // introduction and style fields created there.
    RoleAttributeEditor::Params editor;
    editor.mode = kind_ == Kind::create ? RoleAttributeEditor::Mode::create : RoleAttributeEditor::Mode::edit;
    // profile_ mirrors the editor's profile on each change it reports, so submit can send it
    // without collecting the attributes again.
    editor.onProfileChanged = [this](const VirtualHumanProfile& profile) { profile_ = profile; };
    editor.formTexts = [this] { return formTexts(); };
    if (record_)
        editor.initialProfile = record_->property;
    editor_ = new RoleAttributeEditor(std::move(editor));
    column->addWidget(editor_);
    column->addWidget(new VerticalGap(kGapBetweenBlocks));

    // The row stays empty here. Derived constructors run after this one and fill it through
    // buttonRow().
    buttons_ = new QWidget;
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kButtonGap);
    column->addWidget(buttons_);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new OverlayScrollbarView(plainScrollArea(content)));

    // An unset avatar is passed on as a null string, so a new form opens without a path chosen.
    avatarStrip_->setChosen(avatarPath_.value_or(QString()));
    renderDomains();
    // The listener goes through a guarded pointer, so a state delivered after the form is gone
    // does nothing. Listening starts before the load is launched, so its result has a receiver.
    QPointer<VirtualHumanForm> self(this);
    subscription_ = cubit_->listen([self](const VirtualHumanFormState& state) {
        if (self)
            self->onFormState(state);
    });
    runDetached(cubit_->loadDomains());
}

// The subscription ends before the cubit closes, so closing cannot call back into a form that is
// being destroyed. A running send holds its own reference to the cubit, which therefore outlives
// the form until the reply.
VirtualHumanForm::~VirtualHumanForm()
{
    subscription_.cancel();
    cubit_->close();
}

QLayout* VirtualHumanForm::buttonRow() const
{
    return buttons_->layout();
}

QWidget* VirtualHumanForm::buildAvatarBlock()
{
    QStringList tooltips;
    // Paths and tooltips are matched by index, so exactly one name is added per path. A path
    // without a matching style adds an empty name: if only the second of three is unknown, the
    // list is first name, empty, third name, and the third tooltip stays with its tile.
    for (const QString& path : avatarFormPaths()) {
        QString name;
        for (const AvatarStyle& style : avatarStyles())
            if (style.path == path)
                name = style.name;
        tooltips << name;
    }
    AvatarStrip::Params strip;
    strip.paths = avatarFormPaths();
    strip.tooltips = tooltips;
    strip.look = AvatarTile::Look::tinted;
    // True for a new form and false for an edit, which is the one difference between the two
    // strips.
    strip.chosenOnlyPlays = kind_ == Kind::create;
    strip.arrows = true;
    strip.onChoose = [this](const QString& path) { selectAvatar(path); };
    avatarStrip_ = new AvatarStrip(std::move(strip));
    return avatarStrip_;
}

QWidget* VirtualHumanForm::buildDomainBlock()
{
    // The first callback reports a chip the user pressed; the second wraps a row in a card with
    // the same padding as the role card.
    domains_ = new DomainPicker([this](const DomainOption& option) { toggleFormDomain(option); },
                                [](QWidget* row) { return new FormCard(row, kCardPadding); });
    return domains_;
}

QWidget* VirtualHumanForm::buildRoleCard()
{
    QVBoxLayout* column = nullptr;
    QWidget* box = cardColumn(column);
    // Makes the four text inputs alike. A null onChanged means that nobody follows the typing and
    // the text is read when it is needed, as for name, introduction and style.
    const auto field = [](const QString& name, const QString& initial, std::function<void(const QString&)> onChanged) {
        AppTextField::Params params;
        params.initialText = initial;
        params.onChanged = std::move(onChanged);
        auto* input = new AppTextField(std::move(params));
        input->setObjectName(name);
        input->setFixedHeight(kFieldHeight);
        return input;
    };
    name_ = field(QStringLiteral("name"), record_ ? record_->name : QString(), nullptr);
    column->addWidget(labelledField(QStringLiteral("*姓名"), name_));

    GeneralInputDropdown<QString>::Params gender;
    // The options' order fixes their index, 0 for 男 and 1 for 女, and chooseGender relies on it.
    for (const char* option : {"男", "女"}) {
        const QString text = QString::fromUtf8(option);
        gender.options.push_back({text, text, text});
    }
    // Only a gender that is one of the options is preselected. For other values, the empty one of
    // a new form included, the placeholder shows.
    if (genderText_ == QStringLiteral("男") || genderText_ == QStringLiteral("女"))
        gender.value = genderText_;
    gender.placeholder = QStringLiteral("请选择性别");
    // Clearing the choice clears the gender as well.
    gender.onChanged = [this](std::optional<QString> value) { chooseGender(value.value_or(QString())); };
    gender_ = new GeneralInputDropdown<QString>(std::move(gender));
    gender_->setObjectName(QStringLiteral("gender"));
    column->addWidget(labelledField(QStringLiteral("*性别"), gender_));

    // The age is the one text field followed while typing, so that limitAgeInput can correct it at
    // once.
    age_ = field(QStringLiteral("age"), record_ ? QString::number(record_->age) : QString(),
                 [this](const QString& text) { limitAgeInput(text); });
    column->addWidget(labelledField(QStringLiteral("*年龄"), age_));
    intro_ = field(QStringLiteral("intro"), record_ ? record_->dialogue : QString(), nullptr);
    column->addWidget(labelledField(QStringLiteral("个人简介"), intro_));
    style_ = field(QStringLiteral("style"), record_ ? record_->personality : QString(), nullptr);
    column->addWidget(labelledField(QStringLiteral("对话风格"), style_));
    return new FormCard(box, kCardPadding);
}

void VirtualHumanForm::renderDomains()
{
    domains_->render(domainOptions_, selectedDomains_);
}

bool VirtualHumanForm::showsDomainSpinner() const
{
    return domains_->showsSpinner();
}

QAbstractButton* VirtualHumanForm::domainChip(const QString& id) const
{
    return domains_->chip(id);
}

QString VirtualHumanForm::nameText() const
{
    return name_->text();
}

QString VirtualHumanForm::ageText() const
{
    return age_->text();
}

QString VirtualHumanForm::introText() const
{
    return intro_->text();
}

QString VirtualHumanForm::styleText() const
{
    return style_->text();
}

// Gathers the current inputs for the editor, which calls this through its formTexts callback. The
// domain names stay nullopt while nothing is chosen, so the editor can tell that apart from a
// text; two domains A and B give "A,B".
RoleAttributeEditor::FormTexts VirtualHumanForm::formTexts() const
{
    RoleAttributeEditor::FormTexts texts{nameText(), ageText(), genderText_, introText(), styleText(), std::nullopt};
    if (!selectedDomains_.isEmpty()) {
        QStringList names;
        for (const DomainOption& domain : selectedDomains_)
            names << domain.name;
        texts.domainNames = names.join(',');
    }
    return texts;
}

void VirtualHumanForm::selectAvatar(const QString& path)
{
    avatarPath_ = path;
    avatarStrip_->setChosen(path);
}

// Serves both the dropdown's own callback and callers that set the gender directly. The text is
// stored first, then mapped to an index: 男 is 0, 女 is 1, anything else is -1 for no selection. The
// dropdown is touched only if it shows another index, so a choice that came from it is not sent
// back to it.
void VirtualHumanForm::chooseGender(const QString& gender)
{
    genderText_ = gender;
    const int index = gender == QStringLiteral("男") ? 0 : gender == QStringLiteral("女") ? 1 : -1;
    if (gender_->selectedIndex() != index)
        gender_->handleSelectItem(index, false, false);
}

void VirtualHumanForm::toggleFormDomain(const DomainOption& option)
{
    // selectedDomains_ is handed to the shared choice helper together with this form, and the
    // chips are redrawn only when the helper returns true.
    if (toggleDomainChoice(selectedDomains_, option, this))
        renderDomains();
}

// limitedAgeText gives a value only when the text has to be replaced. With nullopt the field is
// left alone, so ordinary typing does not have its text set again.
void VirtualHumanForm::limitAgeInput(const QString& text)
{
    if (const std::optional<QString> limited = limitedAgeText(text))
        age_->controller()->setText(*limited);
}

// The lookup goes by where the widget lies and takes a non-const pointer, hence the cast; the form
// itself is not changed. The page is looked up on each call, so the form keeps no reference to its
// bloc.
std::shared_ptr<VirtualHumanListBloc> VirtualHumanForm::bloc() const
{
    VirtualHumanManagerPage* page = VirtualHumanManagerPage::of(const_cast<VirtualHumanForm*>(this));
    return page ? page->bloc() : nullptr;
}

void VirtualHumanForm::onFormState(const VirtualHumanFormState& state)
{
    // Until the domains load the spinner stays, and a submission stops at the domain check.
    if (!state.domainOptions)
        return;
    domainOptions_ = *state.domainOptions;
    // The record's domains are matched to the loaded options by id, so the selection holds the
    // options' own entries in the record's order. An id that is not among the options is left out:
    // with ids 3 and 9 in the record and options 1, 2 and 3, only 3 is selected.
    if (record_) {
        for (const CreationDomain& domain : record_->domains)
            for (const DomainOption& option : domainOptions_)
                if (option.id == domain.id)
                    selectedDomains_.append(option);
    }
    renderDomains();
}

// The checks run in the order of the table and stop at the first failure, so the user sees one
// message at a time and nothing is sent. Name and age are trimmed before the test, so spaces alone
// count as empty.
void VirtualHumanForm::submit()
{
    const std::pair<bool, const char*> checks[] = {
        {!avatarPath_.has_value(), "请选择一个人物形象"},
        {nameText().trimmed().isEmpty(), "请输入姓名"},
        {genderText_.isEmpty(), "请选择性别"},
        {ageText().trimmed().isEmpty(), "请输入年龄"},
        {selectedDomains_.isEmpty(), "请至少选择一个创作领域"},
    };
    for (const auto& [failed, message] : checks) {
        if (failed) {
            showWarningToast(this, QString::fromUtf8(message));
            return;
        }
    }
    // basic_info follows what the form holds now.
    editor_->deriveBasicInfo();
    // Only basicInfo is taken over here. The rest of profile_ has been kept up to date by
    // onProfileChanged, while this part depends on form fields that can change without the editor
    // reporting it.
    profile_.basicInfo = editor_->profile().basicInfo;

    VirtualHumanDraft draft;
    // record_ is read without a test because the edit kind is built with a record. A new draft
    // keeps its default id.
    if (kind_ == Kind::edit)
        draft.id = record_->id;
    // The first check has returned already if no avatar was set, so the optional holds a value
    // here.
    draft.avatar = *avatarPath_;
    draft.name = nameText().trimmed();
    draft.sex = genderText_;
    // A text that is not a whole number becomes 0, so "25" sends 25 and "abc" would send 0.
    draft.age = wholeNumberFromText(ageText().trimmed()).value_or(0);
    for (const DomainOption& domain : selectedDomains_)
        draft.domainIds << domain.id;
    // Introduction and style go out as typed, with outer spaces kept, unlike the name.
    draft.dialogue = introText();
    draft.personality = styleText();
    draft.property = profile_;
    runDetached(send(QPointer<VirtualHumanForm>(this), cubit_, std::move(draft)));
}

// Takes everything it needs as parameters, which live in the coroutine's frame across the wait.
// The form may be destroyed meanwhile, so it is held by a guarded pointer, while the cubit is
// shared and stays alive until the reply.
QCoro::Task<> VirtualHumanForm::send(QPointer<VirtualHumanForm> form, std::shared_ptr<VirtualHumanFormCubit> cubit,
                                     VirtualHumanDraft draft)
{
    const std::optional<QString> failure = co_await cubit->submit(std::move(draft));
    // A reply after the form has ended shows nothing; the list's next load has the record.
    if (!form)
        co_return;
    // A value is the message to show, and the form stays open with its inputs for another try. No
    // value means success, which the derived form handles.
    if (failure) {
        showErrorToast(form, *failure);
        co_return;
    }
    form->succeeded();
}

} // namespace mofan
