/*
 * Builds a scrolling page that shows one virtual human, all at once in the constructor, from the
 * record kept in human_. Each section starts as a content widget, made by fieldRows from pairs of
 * key and text or by one of the build methods; addSection wraps it in a card and appends it to
 * column_, so the order of the calls is the order on screen. A human that is not built in also
 * gets a memory section and the two action buttons. Editing is left to the onEdit_ callback, while
 * deleting is started from here with the list bloc.
 */
#include "virtual_humans/views/virtual_human_detail_view.h"

#include "virtual_humans/models/profile_field_label.h"
#include "virtual_humans/views/delete_virtual_human.h"
#include "virtual_humans/views/memory_documents_page.h"
#include "virtual_humans/views/profile_field_row.h"
#include "virtual_humans/views/profile_section_card.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/vertical_gap.h"
#include "kit/layout/wrap_layout.h"
#include "kit/scroll/overlay_scrollbar_view.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/lottie/lottie_view.h"
#include "records/value.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace mofan {

namespace {
constexpr int kAvatarGap = spaceStep::kSm;
constexpr int kGapBelowHeadline = spaceStep::kMd;
constexpr double kHeadlineFontSize = typeStep::kSubtitle;
constexpr double kDetailViewBodyFontSize = typeStep::kBody;
constexpr double kHeadingFontSize = typeStep::kSubtitle;
constexpr int kGapBelowEventTitle = spaceStep::kXs;
constexpr int kGapBelowDescription = spaceStep::k2xs;
constexpr int kGapBetweenEvents = spaceStep::kMd;
constexpr int kGapBelowPlansLabel = spaceStep::kSm;
constexpr int kChipSpacing = spaceStep::kSm;
constexpr QMargins kDetailViewChipPadding(spaceStep::kSmMd, spaceStep::kXs, spaceStep::kSmMd, spaceStep::kXs);
constexpr double kDetailViewChipRadius = 12;
constexpr double kDetailViewChipTint = 0.12;
constexpr int kDetailViewButtonHeight = 60;
constexpr int kButtonSideInset = spaceStep::kLg;
constexpr int kGapBetweenButtons = spaceStep::kMd;
constexpr int kBottomRoom = spaceStep::k2xl;
constexpr int kEditIconSize = 20;
constexpr QSize kDeleteIconSize(20, 20);
const char* kDeleteIcon = "assets/icons/16x/delete.svg";

using Rows = std::vector<std::pair<const char*, QString>>;

// Turns a list into the one text a row can show: a and b become "a, b", a single item stays as it
// is, and an empty list gives an empty text.
QString joined(const QStringList& items)
{
    return items.join(QStringLiteral(", "));
}

QString realText(double value)
{
    // appendReal writes to the end of the string it is given, so it starts from an empty one.
    // Height is the only row value that goes through here; the ages use QString::number.
    QString text;
    appendReal(text, value);
    return text;
}

// The rows of one section: each key's label and the value as it is shown.
QWidget* fieldRows(const Rows& rows)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The English key serves to get the label from profileFieldLabel, so changing a key changes
    // the lookup. A row is added even when its value is empty, and rows appear in the order of the
    // list passed in.
    for (const auto& [key, value] : rows)
        column->addWidget(new ProfileFieldRow(profileFieldLabel(QString::fromLatin1(key)), value));
    return box;
}

GeneralText* bodyText(const QString& text, const char* name = nullptr)
{
    auto* label = new GeneralText({.text = text, .fontSize = kDetailViewBodyFontSize});
    // Without a name the label gets no object name and cannot be found by one.
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The heading has no parent yet when its colour is chosen, so the theme is looked up through
// `context`, the widget it is being built for.
GeneralText* headingText(const QString& text, QWidget* context)
{
    auto* heading = new GeneralText({.text = text, .fontSize = kHeadingFontSize, .fontWeight = 700});
    heading->setColor(themeOf(context).fixedColors.personaHeading);
    return heading;
}

// One extra attribute: "key: value" on a tinted pill.
TintedChip* attributeChip(const QString& text)
{
    auto* chip = new TintedChip(
        {.padding = kDetailViewChipPadding, .radius = kDetailViewChipRadius, .opacity = kDetailViewChipTint}, text);
    // The name goes on the label inside the pill, so a lookup by this name finds the text and not
    // the chip around it.
    chip->textLabel()->setObjectName(QStringLiteral("attributeChip"));
    return chip;
}

} // namespace

