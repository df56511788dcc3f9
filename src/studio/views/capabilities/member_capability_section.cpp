/*
 * Shows a member's capabilities as a short list on the member's page, with a preview dialog for a
 * single one. MemberCapabilitySection listens to the shared CapabilityCubit and, on each state
 * change, throws its body away and builds a spinner, an empty page or a list of rows. Rows hold a
 * copy of their capability and report taps through callbacks, which the section turns into a
 * preview, a status switch or a menu. Actions run as detached coroutines or queued calls, so their
 * callbacks carry guarded pointers or copies instead of relying on the section still being there.
 */
#include "studio/views/capabilities/member_capability_section.h"

#include "studio/state/capability_cubit.h"
#include "studio/state/capability_steps.h"
#include "studio/views/capabilities/capability_dialog_parts.h"
#include "studio/views/capabilities/capability_dialogs.h"
#include "studio/views/capabilities/capability_management_page.h"
#include "studio/views/studio_roles.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/menu/popup_menu.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kSectionPadding = spaceStep::kXl;
constexpr int kSectionRowGap = spaceStep::kSm;
// Also rounds the prompt's box in the preview dialog, so a change here shows in both places.
constexpr double kSectionRowRadius = 8;
// Applies to tags and variables separately: a row shows at most this many of each, and a "+n" chip
// for the rest of that kind.
constexpr int kSectionChipsShown = 2;
constexpr int kSectionLoadingHeight = 80;
constexpr int kSectionEmptyTile = 64;
// Given to DialogSurface and used again when the dialog paints its own card; both must get the
// same value or the corners disagree.
constexpr double kPreviewRadius = 16;
constexpr int kPreviewPadding = spaceStep::kXl;
// The prompt's scroll area grows with the text between these two heights; a longer prompt scrolls
// inside it instead of stretching the dialog.
constexpr int kPreviewPromptMinHeight = 80;
constexpr int kPreviewPromptMaxHeight = 200;
constexpr int kSectionButtonGlyph = spaceStep::kLg;
constexpr int kSectionViewAllGlyph = spaceStep::kMdLg;
constexpr int kSectionSpinner = spaceStep::k2xl;
constexpr double kSectionSpinnerStroke = 2.5;
constexpr int kSectionEmptyGlyph = spaceStep::k3xl;
// The row's chips: a tag's, a variable's and the status badge's pills, and
// the tighter "+n".
constexpr QMargins kSectionChipPadding{spaceStep::kXsSm, spaceStep::k2xs, spaceStep::kXsSm, spaceStep::k2xs};
constexpr QMargins kSectionCountChipPadding{spaceStep::kXsMinus, 1, spaceStep::kXsMinus, 1};
constexpr QMargins kPreviewStatusPadding{spaceStep::kSm, spaceStep::kXs, spaceStep::kSm, spaceStep::kXs};
constexpr double kSectionTagRadius = 8;
constexpr double kSectionChipRadius = 6;
// Fill and line alphas are kept apart because the chips and the badge share the fill but not the
// line: 0.2 for chips, 0.3 for the row's status badge.
constexpr double kSectionChipFill = 0.1;
constexpr double kSectionChipLine = 0.5;
constexpr double kSectionChipLineOpacity = 0.2;
constexpr double kSectionBadgeLineOpacity = 0.3;
constexpr int kSectionCountChipText = 9; // below the smallest step: the "+n" sits inside a row of 10 px chips
constexpr TextFormat kSectionTitleSemibold{studioRole::text, typeStep::kTitle, 600};
constexpr TextFormat kSectionSubtitleSemibold{studioRole::text, typeStep::kSubtitle, 600};
constexpr TextFormat kSectionBodySemibold{studioRole::text, typeStep::kBody, 600};
constexpr TextFormat kSectionBodyMedium{studioRole::text, typeStep::kBody, 500};
constexpr TextFormat kSectionBodySecondary{studioRole::secondaryText, typeStep::kBody, 400};
constexpr TextFormat kSectionBodySmallSecondary{studioRole::secondaryText, typeStep::kBodySmall, 400};
constexpr TextFormat kSectionNotice{studioRole::warning, typeStep::kCaption, 500};

// A status badge's face: the smallest step, semibold, in the inherited family.
QFont sectionBadgeFont()
{
    // A default QFont carries the application's family, so only size and weight are fixed here.
    // The size is in pixels, like the type steps.
    QFont font;
    font.setPixelSize(typeStep::kMicro);
    font.setWeight(QFont::DemiBold);
    return font;
}

// A small rounded button in one colour: its text (or glyph) in it, the fill
// and the line at low alpha. No TintedChip: it is a button, whose fill
// deepens under the pointer, and the menu's glyph sits on a neutral line.
class SectionPill : public TapArea {
public:
    // Everything that sets one pill apart from another. The defaults give a small semibold text
    // pill; the row overrides what its switch and its menu button need.
    struct Look {
        QString text {};
        // Zero means a text pill. Any other value is drawn as a glyph, and text is then neither
        // measured nor painted.
        int icon = 0;
        // A function instead of a fixed colour, so that it is asked again with the current palette
        // at each paint. It must be set: paintEvent and colour() call it without a check.
        std::function<QColor(const StudioPalette&)> colour{};
        double fill = 0.1;
        double line = 0.3;
        // Doubles as the glyph's edge length when icon is set.
        int fontSize = typeStep::kMicro;
        int weight = 600;
        QMargins padding {6, 2, 6, 2};
        double radius = 6;
        // Draws the outline in the palette's border colour; line is then ignored.
        bool neutralLine = false;
    };

