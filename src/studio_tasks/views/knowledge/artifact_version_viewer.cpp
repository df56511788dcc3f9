/*
 * Shows one artifact in a dialog frame and, when it is a draft with siblings, lets the reader move
 * between the versions by chip or by page. start() derives the version list and index from the
 * opened artifact, then builds header, history bar, collaboration block and version area from that
 * state. A chip tap and a page change both end in rebuild(), which renews what names the shown
 * version and leaves the pager alone. current_ and currentIndex_ are therefore set together before
 * anything is rebuilt. Free functions turn drafts into comparison files and open the viewer as a
 * modal dialog.
 */
#include "studio_tasks/views/knowledge/artifact_version_viewer.h"

#include "studio_tasks/models/artifact_data.h"
#include "studio_tasks/models/task_enums.h"
#include "studio_tasks/views/knowledge/artifact_detail_view.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"
#include "studio_tasks/views/knowledge/version_pager.h"

#include "file_compare/models/diff_file_info.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/text/markdown_view.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "records/json_read.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <exception>

namespace mofan {

namespace {

// Handed to showModalDialog as the last argument when the viewer opens.
constexpr int kViewerWindowMargin = 20;
constexpr int kViewerActionHeight = 32;
constexpr int kVersionChipPadding = spaceStep::kMd;
constexpr int kVersionChipGap = spaceStep::kSm;
constexpr int kVersionChipRoom = spaceStep::kLg;  // above and below the name together
constexpr int kVersionStripRoom = spaceStep::kSm; // under the chips, for the scroll bar
// Set as the pager's minimum height; in a lower window the surrounding scroll area takes over
// instead of squeezing the pages.
constexpr int kVersionPagerLeast = 220;
constexpr QSize kViewerFallbackWindow(1000, 800); // without a window to measure

// The drafts' record; none when the data does not fit it.
Nullable<ArticleDraftData> draftDataOf(const KnowledgeArtifact& artifact)
{
    // fromJson reports an unfit record by throwing, so the exception is turned into an empty value
    // and the callers need only one test.
    try {
        return ArticleDraftData::fromJson(artifact.data);
    } catch (const std::exception&) {
        return {};
    }
}

// When the record as a whole does not fit, the "draft" member is still read directly from the
// JSON, so one malformed field elsewhere does not cost the reader the text.
QString draftTextOf(const KnowledgeArtifact& artifact)
{
    const Nullable<ArticleDraftData> data = draftDataOf(artifact);
    return data ? data->draft : readText(artifact.data, "draft");
}

QString viewerAuthor(const KnowledgeArtifact& artifact)
{
    const Json* member = findMember(artifact.data, "member_name");
    // A missing member and an explicit JSON null both count as unknown; any other value, a number
    // for instance, goes through its text form.
    if (!member || member->is_null())
        return QStringLiteral("未知作者");
    return jsonTextForm(*member);
}

// The two style sets of the drafts' markdown: "large" for a single card,
// "small" for a page of the pager.
QString draftStyleSheet(const StudioTaskPalette& p, bool large)
{
    const int h1 = large ? 20 : 18, h2 = large ? 16 : 15, h3 = large ? 14 : 13, body = large ? 13 : 12,
              code = large ? 12 : 11;
    // name() without a format gives #RRGGBB and drops the alpha, which is why the translucent
    // colours below ask for HexArgb.
    const QString text = p.knowledgeText.name();
    const QString quoteBorder = withAlpha(p.quoteBorder, 0.3).name(QColor::HexArgb);
    // Each arg() fills the lowest placeholder number still left, so the order of the calls must
    // match the numbering: text is %1, body %2, the headings %3 to %5, code %6, and the last call
    // fills %7 to %12 in one go. A new placeholder in the middle shifts the ones after it. The "%"
    // of 160% has no digit behind it and stays as it is.
    return QStringLiteral("body { color: %1; font-size: %2px; }"
                          "p, li { font-size: %2px; line-height: 160%; color: %1; }"
                          "h1 { font-size: %3px; font-weight: 700; color: %1; }"
                          "h2 { font-size: %4px; font-weight: 600; color: %1; }"
                          "h3 { font-size: %5px; font-weight: 600; color: %1; }"
                          "code { font-size: %6px; background-color: %7; }"
                          "td.md-code { background-color: %8; color: %9; padding: 10px; }"
                          "pre, pre code { color: %9; background-color: %8; }"
                          "td.md-quote { background-color: %10; border: 1px solid %11; padding: 8px; }"
                          "a { color: %12; }")
        .arg(text)
        .arg(body)
        .arg(h1)
        .arg(h2)
        .arg(h3)
        .arg(code)
        .arg(withAlpha(p.panel, 0.5).name(QColor::HexArgb), p.console.name(), p.consoleText.name(),
             withAlpha(p.panel, 0.3).name(QColor::HexArgb), quoteBorder, p.inlineCode.name());
}

MarkdownView* draftMarkdown(const QString& text, const StudioTaskPalette& p, bool large)
{
    MarkdownView* view = knowledgeMarkdownView(text, draftStyleSheet(p, large), p);
    view->setObjectName(QStringLiteral("draftMarkdown"));
    return view;
}

// A header action of the viewer: glyph and label on the panel colour, no hover look.
class ViewerActionButton : public TapArea {
public:
    ViewerActionButton(int icon, const QString& text, const StudioTaskPalette& p, int windowWidth,
                       std::function<void()> onTap)
        : TapArea(std::move(onTap)), fill_(withAlpha(p.panel, 0.5)), border_(withAlpha(p.outline, 0.3))
    {
        // The height scales with the window width just as the glyph and label do, so the three
        // keep their proportion.
        setFixedHeight(scaledFontSize(kViewerActionHeight, windowWidth));
        auto* row = knowledgeRow(this, spaceStep::kSm);
        row->setContentsMargins(spaceStep::kMd, 0, spaceStep::kMd, 0);
        row->addWidget(materialIcon(icon, scaledFontSize(14, windowWidth), p.knowledgeSecondaryText));
        row->addWidget(new KnowledgeText(text, {.format = {studioTaskRole::knowledgeSecondaryText,
                                                           scaledFontSize(typeStep::kCaption, windowWidth), 500},
                                                .wrap = false}));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border_, 1));
        painter.setBrush(fill_);
        // A 1 px pen is centred on its path; moving the path in by half a pixel keeps the whole
        // outline inside the widget and sharp on the pixel grid.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    QColor fill_;
    QColor border_;
};

// A version in the history: a dot and the name, in the accent when shown;
// it changes between the two looks over 250 ms on the app clock. Not a
// TintedChip: its ground and outline blend from the dialog's to the accent's.
class VersionChip : public TapArea {
public:
    // Fixes the chip's size once, from the name and the heaviest weight it can take, and stores id
    // and selection as properties, through which the viewer finds and updates it later.
    VersionChip(const KnowledgeArtifact& version, bool selected, const StudioTaskPalette& p, int windowWidth,
                std::function<void()> onTap)
        : TapArea(std::move(onTap)), name_(version.name), palette_(p), dot_(scaledFontSize(8, windowWidth)),
          look_(kVersionChipChangeMs)
    {
        setObjectName(QStringLiteral("versionChip"));
        setProperty("versionId", version.id);
        font_ = font();
        font_.setPixelSize(scaledFontSize(typeStep::kCaption, windowWidth));
        // The look is also a property, for whoever checks the change from outside.
        look_.setOnTick([this] {
            setProperty("look", look_.value());
            update();
        });
        // Set straight to the end value, so a chip that is created selected appears in the accent
        // without running the change first.
        look_.setValue(selected ? 1.0 : 0.0);
        setProperty("selected", selected);
        QFont widest = font_;
        // paintEvent switches between Medium and DemiBold; measuring the wider weight leaves room
        // for both, so the chip neither grows nor shifts its neighbours when selected.
        widest.setWeight(QFont::DemiBold);
        const QFontMetrics metrics(widest);
        setFixedSize(
            kVersionChipPadding + dot_ + kVersionChipGap + metrics.horizontalAdvance(name_) + kVersionChipPadding,
            std::max(dot_, static_cast<int>(std::ceil(metrics.boundingRect(name_).height()))) + kVersionChipRoom);
    }