VirtualHumanDetailView::VirtualHumanDetailView(VirtualHuman human, std::shared_ptr<VirtualHumanListBloc> list,
                                               MemoryScreenParts memory, std::function<void()> onEdit,
                                               QWidget* parent)
    : QWidget(parent), human_(std::move(human)), list_(list), onEdit_(std::move(onEdit))
{
    // Decides two things below: the memory section and the action buttons. For a built-in human
    // neither is created, so code that uses those widgets must expect them to be missing.
    const bool own = !human_.isBuiltIn();
    // Needed before the first addSection, which reaches the layout through column_->layout().
    // Passing column_ to the QVBoxLayout constructor is what installs that layout.
    column_ = new QWidget;
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, kBottomRoom);
    column->setSpacing(0);

    // These refer to the member human_; the parameter `human` has already been moved from and must
    // not be read here.
    const ProfileAppearance& looks = human_.property.appearance;
    const ProfileFamilyBackground& family = human_.property.familyBackground;
    const ProfileEducation& education = human_.property.education;
    const ProfileCareer& career = human_.property.career;
    const ProfilePersonality& character = human_.property.personality;
    const ProfileSocialCircle& social = human_.property.socialCircle;
    const ProfileLifestyle& life = human_.property.lifestyle;
    const ProfileInnerConflict& conflict = human_.property.innerConflict;

    addSection(QStringLiteral("基础信息"), buildBasicInfo());
    if (own) {
        // The parts are moved into the page, so `memory` has nothing dependable left in it after
        // this line.
        memory_ = new MemoryDocumentsPage(human_.id, std::move(memory));
        addSection(QStringLiteral("虚拟人记忆"), memory_);
    }
    addSection(QStringLiteral("外观特征"), fieldRows({{"Body Type", looks.bodyType},
                                                   {"Hair Style", looks.hairStyle},
                                                   {"Height (CM)", realText(looks.heightCm)},
                                                   {"Dress Style", looks.dressStyle},
                                                   {"Facial Features", looks.facialFeatures}}));
    // Ages are shown as plain whole numbers: 52 gives "52", and an age of 0 gives "0", not an
    // empty value.
    addSection(QStringLiteral("家庭背景"), fieldRows({{"Father's Name", family.fatherName},
                                                   {"Father's Age", QString::number(family.fatherAge)},
                                                   {"Father's Career", family.fatherCareer},
                                                   {"Mother's Name", family.motherName},
                                                   {"Mother's Age", QString::number(family.motherAge)},
                                                   {"Mother's Career", family.motherCareer},
                                                   {"Siblings", joined(family.siblings)},
                                                   {"Family Ethos", family.familyEthos}}));
    // Fields that hold several entries are joined into one row each, while a single text such as
    // the major is passed through unchanged.
    addSection(QStringLiteral("教育背景"), fieldRows({{"Schools", joined(education.schools)},
                                                   {"Degrees", joined(education.degrees)},
                                                   {"Major", education.major},
                                                   {"Achievements", joined(education.achievements)},
                                                   {"Exchange Experiences", joined(education.exchangeExperience)}}));
    addSection(QStringLiteral("职业经历"), fieldRows({{"Early Jobs", joined(career.earlyJobs)},
                                                   {"Current Job", career.currentJob},
                                                   {"Industry", career.industry},
                                                   {"Key Projects", joined(career.keyProjects)}}));
    addSection(QStringLiteral("个性特征"), fieldRows({{"Traits", joined(character.traits)},
                                                   {"Core Values", joined(character.coreValues)},
                                                   {"Strengths", joined(character.strengths)},
                                                   {"Weaknesses", joined(character.weaknesses)}}));
    addSection(QStringLiteral("社交圈"), fieldRows({{"Friends", joined(social.friends)},
                                                 {"Mentors", joined(social.mentors)},
                                                 {"Networking", joined(social.networking)},
                                                 {"Social Media", joined(social.socialMedia)}}));
    addSection(QStringLiteral("生活方式"), fieldRows({{"Hobbies", joined(life.hobbies)},
                                                   {"Diet Preferences", joined(life.dietPreferences)},
                                                   {"Exercise Routine", life.exerciseRoutine},
                                                   {"Financial Habits", life.financialHabits},
                                                   {"Living Condition", life.livingCondition}}));
    addSection(QStringLiteral("内心冲突"), fieldRows({{"Work-Life Balance", conflict.workLifeBalance},
                                                   {"Anxiety Triggers", joined(conflict.anxietyTriggers)},
                                                   {"Ethical Dilemmas", joined(conflict.ethicalDilemmas)}}));
    // The content of the last three sections can be empty as a whole. Their build methods then
    // return a short sentence, so the card is there in either case.
    addSection(QStringLiteral("关键事件"), buildKeyEvents());
    addSection(QStringLiteral("未来规划"), buildFuturePlans());
    addSection(QStringLiteral("其他属性"), buildExtraAttributes());
    // The buttons go straight into the column, under the last section and without a card around
    // them.
    if (own)
        column->addWidget(buildActions());
    // Takes up the spare height when the page is taller than its content, so that the cards stay
    // together at the top and are not spread out.
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The whole column scrolls as one piece, with the action buttons at its end.
    outer->addWidget(new OverlayScrollbarView(plainScrollArea(column_)));
}