    SectionPill(Look look, std::function<void()> onTap) : TapArea(std::move(onTap)), look_(std::move(look))
    {
        if (!onTap)
            setAttribute(Qt::WA_TransparentForMouseEvents);
        // Fixed in both directions, so a layout gives the pill exactly its sizeHint and never
        // stretches it.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QString text() const { return look_.text; }
    QColor colour() const { return look_.colour(StudioPalette::of(this)); }

    // Content plus padding, where the content is the text's box or a square glyph. The row's menu
    // button, a 14 px glyph with padding 8, 9, 8, 9, comes to 14 + 16 = 30 wide and 14 + 18 = 32
    // high.
    QSize sizeHint() const override
    {
        QFont f = font();
        f.setPixelSize(look_.fontSize);
        const QFontMetrics metrics(f);
        const int content = look_.icon ? look_.fontSize : metrics.horizontalAdvance(look_.text);
        const int height = look_.icon ? look_.fontSize : metrics.height();
        return {content + look_.padding.left() + look_.padding.right(),
                height + look_.padding.top() + look_.padding.bottom()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette palette = StudioPalette::of(this);
        const QColor c = look_.colour(palette);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The colour's own low-alpha tint unless neutralLine asks for the border colour.
        p.setPen(QPen(look_.neutralLine ? palette.border : withOpacity(c, look_.line), 0.5));
        // Hover multiplies the fill's alpha by 1.6, so the switch's 0.08 becomes 0.128. A fill of
        // 0 stays 0, which leaves the menu button without a background in either state.
        p.setBrush(withOpacity(c, isHovered() && isEnabled() ? look_.fill * 1.6 : look_.fill));
        // Inset by half a pixel so the outline stays inside the widget and is not cut at its
        // edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look_.radius, look_.radius);
        // The glyph is rendered for the screen's pixel ratio to stay sharp, and the return keeps
        // the text branch from running for an icon pill.
        if (look_.icon) {
            const int size = look_.fontSize;
            p.drawImage(QPointF((width() - size) / 2.0, (height() - size) / 2.0),
                        materialIconImage(look_.icon, size, c, devicePixelRatioF()));
            return;
        }
        QFont f = font();
        f.setPixelSize(look_.fontSize);
        f.setWeight(QFont::Weight(look_.weight));
        p.setFont(f);
        p.setPen(c);
        // Centred in the whole rect; the padding takes effect only through sizeHint, not here.
        p.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, look_.text);
    }

private:
    Look look_;
};

} // namespace

// Takes the first non-empty of the member's nickname and the virtual human's name, then "Unknown".
// Both sources are tested for presence before they are read, and an empty nickname counts as none.
// openManagement passes the result on as the page's name.
QString memberDisplayName(const AIStudioMember& member)
{
    if (member.nickname && !member.nickname->isEmpty())
        return *member.nickname;
    if (member.virtualHuman && !member.virtualHuman->name.isEmpty())
        return member.virtualHuman->name;
    return QStringLiteral("Unknown");
}

namespace {

// Maps a chip's kind to its look. Tags and variables share padding and line but differ in radius
// and colour role; the "+n" chip takes the variable's radius and the tag's role, with tighter
// padding and no line.
TintedChip::Params chipLook(CapabilityChip::Kind kind)
{
    using Kind = CapabilityChip::Kind;
    return {.padding = kind == Kind::count ? kSectionCountChipPadding : kSectionChipPadding,
            .radius = kind == Kind::tag ? kSectionTagRadius : kSectionChipRadius,
            .opacity = kSectionChipFill,
            .role = kind == Kind::variable ? studioChip::accent : studioChip::secondary,
            .borderWidth = kind == Kind::count ? 0 : kSectionChipLine,
            .borderOpacity = kSectionChipLineOpacity,
            .fontLine = true};
}

} // namespace

// The look is fixed by kind at construction; only the font is worked out again later, in
// restyle().
CapabilityChip::CapabilityChip(Kind kind, const QString& text, QWidget* parent)
    : TintedChip(chipLook(kind), text, parent), kind_(kind)
{
    setObjectName(QStringLiteral("capabilityChip"));
    restyle();
}

// Derives the label's font from the chip's own. The result goes to the label and not to the chip:
// setting it on the chip would raise FontChange there, and changeEvent would call this again.
void CapabilityChip::restyle()
{
    QFont f = font();
    if (kind_ == Kind::variable) {
        f.setFamilies({QStringLiteral("monospace")});
        // The hint lets the font matcher fall back to a typewriter face where no family named
        // "monospace" exists.
        f.setStyleHint(QFont::TypeWriter);
    }
    f.setPixelSize(kind_ == Kind::count ? kSectionCountChipText : typeStep::kMicro);
    f.setWeight(QFont::Medium);
    textLabel()->setFont(f);
    // The label's new font can change the chip's size, so the surrounding layout has to measure it
    // again.
    updateGeometry();
}

void CapabilityChip::changeEvent(QEvent* event)
{
    // When the chip's inherited font changes, the label's derived font is out of date and is made
    // afresh.
    if (event->type() == QEvent::FontChange)
        restyle();
    TintedChip::changeEvent(event);
}

