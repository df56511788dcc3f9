/*
 * Shows the user's and the system's templates for the current selection, and rebuilds its whole
 * content whenever something it depends on changes. Loads and saves go out as events to the shared
 * template holder; the holder's state comes back through a subscription that calls render, which
 * shows a spinner, an error or the box. Whether the box is expanded is kept outside the panel, and
 * the scroll offsets are kept in members, so both outlast a rebuild. Choosing a template is only
 * reported to the host, which passes the new choice back through setParams.
 */
#include "article_templates/views/template_picker_panel.h"

#include "article_templates/state/ai_article_template_bloc.h"
#include "article_templates/views/template_card.h"
#include "article_templates/views/template_details_dialog.h"
#include "article_templates/views/template_editor_dialog.h"
#include "article_templates/views/template_extraction_dialog.h"
#include "article_templates/views/template_strip.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "creation_options/state/creation_panel_expansion.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kTemplatePickerPadding = spaceStep::kLg;
constexpr double kTemplatePickerRadius = 16;
constexpr int kTemplatePickerElevation = 4;
constexpr int kTemplatePickerHeaderHeight = 34; // 66 collapsed, less the padding
constexpr int kTemplatePickerHeaderIcon = 18;
constexpr int kTemplatePickerToggleSize = 24;
constexpr int kTemplatePickerTitleWeight = 600;
constexpr int kTemplatePickerBelowHeader = spaceStep::kMd;
constexpr int kTemplatePickerBelowHeading = spaceStep::kSm;
constexpr int kTemplatePickerBetweenStrips = spaceStep::k3xl;
constexpr int kTemplatePickerSpinnerSize = 32;
constexpr double kTemplatePickerSpinnerStroke = 3;
constexpr int kTemplatePickerStatusPadding = spaceStep::kLg;
constexpr int kTemplatePickerSummaryPadding = spaceStep::kMd;
constexpr double kTemplatePickerSummaryRadius = 12;
const QString kTemplatePickerExpandIcon = QStringLiteral("assets/icons/24x/expand_more.svg");
const QString kTemplatePickerCollapseIcon = QStringLiteral("assets/icons/24x/keyboard_arrow_up.svg");

// Returns a reference into the shared CreationPanelExpansion instance, so a write through it is
// seen by a panel built later as well.
bool& templatesExpanded()
{
    return CreationPanelExpansion::instance().templatesExpanded;
}

GeneralText* templatePickerHeading(const QString& text)
{
    auto* heading = new GeneralText(
        {.text = text, .fontSize = typeStep::kBody, .fontWeight = kTemplatePickerTitleWeight});
    heading->setObjectName(QStringLiteral("templateHeading"));
    return heading;
}

// The collapsed panel's summary of the chosen template; a click expands the panel.
class TemplatePickerSummary : public TapArea {
public:
    using TapArea::TapArea;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(theme.colors.divider, 1));
        p.setBrush(isHovered() ? theme.colors.hoverBG3 : QColor(Qt::transparent));
        // Moving the outline in by half a pixel keeps the 1 pixel pen inside the widget. At a
        // width of 100 the line runs from 0.5 to 99.5 and covers 0 to 100, where an outline on the
        // bare rectangle would lose its outer half.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTemplatePickerSummaryRadius,
                          kTemplatePickerSummaryRadius);
    }
};

} // namespace

// The listener is set up before the loads are requested, so state changes that they cause reach
// render. The first render shows whatever the holder already has; without a holder both loads do
// nothing.
TemplatePickerPanel::TemplatePickerPanel(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("templatePickerPanel"));
    layout_ = new QVBoxLayout(this);
    // Room for the box's shadow.
    layout_->setContentsMargins(kTemplatePickerElevation / 2, 0, kTemplatePickerElevation / 2,
                                kTemplatePickerElevation);
    layout_->setSpacing(0);
    if (params_.templates)
        subscription_ = params_.templates->listen([this](const AIArticleTemplateState&) { render(); });
    render();
    loadTemplatesForSelection();
    loadSystemTemplatesForSelection();
}