// Wraps the content in a titled card and records the card in sections_ in the order shown.
// Positions there depend on the human: a built-in one has 12 cards, any other has 13, because the
// memory card sits at index 1 and pushes the later ones down by one.
void VirtualHumanDetailView::addSection(const QString& title, QWidget* content)
{
    auto* card = new ProfileSectionCard(title, content);
    sections_.append(card);
    // The same layout that the constructor holds as its local `column`, so cards and directly
    // added widgets share one order.
    column_->layout()->addWidget(card);
}

// Puts the avatar and the hint text side by side above the rows of basic facts.
QWidget* VirtualHumanDetailView::buildBasicInfo()
{
    const ProfileBasicInfo& basic = human_.property.basicInfo;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    // Without an animation both the avatar and the gap beside it are left out, so the headline
    // starts at the left edge and avatar_ is not set here.
    if (!human_.animation.isEmpty()) {
        avatar_ = new LottieView;
        avatar_->setObjectName(QStringLiteral("avatar"));
        avatar_->setFixedSize(kAvatarSize, kAvatarSize);
        avatar_->setAsset(human_.animation);
        avatar_->setPlaying(true);
        top->addWidget(avatar_, 0, Qt::AlignVCenter);
        top->addSpacing(kAvatarGap);
    }
    auto* headline = new GeneralText({.text = human_.hintText, .fontSize = kHeadlineFontSize, .fontWeight = 700});
    headline->setObjectName(QStringLiteral("headline"));
    // The stretch gives the headline all the width the avatar does not use.
    top->addWidget(headline, 1, Qt::AlignVCenter);
    // Nesting the row in the box's layout also makes the box the parent of the avatar and
    // headline, which were created without one.
    column->addLayout(top);
    column->addWidget(new VerticalGap(kGapBelowHeadline));
    // The values come from two places: name, title, gender and age from the human itself, the
    // others from the basic info in its profile.
    column->addWidget(fieldRows({{"Name", human_.name},
                                 {"Full Name", basic.fullName},
                                 {"Title", human_.title},
                                 {"Gender", human_.sex},
                                 {"Nationality", basic.nationality},
                                 {"Ethnicity", basic.ethnicity},
                                 {"Age", QString::number(human_.age)},
                                 {"Tags", joined(basic.tags)}}));
    return box;
}