QString CapabilityChip::text() const
{
    return textLabel()->text();
}

// The font the text is really drawn with, which is the label's; the chip's own font() lacks the
// size, the weight and the monospace family.
QFont CapabilityChip::chipFont() const
{
    return textLabel()->font();
}

// Lays out one capability: badge and name, an optional description line, an optional line of
// chips, then the switch and the menu button at the right. The parameter is moved into capability_
// in the initialiser list, so the body must read capability_ and not capability, which is empty by
// then.
CapabilitySectionRow::CapabilitySectionRow(SoftCapability capability, std::function<void()> onOpen,
                                           std::function<void()> onSwitch, std::function<void()> onMenu,
                                           QWidget* parent)
    : TapArea(std::move(onOpen), parent), capability_(std::move(capability))
{
    setObjectName(QStringLiteral("capabilitySectionRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spaceStep::kMd, spaceStep::kSm, spaceStep::kMd, spaceStep::kSm);
    row->setSpacing(spaceStep::kSm);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    auto* first = new QHBoxLayout;
    first->setSpacing(spaceStep::kSm);
    // Read once. The badge, the switch's text and its colour all rest on this value, so a changed
    // status needs a new row, which the section's rebuild() supplies.
    const bool active = capability_.status == CapabilityStatus::active;
    badge_ = new TintedChip({.padding = kSectionChipPadding,
                             .radius = kSectionChipRadius,
                             .opacity = kSectionChipFill,
                             .role = active ? studioChip::success : studioChip::inactive,
                             .borderWidth = kSectionChipLine,
                             .borderOpacity = kSectionBadgeLineOpacity,
                             .fontLine = true},
                            active ? QStringLiteral("已启用") : QStringLiteral("已禁用"));
    badge_->setFont(sectionBadgeFont());
    badge_->setObjectName(QStringLiteral("statusBadge"));
    first->addWidget(badge_, 0, Qt::AlignVCenter);
    first->addWidget(
        new GeneralText(
            {.text = capability_.name, .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis, .yieldsWidth = true},
            kSectionBodyMedium),
        1);
    column->addLayout(first);
    // An empty description adds no widget, so the row gets shorter instead of keeping a blank
    // line.
    if (!capability_.description.isEmpty())
        column->addWidget(new GeneralText({.text = capability_.description,
                                           .maxLines = 1,
                                           .overflow = GeneralText::Overflow::ellipsis,
                                           .yieldsWidth = true},
                                          kSectionBodySecondary));
    // The chip line, with the gap above it, exists only if there is something to put in it.
    if (!capability_.tags.isEmpty() || !capability_.variables.isEmpty()) {
        column->addSpacing(spaceStep::k2xs);
        auto* chips = new QWidget;
        auto* wrap = new WrapLayout(spaceStep::kXs, spaceStep::kXs, chips);
        wrap->setContentsMargins(0, 0, 0, 0);
        // mid() copes with a list shorter than the limit and returns what there is. With five tags
        // the first two get chips and the count chip below reads "+3".
        for (const QString& tag : capability_.tags.mid(0, kSectionChipsShown))
            wrap->addWidget(new CapabilityChip(CapabilityChip::Kind::tag, tag));
        if (capability_.tags.size() > kSectionChipsShown)
            wrap->addWidget(new CapabilityChip(CapabilityChip::Kind::count,
                                               QStringLiteral("+%1").arg(capability_.tags.size() - kSectionChipsShown)));
        // Variables follow the tags in the same wrapping line and are counted on their own: three
        // tags and two variables give two tag chips, "+1" and two variable chips. The braces are
        // added here for display and are not part of the stored name.
        for (const QString& variable : capability_.variables.mid(0, kSectionChipsShown))
            wrap->addWidget(new CapabilityChip(CapabilityChip::Kind::variable, QStringLiteral("{%1}").arg(variable)));
        if (capability_.variables.size() > kSectionChipsShown)
            wrap->addWidget(new CapabilityChip(
                CapabilityChip::Kind::count, QStringLiteral("+%1").arg(capability_.variables.size() - kSectionChipsShown)));
        column->addWidget(chips);
    }
    row->addLayout(column, 1);
    // Names the action, not the state, so it reads opposite to the badge: an active capability has
    // the badge "已启用" and the switch "禁用".
    switch_
        = new SectionPill({.text = active ? QStringLiteral("禁用") : QStringLiteral("启用"),
                           .colour = [active](const StudioPalette& p) { return active ? p.disableFill : p.success; },
                           .fill = 0.08,
                           .line = 0.18,
                           .fontSize = typeStep::kBody,
                           .weight = 500,
                           .padding = {8, 6, 8, 6},
                           .radius = 8},
                          std::move(onSwitch));
    switch_->setObjectName(QStringLiteral("statusSwitch"));
    row->addWidget(switch_, 0, Qt::AlignVCenter);
    // buildRow passes no menu handler to the constructor and sets one on this button afterwards,
    // because the handler needs the finished row.
    menu_ = new SectionPill({.icon = material::kCapabilityMenu,
                             .colour = [](const StudioPalette& p) { return p.secondaryText; },
                             .fill = 0,
                             .fontSize = 14,
                             .padding = {8, 9, 8, 9},
                             .neutralLine = true},
                            std::move(onMenu));
    menu_->setObjectName(QStringLiteral("rowMenu"));
    row->addWidget(menu_, 0, Qt::AlignVCenter);
}

QString CapabilitySectionRow::badgeText() const
{
    return badge_->textLabel()->text();
}

QColor CapabilitySectionRow::badgeColour() const
{
    return badge_->textColour();
}

// The cast relies on the constructor, which puts a SectionPill into switch_. Making the switch
// another type means changing this line too.
QString CapabilitySectionRow::switchText() const
{
    return static_cast<SectionPill*>(switch_)->text();
}

// Searches all levels below the row, so it finds the chips inside the wrapping container. The "+n"
// chips are included; the status badge is a plain TintedChip and is not.
QList<CapabilityChip*> CapabilitySectionRow::chips() const
{
    return findChildren<CapabilityChip*>();
}

// Refuses a tap that starts on the switch or the menu button, so that pressing either does not
// also open the preview. Both geometries are in the row's coordinates, the same as pos, because
// the buttons are the row's direct children.
bool CapabilitySectionRow::startsTap(const QPoint& pos) const
{
    return !switch_->geometry().contains(pos) && !menu_->geometry().contains(pos);
}

void CapabilitySectionRow::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette.border, 1));
    p.setBrush(isHovered() ? palette.fieldFill : palette.capabilityCard);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSectionRowRadius, kSectionRowRadius);
}