    void setSelected(bool selected)
    {
        // The viewer calls this on every chip after each change of version; those whose state is
        // unchanged leave here and their animation is not touched.
        if (property("selected").toBool() == selected)
            return;
        setProperty("selected", selected);
        if (selected)
            look_.forward();
        else
            look_.reverse();
    }
protected:
    void paintEvent(QPaintEvent*) override
    {
        // The whole look hangs on this one value: 0 is the unselected chip, 1 the selected one,
        // and the colours below are mixed for whatever lies between.
        const double t = look_.value();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(blend(withAlpha(palette_.outline, 0.2), withAlpha(accent(), 0.3), t), 1));
        painter.setBrush(blend(palette_.dialogSurface, withAlpha(accent(), 0.10), t));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // The inset of half a pixel and the size less one make room for the pen: with a dot of 8
        // the path runs from 12.5 to 19.5 and the painted ring from 12 to 20.
        const QRectF dot(12.5, (height() - dot_) / 2.0, dot_ - 1, dot_ - 1);
        // The outline colour alone hardly shows on the dark surface.
        painter.setPen(QPen(blend(palette_.dark ? palette_.knowledgeSecondaryText : palette_.outline, accent(), t), 1));
        // The blend value serves as the alpha, so the dot is a hollow ring when unselected and
        // fills up as the chip is chosen.
        painter.setBrush(withAlpha(accent(), t));
        painter.drawEllipse(dot);
        QFont text = font_;
        // A weight is not mixed like a colour here, so it flips once, halfway through the change.
        text.setWeight(t >= 0.5 ? QFont::DemiBold : QFont::Medium);
        painter.setFont(text);
        painter.setPen(blend(palette_.knowledgeSecondaryText, accent(), t));
        // The label starts after the left padding, the dot and the gap: with a dot of 8 that is 12
        // + 8 + 8 = 28. These numbers have to agree with the width fixed in the constructor.
        const QRectF label(12 + dot_ + 8, 0, width() - (12 + dot_ + 8), height());
        painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, name_);
    }