// Stacks title, description and impact for each event, in the order of the list, or returns a
// single sentence when there are no events.
QWidget* VirtualHumanDetailView::buildKeyEvents()
{
    const QList<ProfileKeyEvent>& events = human_.property.keyEvents;
    if (events.isEmpty())
        return bodyText(QStringLiteral("暂无关键事件"), "emptyKeyEvents");
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < events.size(); ++i) {
        const ProfileKeyEvent& event = events[i];
        // The gap comes before each event except the first, so three events get two gaps and none
        // trails after the last.
        if (i > 0)
            column->addWidget(new VerticalGap(kGapBetweenEvents));
        // An event titled Graduation in 2015 reads "Graduation (2015)".
        auto* title = headingText(event.title + QStringLiteral(" (") + QString::number(event.year) + QStringLiteral(")"),
                                  this);
        // The object names repeat for each event, so a search by one of them finds as many labels
        // as there are events.
        title->setObjectName(QStringLiteral("eventTitle"));
        column->addWidget(title);
        column->addWidget(new VerticalGap(kGapBelowEventTitle));
        column->addWidget(bodyText(event.description, "eventDescription"));
        column->addWidget(new VerticalGap(kGapBelowDescription));
        column->addWidget(bodyText(event.impact, "eventImpact"));
    }
    return box;
}

// Shows the plans as one joined text under a heading, not as one row per plan. The heading's label
// comes from the same key lookup that the rows use.
QWidget* VirtualHumanDetailView::buildFuturePlans()
{
    const QStringList& plans = human_.property.futurePlans;
    if (plans.isEmpty())
        return bodyText(QStringLiteral("暂无未来规划"), "emptyFuturePlans");
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(headingText(profileFieldLabel(QStringLiteral("Future Plans")), this));
    column->addWidget(new VerticalGap(kGapBelowPlansLabel));
    column->addWidget(bodyText(joined(plans), "futurePlans"));
    return box;
}

QWidget* VirtualHumanDetailView::buildExtraAttributes()
{
    const OrderedMap<QString, Json>& attributes = human_.property.extraAttributes;
    if (attributes.isEmpty())
        return bodyText(QStringLiteral("暂无其他属性"), "emptyExtraAttributes");
    auto* box = new QWidget;
    // Given the box as its parent, the layout installs itself there; chips that do not fit on a
    // line continue on the next.
    auto* chips = new WrapLayout(kChipSpacing, kChipSpacing, box);
    for (const auto& [key, value] : attributes) {
        // The text begins with the key, for example "Level: ", and printJson then writes the value
        // after it.
        QString text = key + QStringLiteral(": ");
        printJson(text, value);
        chips->addWidget(attributeChip(text));
    }
    return box;
}

// Builds the edit and delete buttons; the constructor calls it only for a human that is not built
// in.
QWidget* VirtualHumanDetailView::buildActions()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(kButtonSideInset, 0, kButtonSideInset, 0);
    column->setSpacing(kGapBetweenButtons);

    const FixedColors& fixed = themeOf(this).fixedColors;
    GeneralButton::Params edit;
    edit.size = ButtonSize::large;
    edit.type = ButtonType::outline;
    edit.height = kDetailViewButtonHeight;
    edit.icon = materialIcon(material::kEdit, kEditIconSize, themeOf(this).colors.primary);
    edit.text = QStringLiteral("编辑虚拟人");
    // The local Params object is also named `edit` and hides the method, so the call has to be
    // written with this->.
    edit.onPressed = [this] { this->edit(); };
    edit_ = new GeneralButton(std::move(edit));
    edit_->setObjectName(QStringLiteral("editVirtualHuman"));
    column->addWidget(edit_);

    GeneralButton::Params remove;
    remove.size = ButtonSize::large;
    remove.type = ButtonType::outline;
    remove.height = kDetailViewButtonHeight;
    remove.textColor = fixed.dangerButton;
    remove.borderColor = fixed.dangerButton;
    remove.icon = new SvgIcon(QString::fromLatin1(kDeleteIcon), kDeleteIconSize, fixed.dangerButton);
    remove.text = QStringLiteral("删除虚拟人");
    // The list is locked at the moment of the press, so this view does not keep the bloc alive by
    // itself. If the bloc is gone by then, lock() gives null and deleteVirtualHuman is called with
    // that. The work runs detached, and the click handler returns without waiting for its result.
    remove.onPressed = [this] { runDetached(deleteVirtualHuman(human_, list_.lock(), this)); };
    delete_ = new GeneralButton(std::move(remove));
    delete_->setObjectName(QStringLiteral("deleteVirtualHuman"));
    column->addWidget(delete_);
    return box;
}

void VirtualHumanDetailView::edit() const
{
    // An empty callback is allowed and makes the edit button do nothing; calling an empty
    // std::function would throw.
    if (onEdit_)
        onEdit_();
}

} // namespace mofan