QString CapabilityPreviewDialog::shownPrompt(const QString& prompt)
{
    // Only a prompt longer than the limit is cut; one of exactly kPromptLimit stays whole. The
    // length counts UTF-16 units, and the three dots come on top of the limit.
    if (prompt.size() > kPromptLimit)
        return prompt.left(kPromptLimit) + QStringLiteral("...");
    return prompt;
}

namespace {

// The name, the category and the status.
QWidget* previewHeader(const SoftCapability& capability)
{
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(kPreviewPadding, kPreviewPadding, kPreviewPadding, kPreviewPadding);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(spaceStep::k2xs);
    titles->addWidget(new GeneralText(
        {.text = capability.name, .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis, .yieldsWidth = true},
        kSectionSubtitleSemibold));
    titles->addWidget(new GeneralText(
        {.text = capability.category, .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis, .yieldsWidth = true},
        kSectionBodySecondary));
    headerRow->addLayout(titles, 1);
    // Here the word states the current status, so an active capability shows "启用" while the
    // footer's switch, which names the action, shows "禁用".
    const bool active = capability.status == CapabilityStatus::active;
    auto* status = new TintedChip({.padding = kPreviewStatusPadding,
                                   .radius = kSectionChipRadius,
                                   .opacity = kSectionChipFill,
                                   .role = active ? studioChip::success : studioChip::inactive,
                                   .fontLine = true},
                                  active ? QStringLiteral("启用") : QStringLiteral("禁用"));
    status->setFont(sectionBadgeFont());
    headerRow->addWidget(status, 0, Qt::AlignTop);
    return header;
}

} // namespace