private:
    static constexpr qint64 kVersionChipChangeMs = 250;

    QColor accent() const { return palette_.inlineCode; }
    // Mixes each channel linearly, alpha included: an alpha of 0.2 going to 0.3 is 0.25 at t =
    // 0.5.
    static QColor blend(const QColor& from, const QColor& to, double t)
    {
        const auto mix = [t](float a, float b) { return static_cast<float>(a + (b - a) * t); };
        return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                                mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
    }

    QString name_;
    StudioTaskPalette palette_;
    int dot_;
    QFont font_;
    ClockAnimation look_;
};

// Packs the route's arguments. An invalid right side leaves its key out altogether instead of
// passing an empty value, so the receiver can tell that none was chosen.
QVariantMap compareExtra(const QVariantList& files, const QVariant& left, const QVariant& right, const QString& title)
{
    QVariantMap extra;
    extra.insert(QStringLiteral("files"), files);
    extra.insert(QStringLiteral("initialLeftFile"), left);
    if (right.isValid())
        extra.insert(QStringLiteral("initialRightFile"), right);
    extra.insert(QStringLiteral("title"), title);
    return extra;
}

// The drafts' files, oldest first, from drafts newest first.
QVariantList oldestFirstFiles(const QList<KnowledgeArtifact>& drafts)
{
    QVariantList files;
    // Walking backwards turns v3, v2, v1 into v1, v2, v3 without touching the caller's list.
    for (auto it = drafts.rbegin(); it != drafts.rend(); ++it)
        files.append(QVariant::fromValue(draftDiffFile(*it)));
    return files;
}

} // namespace

DiffFileInfo draftDiffFile(const KnowledgeArtifact& artifact)
{
    return DiffFileInfo{artifact.name, draftTextOf(artifact), QStringLiteral("markdown"), artifact.updatedAt};
}

// Compares the drafts among the given artifacts and ignores the other types. The list is expected
// newest first: from v3, v2, v1 the left side gets v1 and the right side v3.
void compareAllDrafts(const QList<KnowledgeArtifact>& artifacts, QWidget* page)
{
    QList<KnowledgeArtifact> drafts;
    for (const KnowledgeArtifact& artifact : artifacts)
        if (artifact.type == KnowledgeArtifactType::articleDraft)
            drafts.append(artifact);
    // The page serves only as a condition: if it is gone or hidden by now, or there is no draft,
    // no navigation takes place.
    if (drafts.isEmpty() || !page || !page->isVisible())
        return;
    goToPage(routes::diffComparison,
             compareExtra(oldestFirstFiles(drafts), QVariant::fromValue(draftDiffFile(drafts.last())),
                          QVariant::fromValue(draftDiffFile(drafts.first())), QStringLiteral("文本对比")));
}

