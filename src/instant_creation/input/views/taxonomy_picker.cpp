/*
 * Lets the user pick a domain, then a sub-domain, then a track, each level offered only once the
 * one above is chosen. A tap updates the picker's own selection, clears the levels below, tells
 * the host through the callbacks and rebuilds the content. The selection lives in the picker and
 * is taken from the host's initial values only at the start and when the virtual human changes.
 * Whether the full form or the one-line summary shows is a process-wide flag, read afresh on every
 * build.
 */
#include "instant_creation/input/views/taxonomy_picker.h"

#include "creation_options/state/creation_panel_expansion.h"
#include "instant_creation/input/views/creation_choice_chip.h"

#include "kit/hover/tap_area.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/text/general_text.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

const QString kTaxonomyIcon = QStringLiteral("assets/icons/24x/sidebar-grid.svg");
const QString kTaxonomyArrowIcon = QStringLiteral("assets/icons/24x/chevron_right.svg");
const QString kTaxonomyExampleIcon = QStringLiteral("assets/icons/24x/ai_icon.svg");
constexpr int kTaxonomySectionGap = spaceStep::kLg;
constexpr int kTaxonomyHeadingGap = spaceStep::kSm;
constexpr int kTaxonomySmallIconSize = 16;
constexpr int kTaxonomyHeadingWeight = 600;
constexpr QMargins kTaxonomyBadgePadding(spaceStep::kSm, spaceStep::k2xs, spaceStep::kSm, spaceStep::k2xs);
constexpr double kTaxonomyBadgeRadius = 8;
constexpr int kTaxonomyExamplePadding = spaceStep::kMd;
constexpr double kTaxonomyExampleRadius = 8;
constexpr double kTaxonomyExampleTint = 0.06;

// False when nothing is selected. Records are matched by id alone, so a selected copy still counts
// as the same one when the list holds a newer record with other contents.
bool sameId(const auto& selected, const auto& record)
{
    return selected && selected->id == record.id;
}

// The badge names the choice one level up, so the row tells whose sub-domains or tracks are listed
// below it.
QWidget* taxonomyHeading(const QString& heading, const QString& badge)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kTaxonomyHeadingGap);
    layout->addWidget(new GeneralText(
                          {.text = heading, .fontSize = typeStep::kBodySmall, .fontWeight = kTaxonomyHeadingWeight}),
                      0, Qt::AlignVCenter);
    auto* chip = new TintedChip({.padding = kTaxonomyBadgePadding, .radius = kTaxonomyBadgeRadius}, badge);
    // Works on a copy of the chip's font, so only the size changes and the rest of the font stays
    // as the chip set it.
    QFont small = chip->font();
    small.setPixelSize(typeStep::kCaption);
    chip->setFont(small);
    layout->addWidget(chip, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

// The track's example on a faint primary tint, so it reads as a sample.
class TaxonomyExampleBox : public QWidget {
public:
    explicit TaxonomyExampleBox(const QString& example)
    {
        setObjectName(QStringLiteral("taxonomyExample"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(kTaxonomyExamplePadding, kTaxonomyExamplePadding, kTaxonomyExamplePadding,
                                   kTaxonomyExamplePadding);
        layout->setSpacing(kTaxonomyHeadingGap);
        auto* head = new QHBoxLayout;
        head->setSpacing(spaceStep::kXsSm);
        head->addWidget(new SvgIcon(kTaxonomyExampleIcon, QSize(kTaxonomySmallIconSize, kTaxonomySmallIconSize)));
        head->addWidget(new GeneralText({.text = TaxonomyPicker::kExampleHeading,
                                         .fontSize = typeStep::kBodySmall,
                                         .fontWeight = kTaxonomyHeadingWeight}));
        head->addStretch(1);
        layout->addLayout(head);
        layout->addWidget(new GeneralText({.text = example, .fontSize = typeStep::kBodySmall}));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = themeOf(this).colors.primary;
        tint.setAlphaF(kTaxonomyExampleTint);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), kTaxonomyExampleRadius, kTaxonomyExampleRadius);
    }
};

} // namespace

TaxonomyPicker::TaxonomyPicker(Params params, QWidget* parent)
    : CreationPanelFrame(parent), params_(std::move(params))
{
    setBackground(params_.background);
    // The initial values are taken from the top down: a sub-domain counts only with a domain, and
    // a track only with a sub-domain. A track given alone is dropped, as the form would have no
    // place for it.
    selectedDomain_ = params_.initialDomain;
    if (selectedDomain_) {
        selectedSubDomain_ = params_.initialSubDomain;
        if (selectedSubDomain_)
            selectedTrack_ = params_.initialTrack;
    }
    rebuild();
}