// Builds the dialog once from a copy of the capability; it does not follow later changes. Both
// callbacks go straight to the footer's buttons, and closing the dialog is left to whoever
// supplies them, as openPreview does.
CapabilityPreviewDialog::CapabilityPreviewDialog(SoftCapability capability, std::function<void()> onEdit,
                                                 std::function<void()> onSwitch, QWidget* parent)
    : DialogSurface(kPreviewRadius, parent)
{
    setObjectName(QStringLiteral("capabilityPreview"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The four widgets become the dialog's direct children in this order: header, spacer, body,
    // footer. paintEvent finds the header as the first and the footer as the last, so adding or
    // moving a direct child shifts the painted rules.
    column->addWidget(previewHeader(capability));
    column->addWidget(new QWidget); // the rule is painted
    column->addWidget(buildBody(capability));
    column->addWidget(
        buildFooter(capability.status == CapabilityStatus::active, std::move(onEdit), std::move(onSwitch)));
}

// The description, the prompt's first part and the tags.
QWidget* CapabilityPreviewDialog::buildBody(const SoftCapability& capability)
{
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(kPreviewPadding, kPreviewPadding, kPreviewPadding, kPreviewPadding);
    bodyColumn->setSpacing(spaceStep::kSm);
    bodyColumn->addWidget(new GeneralText({.text = QStringLiteral("描述")}, kSectionBodySemibold));
    // Added even when the description is empty, unlike the prompt and the tags, whose headings
    // disappear together with their content.
    description_ = new GeneralText({.text = capability.description}, kSectionBodySmallSecondary);
    description_->setObjectName(QStringLiteral("previewDescription"));
    bodyColumn->addWidget(description_);
    if (!capability.prompt.isEmpty()) {
        bodyColumn->addSpacing(spaceStep::kSm);
        bodyColumn->addWidget(new GeneralText({.text = QStringLiteral("提示词预览")}, kSectionBodySemibold));
        prompt_ = new GeneralText({.text = shownPrompt(capability.prompt), .lineHeight = 1.5}, kSectionBodyMedium);
        prompt_->setObjectName(QStringLiteral("previewPrompt"));
        // Starts from the font GeneralText has already set up, so size and weight stay and only
        // the family changes.
        QFont mono = prompt_->font();
        mono.setFamilies({QStringLiteral("monospace")});
        mono.setStyleHint(QFont::TypeWriter);
        prompt_->setFont(mono);
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("promptBox"));
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(spaceStep::kLg, spaceStep::kLg, spaceStep::kLg, spaceStep::kLg);
        boxColumn->addWidget(prompt_);
        // Takes up spare height, so a short prompt sits at the top of the box and is not spread
        // over its minimum height.
        boxColumn->addStretch(1);
        auto* scroll = plainScrollArea(box, Qt::Vertical);
        // paintEvent looks the scroll area up by this name to draw the box behind it; the two
        // strings must stay equal.
        scroll->setObjectName(QStringLiteral("promptScroll"));
        scroll->setMinimumHeight(kPreviewPromptMinHeight);
        scroll->setMaximumHeight(kPreviewPromptMaxHeight);
        bodyColumn->addWidget(scroll);
    }
    if (!capability.tags.isEmpty()) {
        bodyColumn->addSpacing(spaceStep::kSm);
        bodyColumn->addWidget(new GeneralText({.text = QStringLiteral("标签")}, kSectionBodySemibold));
        auto* chips = new QWidget;
        // tagChips() finds the container by this name.
        chips->setObjectName(QStringLiteral("previewTags"));
        auto* wrap = new WrapLayout(spaceStep::kXsSm, spaceStep::kXsSm, chips);
        wrap->setContentsMargins(0, 0, 0, 0);
        // Every tag is shown here, without the row's limit and "+n".
        for (const QString& tag : capability.tags)
            wrap->addWidget(new CapabilityChip(CapabilityChip::Kind::tag, tag));
        bodyColumn->addWidget(chips);
    }
    return body;
}

// Edit, and the status switch.
QWidget* CapabilityPreviewDialog::buildFooter(bool active, std::function<void()> onEdit, std::function<void()> onSwitch)
{
    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(kPreviewPadding, kPreviewPadding, kPreviewPadding, kPreviewPadding);
    footerRow->setSpacing(spaceStep::kSm);
    const StudioPalette palette = StudioPalette::of(this);
    // Outlined in the accent colour, while the switch beside it is filled, so the two stay apart
    // at equal width.
    edit_ = new GeneralButton({.type = ButtonType::outline,
                               .onPressed = std::move(onEdit),
                               .text = QStringLiteral("编辑能力"),
                               .icon = materialIcon(material::kCapabilityEdit, kSectionButtonGlyph, palette.accent),
                               .textColor = palette.accent,
                               .borderColor = palette.accent,
                               .mainAxisSizeMin = false});
    edit_->setObjectName(QStringLiteral("editCapability"));
    switch_ = new GeneralButton(
        {.onPressed = std::move(onSwitch),
         .text = active ? QStringLiteral("禁用") : QStringLiteral("启用"),
         .icon = materialIcon(active ? material::kCapabilityDisable : material::kCapabilityEnableAlt,
                              kSectionButtonGlyph, palette.onAccent),
         .backgroundColor = active ? palette.disableFill : palette.success,
         .textColor = palette.onAccent,
         .mainAxisSizeMin = false});
    switch_->setObjectName(QStringLiteral("switchCapability"));
    for (GeneralButton* button : {edit_, switch_}) {
        // An ignored width hint together with equal stretch gives both buttons the same width,
        // however long their texts are.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        footerRow->addWidget(button, 1);
    }
    return footer;
}

// The container exists only when the capability has tags, so its absence means an empty list.
// Searching inside it keeps the result to the tag chips.
QList<CapabilityChip*> CapabilityPreviewDialog::tagChips() const
{
    QWidget* tags = findChild<QWidget*>(QStringLiteral("previewTags"));
    return tags ? tags->findChildren<CapabilityChip*>() : QList<CapabilityChip*>();
}

// Paints the card, the two rules and the prompt's box on the dialog itself. Child widgets are
// drawn after their parent, so the text lands on top of all this.
void CapabilityPreviewDialog::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette.card);
    p.drawRoundedRect(QRectF(rect()), kPreviewRadius, kPreviewRadius);
    // The rules under the header and above the footer, and the prompt's box.
    const QList<QWidget*> parts = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Guards the indexing below and skips the rules if the expected parts are not there.
    if (parts.size() >= 4) {
        // QRect::bottom() is top + height - 1, so the rule covers the header's own last pixel row:
        // a header 90 px high at y = 0 gets it at y = 89. The footer's rule likewise covers its
        // first row.
        p.fillRect(QRectF(0, parts[0]->geometry().bottom(), width(), 1), palette.border);
        p.fillRect(QRectF(0, parts.last()->geometry().top(), width(), 1), palette.border);
    }
    if (auto* scroll = findChild<QWidget*>(QStringLiteral("promptScroll"))) {
        // The scroll area lies inside the body, so its geometry() is relative to that; mapTo gives
        // the position in the dialog's coordinates, in which the painter works.
        const QRect box(scroll->mapTo(this, QPoint(0, 0)), scroll->size());
        p.setPen(QPen(palette.border, 1));
        p.setBrush(palette.fieldFill);
        p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), kSectionRowRadius, kSectionRowRadius);
    }
}

