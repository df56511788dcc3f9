/*
 * Shows a read-only summary of the current creation choices as a fixed header over a scrolling
 * column of framed sections. setParams() compares the new values with the shown ones and, when
 * they differ, rebuild() throws all sections away and makes new ones from params_ through the body
 * methods. The sections' layout itself is the record of what is shown: sections(), section() and
 * textsOf() read it back rather than keep a list. When stacked, the panel gives up its fixed width
 * and pins its height to header plus sections, which is measured again on each resize and each
 * layout request of the content.
 */
#include "instant_creation/input/views/creation_preview_panel.h"

#include "instant_creation/input/views/creation_choice_chip.h"
#include "instant_creation/input/views/creation_options_panel.h"
#include "instant_creation/input/views/creation_panel_frame.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/horizontal_divider.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "platform/lottie/lottie_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kPreviewPadding = spaceStep::kLg;
constexpr int kPreviewSectionGap = spaceStep::kMd;
constexpr int kPreviewSectionPadding = spaceStep::kMd;
constexpr int kPreviewSectionTitleGap = spaceStep::kSm;
constexpr int kPreviewLineGap = spaceStep::kXsSm;
constexpr double kPreviewSectionRadius = 12;
constexpr int kPreviewHeaderIconSize = 20;
constexpr int kPreviewSectionIconSize = 16;
constexpr int kPreviewAvatarSize = 48;
constexpr int kPreviewTileSize = 32; // the template's icon
constexpr int kPreviewNumberSize = 20; // a section's number
constexpr double kPreviewTileRadius = 8;
constexpr double kPreviewTileTint = 0.12;
constexpr int kPreviewBoldWeight = 600;
constexpr int kPreviewTemplateDescriptionLines = 2;

// A small rounded tile of the primary colour at low alpha with a text in its
// middle (the template's icon, a section's number).
class PreviewTile : public QWidget {
public:
    PreviewTile(const QString& text, int size, double fontSize)
    {
        setFixedSize(size, size);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The colour is handed over as a function of the theme, not as a fixed colour, and
        // paintEvent() likewise looks the theme up on each paint.
        auto* label = new GeneralText({.text = text,
                                       .fontSize = fontSize,
                                       .fontWeight = kPreviewBoldWeight,
                                       .textAlign = Qt::AlignCenter,
                                       .colorOf = [](const AppTheme& theme) { return theme.colors.primary; }});
        layout->addWidget(label, 1, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(themeOf(this).colors.primary, kPreviewTileTint));
        painter.drawRoundedRect(QRectF(rect()), kPreviewTileRadius, kPreviewTileRadius);
    }
};

// A line limit also picks the overflow: with maxLines set a long text ends in an ellipsis, without
// it the text is set to clip. A secondary text gets its colour function from the theme helper;
// otherwise the default of the params stays.
GeneralText* previewText(const QString& text, double size = typeStep::kBodySmall, int weight = 400,
                         std::optional<int> maxLines = std::nullopt, bool secondary = false)
{
    GeneralText::Params params;
    params.text = text;
    params.fontSize = size;
    params.fontWeight = weight;
    params.maxLines = maxLines;
    params.overflow = maxLines ? GeneralText::Overflow::ellipsis : GeneralText::Overflow::clip;
    if (secondary)
        params.colorOf = secondaryTextColor;
    return new GeneralText(std::move(params));
}

QVBoxLayout* previewColumn(QWidget* host, int gap = kPreviewLineGap)
{
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    return column;
}

// The chip has an empty tap callback and the plain arrow cursor, since it only displays a choice
// here and mustn't look clickable.
CreationChoiceChip* previewChip(const QString& text, bool highlighted)
{
    auto* chip = new CreationChoiceChip(text, highlighted, {});
    chip->setCursor(Qt::ArrowCursor);
    return chip;
}

// The title of the first field with the key; none when no field has it.
std::optional<QString> fieldTitleOf(const QList<CreationConfigField>& fields, const QString& key)
{
    for (const CreationConfigField& field : fields) {
        if (field.key == key)
            return field.title;
    }
    return std::nullopt;
}

// Each member of Params has to be compared here. One that is left out would make setParams() take
// a change in it for equal values and keep showing the old sections.
bool samePreviewParams(const CreationPreviewPanel::Params& a, const CreationPreviewPanel::Params& b)
{
    return a.fields == b.fields && a.virtualHuman == b.virtualHuman && a.domain == b.domain
           && a.subDomain == b.subDomain && a.track == b.track && a.articleTemplate == b.articleTemplate
           && a.selectedOptions == b.selectedOptions && a.memoryEnabled == b.memoryEnabled
           && a.webSearchEnabled == b.webSearchEnabled && a.imageGenerationEnabled == b.imageGenerationEnabled;
}

} // namespace