ArtifactVersionViewer::ArtifactVersionViewer(KnowledgeArtifact artifact, QList<KnowledgeArtifact> artifacts,
                                             bool draftMode, StudioTaskPalette palette, ArtifactInsertHost insertHost,
                                             int windowWidth, QWidget* parent)
    : QWidget(parent), opened_(std::move(artifact)), artifacts_(std::move(artifacts)), draftMode_(draftMode),
      palette_(palette), insertHost_(std::move(insertHost)), windowWidth_(windowWidth)
{
    // The widget paints its own frame in paintEvent, so the window system's opaque ground must not
    // show around it.
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("artifactVersionViewer"));
    // Must exist before start(), which empties this layout and fills it again.
    column_ = knowledgeColumn(this);
    start();
}

ArtifactVersionViewer::~ArtifactVersionViewer() = default;

// Brings the viewer to its first state for opened_, both from the constructor and when another
// artifact is set. The version data comes first because showsVersions(), and with it every builder
// below, depends on it.
void ArtifactVersionViewer::start()
{
    current_ = opened_;
    versions_.clear();
    for (const KnowledgeArtifact& a : artifacts_)
        if (a.type == KnowledgeArtifactType::articleDraft)
            versions_.append(a);
    // Stays -1 when the opened artifact is not among the drafts; showsVersions() is then false and
    // a single card is built instead of the pager.
    currentIndex_ = -1;
    for (qsizetype i = 0; i < versions_.size(); ++i)
        if (versions_[i].id == current_.id) {
            currentIndex_ = static_cast<int>(i);
            break;
        }

    // Everything made anew: the area's pager starts on the shown version.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Cleared before building, since the old widgets are on their way out and not each of these is
    // made again: without versions there is no history bar, pager or dots, and later code tests
    // for null.
    header_ = history_ = collaboration_ = nullptr;
    pager_ = nullptr;
    dots_ = nullptr;

    header_ = buildHeader();
    column_->addWidget(header_);
    if (showsVersions()) {
        history_ = buildHistoryBar();
        column_->addWidget(history_);
    }
    auto* body = new QWidget;
    bodyColumn_ = knowledgeColumn(body, spaceStep::kLg, detailPadding(windowWidth_));
    // Returns null when the draft carries no collaboration data, and the slot stays empty.
    collaboration_ = buildCollaborationBlock();
    if (collaboration_)
        bodyColumn_->addWidget(collaboration_);
    area_ = buildVersionsArea();
    bodyColumn_->addWidget(area_, 1);
    // Below the pager's height (a low window) the body scrolls; squeezed, its
    // dots were drawn over the draft.
    QScrollArea* scroll = knowledgeScroll(body);
    scroll->setObjectName(QStringLiteral("versionBody"));
    column_->addWidget(scroll, 1);
    update();

    // Once laid out the pager stands on the shown version (it starts there
    // already; a later jump keeps it there after a relayout).
    const QPointer<ArtifactVersionViewer> self(this);
    // Runs on the next pass of the event loop. The index is read then, not captured now, so a page
    // change in between is respected.
    QTimer::singleShot(0, this, [self] {
        if (self && self->pager_ && self->currentIndex_ >= 0)
            self->pager_->moveTo(self->currentIndex_, false);
    });
}

void ArtifactVersionViewer::setArtifact(KnowledgeArtifact artifact, QList<KnowledgeArtifact> artifacts)
{
    // Compared with the artifact that was opened, not with the version on show: setting the same
    // one again leaves the reader on the page they have moved to.
    if (artifact.id == opened_.id)
        return;
    opened_ = std::move(artifact);
    artifacts_ = std::move(artifacts);
    // The constructor takes the mode from its caller; here it follows from the new artifact's
    // type.
    draftMode_ = opened_.type == KnowledgeArtifactType::articleDraft;
    start();
}

// Decides between pager and single card, and whether history bar, version label and compare button
// exist. It takes draft mode, at least two drafts and the opened one among them.
bool ArtifactVersionViewer::showsVersions() const
{
    return draftMode_ && versions_.size() >= 2 && currentIndex_ >= 0;
}