// Subscribes when there is a cubit and then builds the first contents directly. The listener
// captures a bare this, so it must not run once the section is gone; the subscription is therefore
// held as a member.
MemberCapabilitySection::MemberCapabilitySection(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("memberCapabilitySection"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(kSectionPadding, kSectionPadding, kSectionPadding, kSectionPadding);
    column_->setSpacing(0);
    if (params_.capabilityCubit)
        subscription_ = params_.capabilityCubit->listen([this](const CapabilityListState&) { rebuild(); });
    rebuild();
}

MemberCapabilitySection::~MemberCapabilitySection() = default;

QList<CapabilitySectionRow*> MemberCapabilitySection::rows() const
{
    return rows_;
}

// Empty whenever no notice is on show, because rebuild() resets noticeText_ each time.
QString MemberCapabilitySection::noticeText() const
{
    return noticeText_ ? noticeText_->text() : QString();
}

// Replaces the whole body to match the cubit's current state. It runs at construction, on every
// state the cubit reports and after a status switch, so pointers to rows or buttons must not be
// kept across it.
void MemberCapabilitySection::rebuild()
{
    ++rebuilds_;
    // These all point into the old body, so they are cleared before it goes. The builders then set
    // only the ones that exist in the new contents.
    rows_.clear();
    notice_ = nullptr;
    noticeText_ = nullptr;
    viewAll_ = nullptr;
    emptyCreate_ = nullptr;
    if (body_) {
        // Hidden at once so that it takes no room beside the new body, but deleted only when
        // control is back in the event loop, because the call in progress may come from one of its
        // own widgets.
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
    }
    // Without a cubit the section stays blank, and content_ keeps the value it had.
    if (!params_.capabilityCubit)
        return;
    const CapabilityListState& state = params_.capabilityCubit->state();
    // The spinner is for a load with nothing to show yet. During a reload the rows already there
    // stay, so the list does not flicker away.
    if (state.isLoading && state.filteredCapabilities.isEmpty()) {
        content_ = Content::loading;
        body_ = buildLoading();
        column_->addWidget(body_);
        return;
    }
    // The cut is made after the cubit's filter, so the section shows the first kShownRows of the
    // filtered list.
    const QList<SoftCapability> shown = state.filteredCapabilities.mid(0, kShownRows);
    // Reached only when no load is running, as the case above has caught an empty list that is
    // still loading.
    if (shown.isEmpty()) {
        content_ = Content::empty;
        body_ = buildEmpty();
        column_->addWidget(body_);
        return;
    }
    content_ = Content::list;
    body_ = buildList(state, shown);
    // Only the list gets a stretch factor.
    column_->addWidget(body_, 1);
}

// The rows, the notice when the server holds more, and "查看全部能力".
QWidget* MemberCapabilitySection::buildList(const CapabilityListState& state, const QList<SoftCapability>& shown)
{
    auto* body = new QWidget;
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(spaceStep::kMd);
    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(kSectionRowGap);
    for (const SoftCapability& c : shown) {
        auto* row = buildRow(c);
        // Kept in display order for rows(); the widgets themselves belong to the body and die with
        // it.
        rows_.append(row);
        listColumn->addWidget(row);
    }
    // Depends on the state's hasMore flag, not on how many rows were cut above. buildNotice sets
    // notice_, so it has to run before the next line uses it.
    if (state.hasMore) {
        buildNotice(state.totalCount);
        listColumn->addWidget(notice_);
    }
    listColumn->addStretch(1);
    // The rows take the height they need; the member pane scrolls them with the card.
    outer->addWidget(list, 1);
    const StudioPalette palette = StudioPalette::of(this);
    QPointer<MemberCapabilitySection> self(this);
    viewAll_ = new GeneralButton({.size = ButtonSize::small,
                                  .type = ButtonType::outline,
                                  .onPressed =
                                      [self] {
                                          if (self)
                                              self->openManagement();
                                      },
                                  .text = QStringLiteral("查看全部能力"),
                                  .icon = materialIcon(material::kArrowForwardIos, kSectionViewAllGlyph, palette.accent),
                                  .textColor = palette.accent,
                                  .borderColor = withOpacity(palette.accent, 0.3)});
    viewAll_->setObjectName(QStringLiteral("viewAllCapabilities"));
    outer->addWidget(viewAll_, 0, Qt::AlignHCenter);
    return body;
}

// A row whose taps open the preview, switch the status or open its menu.
CapabilitySectionRow* MemberCapabilitySection::buildRow(const SoftCapability& c)
{
    // Ties one row to the section's actions. The callbacks hold their own copy of the capability,
    // because c refers to an element of a list that lives only as long as the rebuild that made
    // it. That copy is a snapshot: a tap acts on the capability as it was when the row was built.
    QPointer<MemberCapabilitySection> self(this);
    auto* row = new CapabilitySectionRow(
        c,
        [self, c] {
            if (self)
                self->openPreview(c);
        },
        [self, c] {
            if (self)
                self->toggleStatus(c);
        },
        {});
    // The handler is stored in a button inside the row, so it holds the row weakly and checks it
    // before asking for the button.
    QPointer<CapabilitySectionRow> weakRow(row);
    // The menu opens at its button, which the row only knows once made.
    static_cast<TapArea*>(row->menuButton())->setOnTap([self, weakRow, c] {
        if (!self || !weakRow)
            return;
        const StudioPalette palette = StudioPalette::of(self);
        QList<PopupMenuEntry> entries;
        // The first string of an entry is the value handed back on selection and must match the
        // comparisons in chooseMenuValue; the second is what the user reads.
        entries.append({QStringLiteral("duplicate"), QStringLiteral("复制"), material::kCapabilityCopy});
        PopupMenuEntry remove{QStringLiteral("delete"), QStringLiteral("删除"), material::kCapabilityDelete};
        // Sets the destructive entry apart with a line above it and the danger colour.
        remove.dividerBefore = true;
        remove.color = palette.danger;
        entries.append(remove);
        QWidget* button = weakRow->menuButton();
        // Anchored at the button's lower left corner in global coordinates. The selection callback
        // uses the section and the copied capability but not the row, which a rebuild may have
        // replaced while the menu was open.
        showPopupMenu(button, button->mapToGlobal(button->rect().bottomLeft()), entries,
                      [self, c](const QString& value) {
                          if (self)
                              self->chooseMenuValue(c, value);
                      });
    });
    return row;
}

// "仅显示前20条数据" with the server's count.
void MemberCapabilitySection::buildNotice(std::int64_t totalCount)
{
    // Hands its result back through notice_ and noticeText_ instead of a return value; the caller
    // adds notice_ to the list.
    notice_ = new QWidget;
    notice_->setObjectName(QStringLiteral("truncationNotice"));
    auto* noticeRow = new QHBoxLayout(notice_);
    noticeRow->setContentsMargins(spaceStep::kMd, spaceStep::kSmMd, spaceStep::kMd, spaceStep::kSmMd);
    noticeRow->setSpacing(spaceStep::kSm);
    noticeRow->addWidget(materialIcon(material::kInfo, kSectionButtonGlyph, StudioPalette::of(this).warning), 0,
                         Qt::AlignTop);
    // The 20 is part of the text and does not follow kShownRows, so changing that constant means
    // changing this sentence as well. Only the total is filled in.
    noticeText_ = new GeneralText(
        {.text = QStringLiteral("仅显示前20条数据，共 %1 个能力。点击\"查看全部能力\"查看更多数据。").arg(totalCount),
         .lineHeight = 1.3},
        kSectionNotice);
    noticeRow->addWidget(noticeText_, 1);
}

QWidget* MemberCapabilitySection::buildLoading()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("sectionLoading"));
    box->setFixedHeight(kSectionLoadingHeight);
    auto* row = new QHBoxLayout(box);
    row->addWidget(
        new LoadingSpinner(kSectionSpinner, withOpacity(StudioPalette::of(this).accent, 0.8), kSectionSpinnerStroke), 0,
        Qt::AlignCenter);
    // The spinner's box has a fixed height; the wrapper's stretch below it keeps it at the top
    // when the section is taller.
    auto* outer = new QWidget;
    auto* column = new QVBoxLayout(outer);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(box);
    column->addStretch(1);
    return outer;
}