// The heading row and the body get this section as their parent through the column layout, so
// deleting the section also deletes the body it was given.
CreationPreviewSection::CreationPreviewSection(int iconCodePoint, const QString& title, QWidget* body, QWidget* parent)
    : QWidget(parent), title_(title)
{
    setObjectName(QStringLiteral("creationPreviewSection"));
    auto* column = previewColumn(this, kPreviewSectionTitleGap);
    column->setContentsMargins(kPreviewSectionPadding, kPreviewSectionPadding, kPreviewSectionPadding,
                               kPreviewSectionPadding);
    auto* header = new QHBoxLayout;
    header->setSpacing(spaceStep::kXsSm);
    header->addWidget(materialIcon(iconCodePoint, kPreviewSectionIconSize, themeOf(this).colors.primary), 0,
                      Qt::AlignVCenter);
    // Same size for all sections; the object name lets a heading be told apart from the texts of
    // the body.
    auto* heading = previewText(title, typeStep::kBody, kPreviewBoldWeight);
    heading->setObjectName(QStringLiteral("creationPreviewSectionTitle"));
    header->addWidget(heading, 1, Qt::AlignVCenter);
    column->addLayout(header);
    column->addWidget(body);
}

void CreationPreviewSection::paintEvent(QPaintEvent*)
{
    paintCreationPanelBox(this, kPreviewSectionRadius);
}

CreationPreviewPanel::CreationPreviewPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("creationPreviewPanel"));
    // Sets the minimum and the maximum width together, which is why setStacked() has to release
    // both.
    setFixedWidth(kWidth);
    auto* outer = previewColumn(this, 0);
    header_ = new QWidget;
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(kPreviewPadding, kPreviewPadding, kPreviewPadding, spaceStep::kSm);
    headerRow->setSpacing(spaceStep::kSm);
    headerRow->addWidget(materialIcon(material::kVisibility, kPreviewHeaderIconSize), 0, Qt::AlignVCenter);
    headerRow->addWidget(previewText(kTitle, typeStep::kSubtitle, kPreviewBoldWeight), 1, Qt::AlignVCenter);
    outer->addWidget(header_);

    content_ = new QWidget;
    sections_ = previewColumn(content_, kPreviewSectionGap);
    sections_->setContentsMargins(kPreviewPadding, spaceStep::kXs, kPreviewPadding, kPreviewPadding);
    // This stretch stays the last item for the panel's whole life. It takes up spare height so
    // that the sections gather at the top, and rebuild() relies on it being there when it clears
    // and refills the column.
    sections_->addStretch(1);
    outer->addWidget(plainScrollArea(content_), 1);
    // Sections show after the events that follow their making: the stacked
    // height is measured again once they take part in the layout.
    content_->installEventFilter(this);
    rebuild();
}

// Each mode has to undo the size limits of the other. Beside the input the width is fixed and the
// height free; stacked it is the other way round.
void CreationPreviewPanel::setStacked(bool stacked)
{
    if (stacked == stacked_)
        return;
    stacked_ = stacked;
    if (stacked_) {
        // Both width limits come from setFixedWidth(), so both are lifted before the height is
        // fitted; the resize that follows fits it again for the new width.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        fitStackedHeight();
    } else {
        // fitStackedHeight() pinned the minimum and maximum height. Without this reset the panel
        // would keep its last stacked height beside the input.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setFixedWidth(kWidth);
    }
}

// Does nothing unless stacked, so the event handlers can call it freely without pinning the height
// in the other mode.
void CreationPreviewPanel::fitStackedHeight()
{
    if (!stacked_)
        return;
    const int width = this->width();
    // Wrapping texts and chips need more height in a narrower panel, so a layout that depends on
    // width is asked for its height at the current one; any other gives its plain size hint.
    const auto heightOf = [width](QLayout* layout) {
        return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    };
    // The two heights include the layouts' margins, so their sum leaves the scroll area room for
    // all sections: a header of 50 px over sections of 300 px gives a panel of 350 px.
    setFixedHeight(heightOf(header_->layout()) + heightOf(sections_));
}

// Only watches: the event is passed on to the base class and the content still handles its own
// layout request.
bool CreationPreviewPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::LayoutRequest)
        fitStackedHeight();
    return QWidget::eventFilter(watched, event);
}

// Fixing the height in here may cause one more resize. That one has the same width and so yields
// the same height, which changes nothing further, and the chain ends.
void CreationPreviewPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Sections wrap by the width.
    fitStackedHeight();
}