QString ArtifactVersionViewer::versionLabel() const
{
    if (currentIndex_ < 0)
        return {};
    // The list is newest first, so the numbers count down: of three versions index 0 is v3 and
    // index 2 is v1.
    return QStringLiteral("v") + QString::number(versions_.size() - currentIndex_);
}

void ArtifactVersionViewer::rebuild()
{
    // The pager and its pages stay; what names the shown version follows it.
    auto replace = [](QWidget*& slot, QWidget* made, QBoxLayout* layout, int index) {
        if (slot) {
            layout->removeWidget(slot);
            slot->deleteLater();
        }
        slot = made;
        if (made)
            layout->insertWidget(index, made);
    };
    replace(header_, buildHeader(), column_, 0);
    // The chips are updated in place, not rebuilt, so their colour change can run. VersionChip has
    // no Q_OBJECT of its own, so the chips are found by object name and cast statically; no other
    // widget inside the bar may use that name.
    if (history_)
        for (QWidget* chip : history_->findChildren<QWidget*>(QStringLiteral("versionChip")))
            static_cast<VersionChip*>(chip)->setSelected(chip->property("versionId").toString() == current_.id);
    // The block belongs at the top of the body, so index 0 holds whether or not the previous
    // version had one.
    replace(collaboration_, buildCollaborationBlock(), bodyColumn_, 0);
    if (dots_)
        dots_->setCurrent(currentIndex_);
    // The frame is painted with the current type's colour and the header widget, and both may just
    // have changed.
    update();
}

// The way in from the pager: the page already stands there, so only the state and the widgets
// around it follow.
void ArtifactVersionViewer::onVersionPageChanged(int index)
{
    if (index < 0 || index >= versions_.size())
        return;
    currentIndex_ = index;
    current_ = versions_[index];
    rebuild();
}

// The way in from a history chip. The version is looked up by id, because the chip holds a copy
// and not a place in the list.
void ArtifactVersionViewer::selectVersion(const KnowledgeArtifact& version)
{
    int index = -1;
    for (qsizetype i = 0; i < versions_.size(); ++i)
        if (versions_[i].id == version.id) {
            index = static_cast<int>(i);
            break;
        }
    // An unknown version, or the one already shown, changes nothing.
    if (index < 0 || index == currentIndex_)
        return;
    current_ = versions_[index];
    currentIndex_ = index;
    rebuild();
    const QPointer<ArtifactVersionViewer> self(this);
    // State and header change at once and the pager follows on the next event loop pass. By then
    // the dialog may be closed, hence the test for visibility as well as for the viewer itself.
    QTimer::singleShot(0, this, [self, index] {
        if (self && self->pager_ && self->isVisible())
            self->pager_->moveTo(index, true);
    });
}