QWidget* MemberCapabilitySection::buildEmpty()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sectionEmpty"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // This stretch and the one at the end share the spare height, which centres the content; the
    // fixed gap after the button moves it slightly up.
    column->addStretch(1);
    column->addWidget(new CapabilityIconTile(material::kLightbulbOutline, kSectionEmptyTile, kSectionEmptyGlyph), 0,
                      Qt::AlignHCenter);
    column->addSpacing(spaceStep::kXl);
    auto* title = new GeneralText({.text = QStringLiteral("暂无能力配置")}, kSectionTitleSemibold);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(spaceStep::kSm);
    column->addWidget(new GeneralText({.text = QStringLiteral("为您的虚拟人添加专属能力，让它拥有独特的创作灵魂")},
                                      kSectionBodySecondary),
                      0, Qt::AlignHCenter);
    column->addSpacing(spaceStep::k2xl);
    const StudioPalette palette = StudioPalette::of(this);
    QPointer<MemberCapabilitySection> self(this);
    // Opens the management page, as "查看全部能力" does, and not a dialog for creating a capability
    // directly.
    emptyCreate_ = new GeneralButton({.onPressed =
                                          [self] {
                                              if (self)
                                                  self->openManagement();
                                          },
                                      .text = QStringLiteral("立即创建能力"),
                                      .icon = materialIcon(material::kAdd, kSectionButtonGlyph, palette.onAccent),
                                      .backgroundColor = palette.accent,
                                      .textColor = palette.onAccent});
    emptyCreate_->setObjectName(QStringLiteral("createCapability"));
    column->addWidget(emptyCreate_, 0, Qt::AlignHCenter);
    column->addSpacing(spaceStep::kMd);
    column->addStretch(1);
    return page;
}