TemplatePickerPanel::~TemplatePickerPanel() = default;

// Turns a missing subdomain into an empty value, so that setParams can compare ids without testing
// the pointer each time. trackId does the same for the track.
Nullable<QString> TemplatePickerPanel::subDomainId() const
{
    return params_.subDomain ? Nullable<QString>(params_.subDomain->id) : Nullable<QString>();
}

Nullable<QString> TemplatePickerPanel::trackId() const
{
    return params_.track ? Nullable<QString>(params_.track->id) : Nullable<QString>();
}

// Takes new parameters and reloads only what they affect. A new domain reloads both lists; a new
// subdomain or track within the same domain reloads the system templates alone. Other changes,
// such as another selected template, need just the render.
void TemplatePickerPanel::setParams(Params params)
{
    // The old values have to be read before params_ is overwritten, because subDomainId and
    // trackId read from params_.
    const QString previousDomain = params_.domainId;
    const Nullable<QString> previousSubDomain = subDomainId();
    const Nullable<QString> previousTrack = trackId();
    const bool otherHolder = params.templates != params_.templates;
    params_ = std::move(params);
    if (otherHolder) {
        // Dropped separately, so that no subscription to the old holder is kept when the new
        // parameters bring none.
        subscription_ = {};
        if (params_.templates)
            subscription_ = params_.templates->listen([this](const AIArticleTemplateState&) { render(); });
    }
    // Rendered before the loads are requested, so the new selection and colours show even when
    // nothing has to be loaded.
    render();
    if (params_.domainId != previousDomain) {
        loadTemplatesForSelection();
        loadSystemTemplatesForSelection();
    } else if (subDomainId() != previousSubDomain || trackId() != previousTrack) {
        loadSystemTemplatesForSelection();
    }
}

// Asks for the user's templates with the refresh flag set. Besides the start and a change of
// domain, this is what runs after a save, through reloadTemplatesSoon.
void TemplatePickerPanel::loadTemplatesForSelection()
{
    if (!params_.templates)
        return;
    AIArticleTemplateEventLoadUserTemplates load;
    load.domainId = params_.domainId;
    load.subDomainID = subDomainId();
    load.trackID = trackId();
    load.refresh = true;
    params_.templates->add(std::move(load));
}

void TemplatePickerPanel::loadSystemTemplatesForSelection()
{
    if (!params_.templates)
        return;
    // With neither a subdomain nor a track there is nothing to select system templates by, so the
    // list is cleared instead of left showing those of the previous selection. This comes before
    // the test for an empty domain, so clearing works without a domain too.
    if (!params_.subDomain && !params_.track) {
        params_.templates->add(AIArticleTemplateEventClearSystemTemplates{});
        return;
    }
    if (params_.domainId.isEmpty())
        return;
    AIArticleTemplateEventLoadSystemTemplates load;
    load.domainId = params_.domainId;
    load.subDomainID = subDomainId();
    load.trackID = trackId();
    params_.templates->add(std::move(load));
}

// Only reports the choice. The selected mark moves when the host hands the template back in
// selectedTemplate.
void TemplatePickerPanel::chooseTemplate(const Ref<ArticleTemplate>& articleTemplate)
{
    // The host may build the panel again, or take it down, from inside.
    const auto onSelected = params_.onTemplateSelected;
    // Copied as well as the callback, because the argument may refer to a value held by the
    // clicked card's own callback, which can go away with the card.
    const Ref<ArticleTemplate> chosen = articleTemplate;
    if (onSelected)
        onSelected(chosen);
}

// Called by the editor's save callback once the save event has been added. Only the user's
// templates are asked for again, after kReloadDelayMs.
void TemplatePickerPanel::reloadTemplatesSoon()
{
    reload_ = Clock::instance().singleShot(kReloadDelayMs, [this] { loadTemplatesForSelection(); });
}