// Builds the header for current_ from scratch; rebuild() calls it for each change of version. A
// narrow window stacks title and actions, a wide one sets them side by side.
QWidget* ArtifactVersionViewer::buildHeader()
{
    const StudioTaskPalette& p = palette_;
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("versionViewerHeader"));
    const bool narrow = isNarrowWindow(windowWidth_);
    QBoxLayout* arrangement = narrow ? knowledgeColumn(header, spaceStep::kLg, detailPadding(windowWidth_))
                                     : knowledgeRow(header, spaceStep::kLg, detailPadding(windowWidth_));
    auto* titleBlock = new QWidget;
    auto* titleColumn = knowledgeColumn(titleBlock, spaceStep::kMd);
    // Made without a widget because it is nested below; addLayout() gives it its parent.
    auto* titleLine = knowledgeRow(nullptr, spaceStep::kMd);
    titleLine->addWidget(buildTypeIconBox(current_.type, windowWidth_), 0, Qt::AlignTop);
    auto* names = knowledgeColumn(nullptr, spaceStep::kXs);
    auto* title = new KnowledgeText(
        current_.name,
        {.format = {studioTaskRole::knowledgeText, scaledFontSize(typeStep::kHeadlineSmall, windowWidth_), 700}});
    title->setObjectName(QStringLiteral("versionViewerTitle"));
    names->addWidget(title);
    if (showsVersions()) {
        auto* label = new KnowledgeText(
            QStringLiteral("版本 ") + versionLabel(),
            {.format = {studioTaskRole::knowledgeSecondaryText, scaledFontSize(typeStep::kCaption, windowWidth_), 500},
             .wrap = false});
        label->setObjectName(QStringLiteral("versionLabel"));
        names->addWidget(label);
    }
    titleLine->addLayout(names, 1);
    titleColumn->addLayout(titleLine);

    // The relative time is worked out once, against the app clock, and stays as it is until the
    // header is built again.
    titleColumn->addWidget(buildMetaRow(
        {buildMetaItem(material::kAlarm, relativeTimeText(current_.createdAt, Clock::instance().now()),
                       p.knowledgeSecondaryText, windowWidth_),
         buildMetaItem(material::kPerson, viewerAuthor(current_), p.knowledgeSecondaryText, windowWidth_),
         buildMetaItem(material::kBolt, QString::number(current_.finalDeductionPower) + QStringLiteral(" 积分"),
                       p.score, windowWidth_)},
        false, p));
    arrangement->addWidget(titleBlock, 1);

    auto* actions = new QWidget;
    auto* actionRow = knowledgeRow(actions, spaceStep::kSm);
    if (narrow)
        actionRow->addStretch(1);
    // The callbacks hold a guarded pointer, so a tap that outlives the viewer does nothing.
    const QPointer<ArtifactVersionViewer> self(this);
    if (showsVersions()) {
        auto* compare = new ViewerActionButton(material::kCompareArrows, QStringLiteral("对比"), p, windowWidth_, [self] {
            if (self)
                self->compareDraftVersions();
        });
        compare->setObjectName(QStringLiteral("versionCompare"));
        actionRow->addWidget(compare, 0, Qt::AlignTop);
    }
    auto* insert = new ViewerActionButton(material::kPlainFile, kInsertArticleText, p, windowWidth_, [self] {
        if (self)
            self->insertDraftAsArticle();
    });
    insert->setObjectName(QStringLiteral("versionInsert"));
    actionRow->addWidget(insert, 0, Qt::AlignTop);
    actionRow->addWidget(buildDetailCloseButton(p, windowWidth_, this), 0, Qt::AlignTop);
    arrangement->addWidget(actions, 0, Qt::AlignTop);
    return header;
}

QWidget* ArtifactVersionViewer::buildHistoryBar()
{
    const StudioTaskPalette& p = palette_;
    auto* bar = new KnowledgeBlock(withAlpha(p.panel, 0.5), QColor(), 0);
    bar->setObjectName(QStringLiteral("versionHistory"));
    const int inset = detailPadding(windowWidth_);
    auto* row = knowledgeRow(bar, spaceStep::kSm);
    row->setContentsMargins(inset * 2, inset, inset * 2, inset);
    row->addWidget(materialIcon(material::kAlarm, scaledFontSize(16, windowWidth_), p.knowledgeSecondaryText));
    row->addWidget(new KnowledgeText(
        QStringLiteral("版本历史"),
        {.format = {studioTaskRole::knowledgeSecondaryText, scaledFontSize(typeStep::kBodySmall, windowWidth_), 600},
         .wrap = false}));
    row->addSpacing(spaceStep::kXs);
    auto* chips = new QWidget;
    auto* chipRow = knowledgeRow(chips, spaceStep::kSm);
    const QPointer<ArtifactVersionViewer> self(this);
    for (const KnowledgeArtifact& version : versions_) {
        // The callback keeps its own copy: start() clears versions_ while old chips still wait for
        // their deletion, and a reference into the list would then dangle.
        const KnowledgeArtifact chosen = version;
        chipRow->addWidget(new VersionChip(version, version.id == current_.id, p, windowWidth_, [self, chosen] {
            if (self)
                self->selectVersion(chosen);
        }));
    }
    chipRow->addStretch(1);
    QScrollArea* scroll = knowledgeScroll(chips, Qt::Horizontal);
    // The strip scrolls sideways only, so its height is fixed to that of the chips plus the room
    // for the scroll bar beneath them.
    scroll->setFixedHeight(chips->sizeHint().height() + kVersionStripRoom);
    row->addWidget(scroll, 1);
    return bar;
}