// The early return keeps the existing section widgets, so a host may call this on every build of
// its own without the avatar being made anew each time. Params are stored before rebuild(), which
// reads only params_.
void CreationPreviewPanel::setParams(Params params)
{
    if (built_ && samePreviewParams(params, params_))
        return;
    params_ = std::move(params);
    rebuild();
}

// The closing stretch has no widget, and the cast of a null pointer gives null, so it drops out.
// Sections replaced by rebuild() have left the layout already and aren't listed, even while they
// wait for their deletion.
QList<CreationPreviewSection*> CreationPreviewPanel::sections() const
{
    QList<CreationPreviewSection*> shown;
    for (int i = 0; i < sections_->count(); ++i) {
        if (auto* section = qobject_cast<CreationPreviewSection*>(sections_->itemAt(i)->widget()))
            shown.append(section);
    }
    return shown;
}

CreationPreviewSection* CreationPreviewPanel::section(const QString& title) const
{
    for (CreationPreviewSection* shown : sections()) {
        if (shown->title() == title)
            return shown;
    }
    return nullptr;
}

// Collects from all depths below the section, so its heading comes first and the numbers in the
// tiles are included: a template section numbered 2 adds "2", then its title, description and
// points. A null section, as section() returns for an unknown title, gives an empty list.
QStringList CreationPreviewPanel::textsOf(const QWidget* section)
{
    QStringList texts;
    if (!section)
        return texts;
    // findChildren walks in creation order, which is reading order here.
    for (const QObject* child : section->findChildren<QObject*>()) {
        if (const auto* text = qobject_cast<const GeneralText*>(child))
            texts << text->text();
        else if (const auto* chip = qobject_cast<const CreationChoiceChip*>(child))
            texts << chip->text();
    }
    return texts;
}

// Empties the column down to its stretch, then adds a section for each part that has data. The
// body methods dereference their part of params_ without a test of their own, so the conditions
// here are their precondition.
void CreationPreviewPanel::rebuild()
{
    built_ = true;
    // Stops at one item, the stretch. Taking from index 0 each time removes the sections from the
    // top, and the stretch is never reached.
    while (sections_->count() > 1) {
        QLayoutItem* item = sections_->takeAt(0);
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands over the layout item, but deleting it doesn't delete its widget; that is
        // why the widget gets its own deferred delete above.
        delete item;
    }
    QList<CreationPreviewSection*> shown;
    if (params_.virtualHuman)
        shown << new CreationPreviewSection(material::kPerson, kVirtualHumanSection, virtualHumanBody());
    if (params_.domain)
        shown << new CreationPreviewSection(material::kLocalOffer, kDomainSection, domainBody());
    if (!params_.fields.isEmpty())
        shown << new CreationPreviewSection(material::kSettings, kOptionsSection, optionsBody());
    if (params_.articleTemplate)
        shown << new CreationPreviewSection(material::kDescription, kTemplateSection, templateBody());
    // Inserting by index keeps the stretch last: with three sections they take 0, 1 and 2 and the
    // stretch moves to 3.
    for (int i = 0; i < shown.size(); ++i)
        sections_->insertWidget(i, shown[i]);
}

// Needs params_.virtualHuman to be set. The name is held to one line, and the title line is left
// out when empty so that it leaves no gap.
QWidget* CreationPreviewPanel::virtualHumanBody() const
{
    const VirtualHuman& human = *params_.virtualHuman;
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spaceStep::kMd);
    auto* avatar = new LottieView;
    avatar->setObjectName(QStringLiteral("creationPreviewAvatar"));
    avatar->setFixedSize(kPreviewAvatarSize, kPreviewAvatarSize);
    avatar->setAsset(human.animation);
    avatar->setPlaying(true);
    row->addWidget(avatar, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(previewText(human.name, typeStep::kBody, kPreviewBoldWeight, 1));
    if (!human.title.isEmpty())
        lines->addWidget(previewText(human.title, typeStep::kCaption, 400, 1, true));
    row->addLayout(lines, 1);
    return body;
}

// Needs params_.domain to be set. The sub-domain and the track are each tested alone, so one that
// is missing simply has no chip.
QWidget* CreationPreviewPanel::domainBody() const
{
    QList<CreationChoiceChip*> chips{previewChip(params_.domain->name, true)};
    if (params_.subDomain)
        chips << previewChip(params_.subDomain->name, false);
    if (params_.track)
        chips << previewChip(params_.track->name, false);
    return creationChipRow(chips);
}