// Flips the shared flag through the reference and rebuilds. The arrow, the summary and the change
// button all come here, and each of them belongs to the content that render replaces, which is why
// render deletes it later and not at once.
void TemplatePickerPanel::toggleExpanded()
{
    bool& expanded = templatesExpanded();
    expanded = !expanded;
    render();
}

// Opens the editor on the given template, or on a new one when the reference is empty, as it is
// from the new template cards. Without a holder there is nowhere to save to, so nothing opens.
void TemplatePickerPanel::openTemplateEditorFromPicker(const Ref<ArticleTemplate>& articleTemplate)
{
    if (!params_.templates)
        return;
    // The editor closes itself from its own save callback, which it is given
    // before it exists.
    const auto editor = std::make_shared<QPointer<TemplateEditorDialog>>();
    const std::shared_ptr<AIArticleTemplateBloc> templates = params_.templates;
    const QPointer<TemplatePickerPanel> panel(this);
    TemplateEditorDialog::Params editorParams;
    editorParams.editedTemplate = articleTemplate;
    editorParams.domainId = params_.domainId;
    editorParams.subDomainId = subDomainId();
    editorParams.trackId = trackId();
    editorParams.templates = templates;
    editorParams.points = params_.points;
    // The callback owns a share of the holder but only watches the panel and the dialog. A save
    // therefore still goes through when the panel has been taken down in the meantime, and just
    // the reload is dropped.
    editorParams.onSave = [editor, templates, panel](const ArticleTemplate& built) {
        templates->add(AIArticleTemplateEventSaveTemplate{makeRef<ArticleTemplate>(built)});
        if (*editor)
            closeModalDialog(*editor);
        if (panel)
            panel->reloadTemplatesSoon();
    };
    auto* dialog = new TemplateEditorDialog(std::move(editorParams));
    *editor = dialog;
    const QWidget* host = window();
    // Measured once, from the window the panel is in at this moment; the editor does not follow a
    // later resize of that window.
    dialog->setFixedSize(qRound(host->width() * kEditorWindowShare), qRound(host->height() * kEditorWindowShare));
    runDetached(showModalDialog(dialog, this, nullptr, ModalDismissal::byOwnerOnly));
}

void TemplatePickerPanel::openDetails(const Ref<ArticleTemplate>& articleTemplate)
{
    showTemplateDetailsDialog(this, articleTemplate);
}

// Does nothing when the strip is not on screen, for instance while the panel is collapsed or
// loading.
void TemplatePickerPanel::scrollTemplateList(Strip strip, bool forward)
{
    // The parameter hides the method of the same name, so the call needs this-> here and in cards.
    if (TemplateStrip* shown = this->strip(strip))
        shown->scrollByItem(forward);
}

QWidget* TemplatePickerPanel::spinner() const
{
    return spinner_;
}

GeneralText* TemplatePickerPanel::errorText() const
{
    return errorText_;
}

QWidget* TemplatePickerPanel::box() const
{
    return box_;
}

QWidget* TemplatePickerPanel::loneNewTemplateCard() const
{
    return loneNewCard_;
}

QWidget* TemplatePickerPanel::summary() const
{
    return summary_;
}

TemplateStrip* TemplatePickerPanel::strip(Strip strip) const
{
    return strip == Strip::user ? userStrip_.data() : systemStrip_.data();
}

// Collects the cards that the strip has built so far, in strip order. Positions without a built
// widget, and items that are not template cards, fail the cast and are passed over, so the list
// can be shorter than the strip's count.
QList<TemplateCard*> TemplatePickerPanel::cards(Strip strip) const
{
    QList<TemplateCard*> built;
    const TemplateStrip* shown = this->strip(strip);
    if (!shown)
        return built;
    for (int i = 0; i < shown->count(); ++i)
        if (auto* card = qobject_cast<TemplateCard*>(shown->builtItem(i)))
            built.append(card);
    return built;
}