Nullable<QString> TaxonomyPicker::virtualHumanId() const
{
    return params_.virtualHuman ? Nullable<QString>(params_.virtualHuman->id) : Nullable<QString>();
}

// Called on each build of the host. While the virtual human stays the same, the user's selection
// is kept and the new initial values are ignored.
void TaxonomyPicker::setParams(Params params)
{
    // Has to be read before params_ is replaced, or the comparison below would hold the new id
    // against itself.
    const Nullable<QString> previousId = virtualHumanId();
    params_ = std::move(params);
    setBackground(params_.background);
    // Another virtual human brings its own domains, so the old selection is given up and the form
    // opens again: going from id "a" to "b" resets, from "a" to "a" doesn't.
    if (virtualHumanId() != previousId) {
        selectedDomain_ = params_.initialDomain;
        selectedSubDomain_ = params_.initialSubDomain;
        selectedTrack_ = params_.initialTrack;
        CreationPanelExpansion::instance().taxonomyExpanded = true;
    }
    rebuild();
}

// Tapping the selected domain clears it. Either way the lower levels no longer fit and are
// emptied, and the host hears of all three levels from the top down: tapping the chosen domain
// again sends an empty value three times.
void TaxonomyPicker::tapDomain(const CreationDomain& domain)
{
    const bool clearing = sameId(selectedDomain_, domain);
    selectedDomain_ = clearing ? Nullable<CreationDomain>() : Nullable<CreationDomain>(domain);
    selectedSubDomain_ = {};
    selectedTrack_ = {};
    // The callbacks run from a copy, because the host may answer one by calling setParams(), which
    // would replace the function while it is still running and the ones yet to be called.
    const Params params = params_;
    // A callback may also delete the picker. The guard turns null then, and the rebuild at the end
    // is skipped.
    QPointer<TaxonomyPicker> alive(this);
    if (params.onDomainChanged)
        params.onDomainChanged(clearing ? Nullable<CreationDomain>() : Nullable<CreationDomain>(domain));
    if (params.onSubDomainChanged)
        params.onSubDomainChanged({});
    if (params.onTrackChanged)
        params.onTrackChanged({});
    if (alive)
        rebuild();
}

// Works as tapDomain() does one level down: the domain stays and isn't reported, while the track
// is cleared and reported as empty.
void TaxonomyPicker::tapSubDomain(const CreationSubDomain& subDomain)
{
    const bool clearing = sameId(selectedSubDomain_, subDomain);
    selectedSubDomain_ = clearing ? Nullable<CreationSubDomain>() : Nullable<CreationSubDomain>(subDomain);
    selectedTrack_ = {};
    const Params params = params_;
    QPointer<TaxonomyPicker> alive(this);
    if (params.onSubDomainChanged)
        params.onSubDomainChanged(selectedSubDomain_);
    if (params.onTrackChanged)
        params.onTrackChanged({});
    if (alive)
        rebuild();
}

// The lowest level has nothing beneath it to clear, so only the track itself is reported.
void TaxonomyPicker::tapTrack(const CreationTrack& track)
{
    const bool clearing = sameId(selectedTrack_, track);
    selectedTrack_ = clearing ? Nullable<CreationTrack>() : Nullable<CreationTrack>(track);
    const Params params = params_;
    QPointer<TaxonomyPicker> alive(this);
    if (params.onTrackChanged)
        params.onTrackChanged(selectedTrack_);
    if (alive)
        rebuild();
}

void TaxonomyPicker::toggleExpanded()
{
    // A reference, so the flip writes to the shared flag itself. It has to come before rebuild(),
    // since buildContent() reads the flag. Another picker on screen would follow only at its next
    // rebuild.
    bool& expanded = CreationPanelExpansion::instance().taxonomyExpanded;
    expanded = !expanded;
    rebuild();
}

QWidget* TaxonomyPicker::buildContent()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kTaxonomySectionGap);
    // Without a virtual human there is nothing to choose from, so the hint stands alone, without
    // header or arrow.
    if (!params_.virtualHuman) {
        layout->addWidget(new GeneralText({.text = kNoVirtualHuman, .fontSize = typeStep::kBody}));
        return content;
    }
    const bool expanded = CreationPanelExpansion::instance().taxonomyExpanded;
    layout->addWidget(header(kTaxonomyIcon, kTitle, expanded, [this] { toggleExpanded(); },
                             QStringLiteral("taxonomyToggle")));
    // The full form needs something to show: domains to offer or a domain already selected. With
    // neither, the header stands alone, expanded or not.
    if (expanded && (!params_.virtualHuman->domains.isEmpty() || selectedDomain_))
        layout->addWidget(buildExpanded());
    else if (selectedDomain_)
        layout->addWidget(buildSummary());
    return content;
}