QWidget* ArtifactVersionViewer::buildCollaborationBlock()
{
    const Nullable<ArticleDraftData> d = draftDataOf(current_);
    // Any one of the four fields brings up the block. The strategy has no chip of its own, so
    // alone it yields just the title.
    if (!d || !(d->memberName || d->rounds || d->qualityScore || d->collaborationStrategy))
        return nullptr;
    const StudioTaskPalette& p = palette_;
    KnowledgeBlock* block = tintedBlock(p.collaboration, 12);
    block->setObjectName(QStringLiteral("collaborationBlock"));
    auto* column = knowledgeColumn(block, spaceStep::kMd, spaceStep::kLg);
    auto* title = knowledgeRow(nullptr, spaceStep::kSm);
    title->addWidget(materialIcon(material::kGroups, 16, p.collaboration));
    title->addWidget(
        new KnowledgeText(QStringLiteral("协作信息"),
                          {.format = {studioTaskRole::collaboration, typeStep::kBody, 600}, .wrap = false}),
        1);
    column->addLayout(title);
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(spaceStep::kSm, spaceStep::kSm, chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    auto chip = [&](const QString& text, ColourRole accent) {
        auto* c = new KnowledgeChip(text, accent, typeStep::kCaptionSmall, 0.10, 0.20, 12);
        c->setObjectName(QStringLiteral("collaborationChip"));
        wrap->addWidget(c);
    };
    if (d->memberName)
        chip(*d->memberName + QStringLiteral("协作"), studioTaskRole::collaboration);
    // Zero rounds are present as a value but say nothing, so they get no chip.
    if (d->rounds && *d->rounds > 0)
        chip(QString::number(*d->rounds) + QStringLiteral("轮协作"), studioTaskRole::analysis);
    // One decimal place throughout: a score of 8 reads "8.0分".
    if (d->qualityScore)
        chip(QString::number(*d->qualityScore, 'f', 1) + QStringLiteral("分"), studioTaskRole::score);
    if (wrap->count() > 0)
        column->addWidget(chips);
    else
        delete chips;
    return block;
}

// Returns either the single card or the box with hint strip, pager and dots. Only the latter sets
// pager_ and dots_, which start() has cleared before.
QWidget* ArtifactVersionViewer::buildVersionsArea()
{
    if (!showsVersions())
        return buildSingleCard();
    const StudioTaskPalette& p = palette_;
    auto* box = new KnowledgeBlock(p.synthesisSurface, withAlpha(p.outline, 0.2), 12);
    box->setObjectName(QStringLiteral("versionPagerBox"));
    auto* column = knowledgeColumn(box, 0, 1);
    auto* strip = new KnowledgeBlock(withAlpha(p.panel, 0.3), QColor(), 12);
    auto* stripRow = knowledgeRow(strip, spaceStep::kSm);
    stripRow->setContentsMargins(spaceStep::kLg, spaceStep::kMd, spaceStep::kLg, spaceStep::kMd);
    stripRow->addWidget(materialIcon(material::kSwapHoriz, 16, p.information));
    stripRow->addWidget(
        new KnowledgeText(QStringLiteral("滑动切换版本 (%1个版本)").arg(versions_.size()),
                          {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kCaption, 600}, .wrap = false}),
        1);
    column->addWidget(strip);
    const QPointer<ArtifactVersionViewer> self(this);
    // The pager asks for its pages by index through this callback; should the viewer be gone, it
    // gets an empty widget and not a null pointer.
    pager_ = new VersionPager(static_cast<int>(versions_.size()), currentIndex_, [self](int index) -> QWidget* {
        return self ? self->buildPage(index) : new QWidget;
    });
    pager_->onPageChanged = [self](int index) {
        if (self)
            self->onVersionPageChanged(index);
    };
    pager_->setMinimumHeight(kVersionPagerLeast);
    column->addWidget(pager_, 1);
    // Starts on the same count and index as the pager; afterwards rebuild() moves the current dot.
    dots_ = new VersionDots(static_cast<int>(versions_.size()), currentIndex_, p.inlineCode, p.outline);
    column->addWidget(dots_);
    return box;
}