// Throws the old content away and builds it anew from the holder's state and params_. Loading wins
// over an error, and an error over the box, so one list that is still loading or has failed hides
// the other one too.
void TemplatePickerPanel::render()
{
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        // A card may be handling the click that led here.
        content_->deleteLater();
    }
    // The old widgets live on until the event loop deletes them, so the pointers are cleared by
    // hand. Otherwise the accessors would return parts that are no longer shown, and paintEvent
    // would draw a card for a box that is gone.
    spinner_ = nullptr;
    errorText_ = nullptr;
    box_ = nullptr;
    userStrip_ = nullptr;
    systemStrip_ = nullptr;
    loneNewCard_ = nullptr;
    summary_ = nullptr;

    // Without a holder the default state is shown.
    AIArticleTemplateState state;
    if (params_.templates)
        state = params_.templates->state();
    if (state.isLoadingSystem || state.isLoadingUser) {
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("templatePickerLoading"));
        auto* centre = new QHBoxLayout(holder);
        centre->setContentsMargins(0, kTemplatePickerStatusPadding, 0, kTemplatePickerStatusPadding);
        auto* spinner = new LoadingSpinner(kTemplatePickerSpinnerSize, themeOf(this).colorScheme().primary,
                                           kTemplatePickerSpinnerStroke);
        centre->addWidget(spinner, 0, Qt::AlignCenter);
        spinner_ = spinner;
        content_ = holder;
    } else if (state.hasErrorSystem || state.hasErrorUser) {
        // Both messages go on one line, the user's first, with a missing one counted as empty.
        // Messages of A and B read "A - B".
        auto* text = new GeneralText({.text = state.errorMessageUser.valueOr(QString()) + QStringLiteral(" - ")
                                          + state.errorMessageSystem.valueOr(QString()),
                                      .fontSize = typeStep::kBody,
                                      .color = themeOf(this).colorScheme().error,
                                      .textAlign = Qt::AlignHCenter});
        text->setObjectName(QStringLiteral("templatePickerError"));
        auto* holder = new QWidget;
        auto* centre = new QVBoxLayout(holder);
        centre->setContentsMargins(0, kTemplatePickerStatusPadding, 0, kTemplatePickerStatusPadding);
        centre->addWidget(text);
        errorText_ = text;
        content_ = holder;
    } else {
        box_ = buildBox(state);
        content_ = box_;
    }
    layout_->addWidget(content_);
    // The new content can have another height, so the surrounding layout has to ask again. The
    // repaint is needed because the panel itself draws the card behind the box.
    updateGeometry();
    update();
}

// Picks one of four fixed heights and then fills the box to match. A chosen template counts only
// while collapsed, where it adds the summary; while expanded the height depends on whether there
// are system templates. The tests for the heights and for the parts below must stay in step, or a
// part would be cut off or leave a gap.
QWidget* TemplatePickerPanel::buildBox(const AIArticleTemplateState& state)
{
    const bool expanded = templatesExpanded();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("templatePickerBox"));
    int height = kCollapsedHeight;
    if (expanded)
        height = state.systemTemplates.isEmpty() ? kExpandedWithoutSystemHeight : kExpandedHeight;
    else if (params_.selectedTemplate)
        height = kCollapsedWithChoiceHeight;
    box->setFixedHeight(height);

    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(kTemplatePickerPadding, kTemplatePickerPadding, kTemplatePickerPadding,
                               kTemplatePickerPadding);
    column->setSpacing(0);
    column->addWidget(buildHeader(expanded));
    if (!expanded) {
        if (params_.selectedTemplate) {
            column->addSpacing(kTemplatePickerBelowHeader);
            column->addWidget(buildSummary(*params_.selectedTemplate));
        }
    } else {
        column->addSpacing(kTemplatePickerBelowHeader);
        column->addWidget(buildUserPart(state));
        column->addSpacing(kTemplatePickerBetweenStrips);
        if (!state.systemTemplates.isEmpty())
            column->addWidget(buildSystemPart(state));
    }
    // Takes up what is left of the fixed height, so the parts keep to the top instead of being
    // spread out.
    column->addStretch(1);
    return box;
}