// Needs a selected domain. The whole row is one tap area that expands the form, and it shows the
// chosen path as chips with arrows between them.
QWidget* TaxonomyPicker::buildSummary()
{
    auto* summary = new TapArea([this] { toggleExpanded(); });
    summary->setObjectName(QStringLiteral("taxonomySummary"));
    auto* layout = new WrapLayout(CreationChoiceChip::kSpacing, CreationChoiceChip::kSpacing, summary);
    layout->setContentsMargins(0, 0, 0, 0);
    // Set by addChip and read by addArrow through their captures, so an arrow can only follow a
    // chip; before the first one the height would be 0.
    int chipHeight = 0;
    const auto addChip = [layout, &chipHeight](const QString& name, bool withIcon) {
        QList<QWidget*> pieces;
        if (withIcon)
            pieces.append(new SvgIcon(kTaxonomyIcon, QSize(kTaxonomySmallIconSize, kTaxonomySmallIconSize)));
        auto* text = new GeneralText({.text = name, .fontSize = typeStep::kBodySmall});
        pieces.append(text);
        auto* chip = new TintedChip({.padding = kTaxonomyBadgePadding, .radius = kTaxonomyBadgeRadius}, pieces);
        // Lets taps through to the summary, which would otherwise miss those that land on a chip.
        chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        chipHeight = chip->sizeHint().height();
        layout->addWidget(chip);
    };
    // The wrapping row tops its items; the arrow is centred on a chip's height.
    const auto addArrow = [layout, &chipHeight] {
        auto* box = new QWidget;
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The box is as high as the chip before it, so the icon sits in its middle: beside a chip
        // of 24 px, the 16 px icon has 4 px above and below.
        box->setFixedSize(kTaxonomySmallIconSize, chipHeight);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->addWidget(new SvgIcon(kTaxonomyArrowIcon, QSize(kTaxonomySmallIconSize, kTaxonomySmallIconSize)),
                             0, Qt::AlignCenter);
        layout->addWidget(box);
    };
    addChip(selectedDomain_->name, true);
    if (selectedSubDomain_) {
        addArrow();
        addChip(selectedSubDomain_->name, false);
        if (selectedTrack_) {
            addArrow();
            addChip(selectedTrack_->name, false);
        }
    }
    return summary;
}

// Adds the levels one under the other. The tests for the lower levels aren't nested, so they count
// on the taps having cleared whatever lies below a changed level.
QWidget* TaxonomyPicker::buildExpanded()
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kTaxonomySectionGap);

    QList<CreationChoiceChip*> domainChips;
    for (const CreationDomain& domain : params_.virtualHuman->domains) {
        // The lambda holds its own copy of the record. A replaced chip lives on until its deferred
        // delete, and by then setParams() may have replaced the list the record came from.
        auto* chip = new CreationChoiceChip(domain.name, sameId(selectedDomain_, domain),
                                            [this, domain] { tapDomain(domain); });
        // The id in the object name tells chips apart even when two records share a display name.
        chip->setObjectName(QStringLiteral("taxonomyDomain:") + domain.id);
        domainChips.append(chip);
    }
    if (!domainChips.isEmpty())
        layout->addWidget(creationChipRow(domainChips));

    if (selectedDomain_) {
        layout->addWidget(taxonomyHeading(kSubDomainHeading, selectedDomain_->name));
        QList<CreationChoiceChip*> chips;
        // Read from the selected copy, not from the virtual human's list, so the sub-domains stay
        // as they were at the time of the choice even when the host sends a newer list.
        for (const CreationSubDomain& subDomain : selectedDomain_->subDomains) {
            auto* chip = new CreationChoiceChip(subDomain.name, sameId(selectedSubDomain_, subDomain),
                                                [this, subDomain] { tapSubDomain(subDomain); });
            chip->setObjectName(QStringLiteral("taxonomySubDomain:") + subDomain.id);
            chips.append(chip);
        }
        layout->addWidget(creationChipRow(chips));
    }
    if (selectedSubDomain_) {
        layout->addWidget(taxonomyHeading(kTrackHeading, selectedSubDomain_->name));
        QList<CreationChoiceChip*> chips;
        // The tracks likewise come from the selected sub-domain's copy, and choosing one adds its
        // example below.
        for (const CreationTrack& track : selectedSubDomain_->tracks) {
            auto* chip = new CreationChoiceChip(track.name, sameId(selectedTrack_, track),
                                                [this, track] { tapTrack(track); });
            chip->setObjectName(QStringLiteral("taxonomyTrack:") + track.id);
            chips.append(chip);
        }
        layout->addWidget(creationChipRow(chips));
    }
    if (selectedTrack_)
        layout->addWidget(new TaxonomyExampleBox(selectedTrack_->example));
    return body;
}

} // namespace mofan