// Walks the chosen options, not the fields, so a field without a value has no row. The section
// still shows when no row comes out, because rebuild() asks only whether there are fields.
QWidget* CreationPreviewPanel::optionsBody() const
{
    auto* body = new QWidget;
    auto* column = previewColumn(body);
    bool anyValue = false;
    for (const auto& [key, value] : params_.selectedOptions.items()) {
        // An option is skipped when no field carries its key or when its value is null. With a
        // single field "tone", options {"tone": "calm", "old": 3} give one row, and {"tone": null}
        // gives none.
        const std::optional<QString> title = fieldTitleOf(params_.fields, QString::fromStdString(key));
        if (!title || value.is_null())
            continue;
        anyValue = true;
        auto* row = new QHBoxLayout;
        row->setSpacing(spaceStep::kSm);
        row->addWidget(previewText(*title, typeStep::kBodySmall, 400, 1, true));
        row->addStretch(1);
        // Uses the options panel's own formatting, so a value reads the same here as there.
        auto* shown = previewText(CreationOptionsPanel::valueText(value), typeStep::kBodySmall, kPreviewBoldWeight, 1);
        shown->setObjectName(QStringLiteral("creationPreviewOptionValue"));
        row->addWidget(shown, 0, Qt::AlignRight);
        column->addLayout(row);
    }
    if (params_.memoryEnabled || params_.webSearchEnabled) {
        // The divider separates the switches from the option rows, so it is left out when no row
        // stands above it.
        if (anyValue)
            column->addWidget(new HorizontalDivider);
        // The table fixes the order of the lines: memory, web search, image generation. Those that
        // are off are passed over in the loop.
        const std::pair<bool, QString> switches[] = {{params_.memoryEnabled, kMemoryOn},
                                                     {params_.webSearchEnabled, kWebSearchOn},
                                                     {params_.imageGenerationEnabled, kImageGenerationOn}};
        for (const auto& [on, label] : switches) {
            if (!on)
                continue;
            auto* row = new QHBoxLayout;
            row->setSpacing(spaceStep::kXsSm);
            row->addWidget(materialIcon(material::kCheckCircle, kPreviewSectionIconSize, themeOf(this).colors.green),
                           0, Qt::AlignVCenter);
            row->addWidget(previewText(label), 1, Qt::AlignVCenter);
            column->addLayout(row);
        }
    }
    return body;
}

// Needs params_.articleTemplate to be set. The head shows the template itself, with its
// description cut to two lines; below it come the sections with their descriptions in full.
QWidget* CreationPreviewPanel::templateBody() const
{
    const ArticleTemplate& chosen = *params_.articleTemplate;
    auto* body = new QWidget;
    auto* column = previewColumn(body, spaceStep::kSm);
    auto* head = new QHBoxLayout;
    head->setSpacing(spaceStep::kSm);
    const QString icon = chosen.icon.isEmpty() ? kDefaultTemplateIcon : chosen.icon;
    // Aligned to the top, so the tile stays level with the name when the description takes a
    // second line.
    head->addWidget(new PreviewTile(icon, kPreviewTileSize, typeStep::kSubtitle), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(previewText(chosen.name, typeStep::kBody, kPreviewBoldWeight, 1));
    if (!chosen.description.isEmpty())
        lines->addWidget(
            previewText(chosen.description, typeStep::kCaption, 400, kPreviewTemplateDescriptionLines, true));
    head->addLayout(lines, 1);
    column->addLayout(head);

    column->addWidget(previewText(kStructureHeading, typeStep::kBodySmall, kPreviewBoldWeight));
    // The number shown is the position in the list counted from 1, so the section at index 0 gets
    // a tile with "1". A template without sections shows the heading alone.
    for (int i = 0; i < chosen.sections.size(); ++i) {
        const TemplateSection& section = chosen.sections[i];
        auto* row = new QHBoxLayout;
        row->setSpacing(spaceStep::kSm);
        row->addWidget(new PreviewTile(QString::number(i + 1), kPreviewNumberSize, typeStep::kCaptionSmall), 0,
                       Qt::AlignTop);
        // Title, description and key points share one column beside the number, so wrapped lines
        // stay indented past the tile.
        auto* sectionLines = new QVBoxLayout;
        sectionLines->setSpacing(2);
        sectionLines->addWidget(previewText(section.title, typeStep::kBodySmall, kPreviewBoldWeight));
        if (!section.description.isEmpty())
            sectionLines->addWidget(previewText(section.description, typeStep::kCaption, 400, std::nullopt, true));
        for (const TemplateKeyPoint& point : section.points)
            sectionLines->addWidget(previewText(QStringLiteral("• ") + point.title, typeStep::kCaption));
        row->addLayout(sectionLines, 1);
        column->addLayout(row);
    }
    return body;
}

} // namespace mofan