QWidget* TemplatePickerPanel::buildHeader(bool expanded)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("templatePickerHeader"));
    row->setFixedHeight(kTemplatePickerHeaderHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spaceStep::kSm);
    layout->addWidget(materialIcon(material::kArticle, kTemplatePickerHeaderIcon), 0, Qt::AlignVCenter);
    layout->addWidget(new GeneralText({.text = kTitle,
                                       .fontSize = typeStep::kSubtitle,
                                       .fontWeight = kTemplatePickerTitleWeight}),
                      0, Qt::AlignVCenter);
    layout->addStretch(1);
    auto* toggle = new TapArea([this] { toggleExpanded(); });
    toggle->setObjectName(QStringLiteral("templatesToggle"));
    toggle->setAccessibleName(expanded ? QStringLiteral("收起") : QStringLiteral("展开"));
    toggle->setFixedSize(kTemplatePickerToggleSize, kTemplatePickerToggleSize);
    auto* arrowLayout = new QHBoxLayout(toggle);
    arrowLayout->setContentsMargins(0, 0, 0, 0);
    auto* arrow = new SvgIcon(expanded ? kTemplatePickerCollapseIcon : kTemplatePickerExpandIcon,
                              QSize(kTemplatePickerToggleSize, kTemplatePickerToggleSize));
    // The icon covers the whole toggle, so it has to let the mouse through for the click to reach
    // the tap area below it.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrowLayout->addWidget(arrow);
    layout->addWidget(toggle, 0, Qt::AlignVCenter);
    return row;
}

// Builds the collapsed view of the choice. The icon and both texts let the mouse through, so a
// click on them counts as one on the summary. The change button keeps its own clicks and leads to
// the same toggle.
QWidget* TemplatePickerPanel::buildSummary(const ArticleTemplate& chosen)
{
    auto* summary = new TemplatePickerSummary([this] { toggleExpanded(); });
    summary->setObjectName(QStringLiteral("templateSummary"));
    auto* row = new QHBoxLayout(summary);
    row->setContentsMargins(kTemplatePickerSummaryPadding, kTemplatePickerSummaryPadding,
                            kTemplatePickerSummaryPadding, kTemplatePickerSummaryPadding);
    row->setSpacing(spaceStep::kMd);
    QWidget* icon = templateIconBox(chosen);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(spaceStep::k2xs);
    auto* name = new GeneralText({.text = chosen.name,
                                  .fontSize = typeStep::kBody,
                                  .fontWeight = kTemplatePickerTitleWeight,
                                  .maxLines = 1,
                                  .overflow = GeneralText::Overflow::ellipsis});
    name->setObjectName(QStringLiteral("summaryName"));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    titles->addWidget(name);
    auto* sections = new GeneralText(
        {.text = templateSectionCountText(chosen), .fontSize = typeStep::kCaption, .color = themeOf(this).colors.hint});
    sections->setObjectName(QStringLiteral("summarySections"));
    sections->setAttribute(Qt::WA_TransparentForMouseEvents);
    titles->addWidget(sections);
    row->addLayout(titles, 1);
    GeneralButton::Params change;
    change.size = ButtonSize::small;
    change.type = ButtonType::text;
    change.text = QStringLiteral("更改");
    change.onPressed = [this] { toggleExpanded(); };
    auto* changeButton = new GeneralButton(std::move(change));
    changeButton->setObjectName(QStringLiteral("changeTemplate"));
    row->addWidget(changeButton, 0, Qt::AlignVCenter);
    summary_ = summary;
    return summary;
}