// Shows the preview and wires its two buttons. The dialog's callbacks must be able to close the
// dialog, yet they are made before it exists, so they share a slot that is filled right after
// construction.
void MemberCapabilitySection::openPreview(const SoftCapability& capability)
{
    QPointer<MemberCapabilitySection> self(this);
    auto preview = std::make_shared<QPointer<CapabilityPreviewDialog>>();
    // Each button closes the preview first, then acts a turn later.
    const auto afterClosing = [self, preview](std::function<void(MemberCapabilitySection*)> step) {
        return [self, preview, step] {
            if (*preview)
                closeModalDialog(*preview);
            QMetaObject::invokeMethod(
                qApp,
                [self, step] {
                    if (self)
                        step(self);
                },
                Qt::QueuedConnection);
        };
    };
    // Copied out of params_ so that the reload after an edit does not depend on the section, which
    // may be closed while the edit dialog is open.
    std::shared_ptr<CapabilityCubit> cubit = params_.capabilityCubit;
    const std::function<void()> changed = params_.onCapabilitiesChanged;
    auto* dialog = new CapabilityPreviewDialog(
        capability,
        afterClosing([capability, cubit, changed](MemberCapabilitySection* section) {
            if (!cubit)
                return;
            // Reloads the list first and then tells the owner. The load is only started here, so
            // changed() can run before the new list has arrived.
            std::function<void()> onUpdated = [cubit, changed] {
                runDetached(cubit->loadCapabilities());
                if (changed)
                    changed();
            };
            runDetached(showEditCapabilityDialog(section, cubit, capability, std::move(onUpdated)));
        }),
        afterClosing([capability](MemberCapabilitySection* section) { section->toggleStatus(capability); }));
    *preview = dialog;
    runDetached(showModalDialog(dialog, this));
}

// Used by the row's switch and by the preview's button alike. It passes on the capability as
// captured when the row was built, and does nothing without a cubit.
void MemberCapabilitySection::toggleStatus(const SoftCapability& capability)
{
    if (!params_.capabilityCubit)
        return;
    QPointer<MemberCapabilitySection> self(this);
    std::function<void()> redraw = [self] {
        // After the next frame, when the section is still shown.
        QMetaObject::invokeMethod(
            qApp,
            [self] {
                // A hidden section is left alone; the rebuild is only worth doing when it can be
                // seen. The counter records the redraws that really took place.
                if (self && self->isVisible()) {
                    ++self->switchRedraws_;
                    self->rebuild();
                }
            },
            Qt::QueuedConnection);
    };
    runDetached(toggleCapabilityStatus(params_.capabilityCubit, capability, std::move(redraw)));
}

void MemberCapabilitySection::duplicate(const SoftCapability& capability)
{
    std::shared_ptr<CapabilityCubit> cubit = params_.capabilityCubit;
    if (!cubit)
        return;
    // Captures the cubit and both callbacks by value and leaves out this, so it still works if the
    // section is gone when the duplicate is finished. Either callback may be unset.
    std::function<void()> onDuplicated = [cubit, members = params_.onMembersUpdated,
                                          changed = params_.onCapabilitiesChanged] {
        runDetached(cubit->loadCapabilities());
        if (members)
            members();
        if (changed)
            changed();
    };
    runDetached(showDuplicateCapabilityDialog(this, cubit, capability, std::move(onDuplicated)));
}

// Takes the capability by value because the coroutine suspends at the question, and a reference to
// the caller's object could dangle by the time the user answers.
QCoro::Task<> MemberCapabilitySection::confirmDelete(SoftCapability capability)
{
    QPointer<MemberCapabilitySection> self(this);
    // Taken before the first suspension: after it the section may no longer exist, so the code
    // below must use these locals and not params_.
    std::shared_ptr<CapabilityCubit> cubit = params_.capabilityCubit;
    const std::function<void()> members = params_.onMembersUpdated;
    const std::function<void()> changed = params_.onCapabilitiesChanged;
    DecisionDialog::Params question = DecisionDialog::Params::deletion(
        QStringLiteral("确认删除"),
        QStringLiteral("确定要删除能力\"%1\"吗？\n此操作不可撤销，删除后将无法恢复。").arg(capability.name));
    question.titleIcon = material::kCapabilityDeleteOutline;
    auto ask = showDecisionDialog(question, this);
    const bool yes = co_await std::move(ask);
    // A refusal ends here with nothing changed. The cubit is checked only now, so the question
    // appears even without one.
    if (!yes || !cubit)
        co_return;
    // The question has closed by now; the steps run also after a failed delete.
    auto remove = deleteSectionCapability(cubit, capability.id, {}, members, changed);
    co_await std::move(remove);
}

// Receives the value of the chosen menu entry, and an unknown value does nothing. Deletion is a
// coroutine of its own and is started detached, as a menu callback cannot wait for it.
void MemberCapabilitySection::chooseMenuValue(const SoftCapability& capability, const QString& value)
{
    if (value == QStringLiteral("duplicate"))
        duplicate(capability);
    else if (value == QStringLiteral("delete"))
        runDetached(confirmDelete(capability));
    else if (value == QStringLiteral("edit")) {
        std::shared_ptr<CapabilityCubit> cubit = params_.capabilityCubit;
        if (!cubit)
            return;
        std::function<void()> onUpdated = [cubit, changed = params_.onCapabilitiesChanged] {
            runDetached(cubit->loadCapabilities());
            if (changed)
                changed();
        };
        runDetached(showEditCapabilityDialog(this, cubit, capability, std::move(onUpdated)));
    }
}

// Passes the page the same cubit this section listens to, so states emitted through it also
// rebuild the section. The callbacks go along so that changes made on the page reach this
// section's owner.
void MemberCapabilitySection::openManagement()
{
    CapabilityManagementRequest request;
    request.virtualHumanId = params_.member.virtualHumanId;
    request.virtualHumanName = memberDisplayName(params_.member);
    request.onCapabilitiesChanged = params_.onCapabilitiesChanged;
    request.onMembersUpdated = params_.onMembersUpdated;
    request.cubit = params_.capabilityCubit;
    openCapabilityManagement(this, std::move(request));
}

} // namespace mofan