// Builds one page for the pager. The index is used unchecked, so it must lie within versions_,
// whose size the pager was given. A page is not renewed by rebuild(), so it shows nothing that
// depends on which version is current.
QWidget* ArtifactVersionViewer::buildPage(int index)
{
    const StudioTaskPalette& p = palette_;
    const KnowledgeArtifact& version = versions_[index];
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("versionPage"));
    auto* column = knowledgeColumn(page, spaceStep::kLg, spaceStep::kLg);
    auto* info = new KnowledgeBlock(withAlpha(p.panel, 0.5), withAlpha(p.outline, 0.2), 8);
    auto* infoRow = knowledgeRow(info, spaceStep::kSm);
    infoRow->setContentsMargins(spaceStep::kMd, spaceStep::kSm, spaceStep::kMd, spaceStep::kSm);
    infoRow->addWidget(materialIcon(material::kAlarm, 14, p.information));
    infoRow->addWidget(
        new KnowledgeText(relativeTimeText(version.createdAt, Clock::instance().now()),
                          {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kCaption}, .wrap = false}));
    infoRow->addStretch(1);
    // The page names the artifact's nickname and leaves the author out when there is none, while
    // the header reads member_name from the data and falls back to a fixed text.
    if (version.authorNickname) {
        infoRow->addWidget(materialIcon(material::kPerson, 14, p.information));
        auto* author =
            new KnowledgeText(*version.authorNickname,
                              {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kCaption}, .wrap = false});
        author->setObjectName(QStringLiteral("pageAuthor"));
        infoRow->addWidget(author);
    }
    column->addWidget(info);
    auto* card = new KnowledgeBlock(p.synthesisSurface, withAlpha(p.outline, 0.15), 8);
    knowledgeColumn(card, 0, 1)->addWidget(draftMarkdown(draftTextOf(version), p, false));
    column->addWidget(card, 1);
    return page;
}

QWidget* ArtifactVersionViewer::buildSingleCard()
{
    const StudioTaskPalette& p = palette_;
    auto* card = new KnowledgeBlock(p.synthesisSurface, withAlpha(p.outline, 0.2), 12);
    card->setObjectName(QStringLiteral("versionSingleCard"));
    knowledgeColumn(card, 0, 1)->addWidget(draftMarkdown(draftTextOf(current_), p, true));
    return card;
}

void ArtifactVersionViewer::compareDraftVersions()
{
    // The compare button exists only where at least two versions do; this answers a call that
    // comes by another way.
    if (versions_.size() < 2) {
        showErrorToast(this, QStringLiteral("需要至少两个版本才能进行对比"));
        return;
    }
    try {
        // Put together before the dialog closes: the arguments hold the texts themselves, so
        // navigation needs nothing more from the viewer, and a failure here is reported while the
        // dialog is still open. The shown version goes on the left and the right side is left
        // unchosen.
        const QVariantMap extra = compareExtra(oldestFirstFiles(versions_), QVariant::fromValue(draftDiffFile(current_)),
                                               QVariant(), QStringLiteral("文件对比"));
        closeModalDialog(this);
        goToPage(routes::diffComparison, extra);
    } catch (const std::exception& error) {
        showErrorToast(this, QStringLiteral("对比失败: ") + QString::fromUtf8(error.what()));
    }
}

void ArtifactVersionViewer::insertDraftAsArticle()
{
    // Text and name are those of the version on show at the moment of the tap. The insertion runs
    // as a detached task, so the tap handler does not wait for it.
    runDetached(insertArtifactArticle(insertHost_, this, ArtifactArticle{draftTextOf(current_), current_.name}));
}

void ArtifactVersionViewer::paintEvent(QPaintEvent*)
{
    // The accent follows the type of the shown version, and the header is passed along as it is at
    // this moment, which is why rebuild() asks for a repaint.
    paintDetailFrame(this, palette_, knowledgeArtifactTypeColor(current_.type), header_);
}

QCoro::Task<> showVersionViewer(ArtifactVersionViewer* viewer, QWidget* context)
{
    // The size comes from the whole window around the context, not from the context widget;
    // without a context the fallback of 1000 by 800 is measured instead.
    QWidget* window = context ? context->window() : nullptr;
    // Fixed before the dialog is shown, so the viewer is laid out at its final size from the
    // start.
    viewer->setFixedSize(detailDialogSize(window ? window->size() : kViewerFallbackWindow));
    co_await showModalDialog(viewer, context, nullptr, ModalDismissal::byUser, QColor(), kViewerWindowMargin);
}

} // namespace mofan