QWidget* TemplatePickerPanel::buildUserPart(const AIArticleTemplateState& state)
{
    auto* part = new QWidget;
    part->setObjectName(QStringLiteral("userTemplates"));
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTemplatePickerBelowHeading);
    column->addWidget(templatePickerHeading(kUserHeading));
    // With no templates of the user's own there is no strip: the new template card stands alone in
    // the centre, and strip and cards find nothing for the user's side.
    if (state.userTemplates.isEmpty()) {
        auto* card = new NewTemplateCard([this] { openTemplateEditorFromPicker({}); });
        loneNewCard_ = card;
        column->addWidget(card, 0, Qt::AlignHCenter);
        return part;
    }
    const QList<Ref<ArticleTemplate>> templates = state.userTemplates;
    const qsizetype count = templates.size();
    // The strip has one item more than there are templates. With 3 templates the indexes 0 to 2
    // give their cards and index 3 gives the new template card, so the builder must test for that
    // index before it reads the list.
    auto* strip = new TemplateStrip({.count = int(count + 1),
                                     .buildItem = [this, templates, count](int index) -> QWidget* {
                                         if (index == count)
                                             return new NewTemplateCard([this] { openTemplateEditorFromPicker({}); });
                                         return buildCard(templates.at(index));
                                     },
                                     .initialOffset = userOffset_,
                                     .onScrolled = [this](int offset) { userOffset_ = offset; }});
    strip->setObjectName(QStringLiteral("userStrip"));
    userStrip_ = strip;
    column->addWidget(strip);
    return part;
}

// Each rebuild makes a new strip, which starts from the offset the previous one last reported. The
// system strip has an offset of its own, so the two scroll independently.
QWidget* TemplatePickerPanel::buildSystemPart(const AIArticleTemplateState& state)
{
    auto* part = new QWidget;
    part->setObjectName(QStringLiteral("systemTemplates"));
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTemplatePickerBelowHeading);
    column->addWidget(templatePickerHeading(kSystemHeading));
    const QList<Ref<ArticleTemplate>> templates = state.systemTemplates;
    auto* strip = new TemplateStrip({.count = int(templates.size()),
                                     .buildItem = [this, templates](int index) -> QWidget* {
                                         return buildCard(templates.at(index));
                                     },
                                     .initialOffset = systemOffset_,
                                     .onScrolled = [this](int offset) { systemOffset_ = offset; }});
    strip->setObjectName(QStringLiteral("systemStrip"));
    systemStrip_ = strip;
    column->addWidget(strip);
    return part;
}

TemplateCard* TemplatePickerPanel::buildCard(const Ref<ArticleTemplate>& articleTemplate)
{
    // Compared by id and not by reference, because a reload can bring the same template as a new
    // object. Without a choice, or with an empty reference, the card is simply not selected.
    const bool selected = params_.selectedTemplate && articleTemplate
        && params_.selectedTemplate->id == articleTemplate->id;
    return new TemplateCard({.articleTemplate = articleTemplate,
                             .selected = selected,
                             .onChoose = [this, articleTemplate] { chooseTemplate(articleTemplate); },
                             .onEdit = [this, articleTemplate] { openTemplateEditorFromPicker(articleTemplate); },
                             .onDetails = [this, articleTemplate] { openDetails(articleTemplate); }});
}

// Draws the raised card behind the box. This is done by the panel and not by the box because a
// widget cannot paint outside its own rectangle, and the shadow falls into the margins left around
// the box. The spinner and the error have no box and so get no card.
void TemplatePickerPanel::paintEvent(QPaintEvent*)
{
    if (!box_)
        return;
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    // An invalid colour means that the host has set none, and the theme's surface is used.
    const QColor fill = params_.backgroundColor.isValid() ? params_.backgroundColor : theme.colorScheme().surface;
    paintRaisedCard(p, QRectF(box_->geometry()), kTemplatePickerRadius, kTemplatePickerElevation, theme, {}, fill);
}

// Rebuilds everything on a palette change. The test of content_ skips a change that arrives before
// the first render, when there is nothing to recolour.
void TemplatePickerPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Texts and cards take their colours while they are built.
    if (event->type() == QEvent::PaletteChange && content_)
        render();
}

} // namespace mofan
