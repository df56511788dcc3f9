/*
 * Shows a chooser for memory segments whose data comes from a shared bloc. A new state of the bloc
 * is copied into state_, and render() then rebuilds the rows from state_, selected_ and
 * shownDocumentId_; clicks change the last two and render again. Requests for pages and segments
 * go to the bloc as events, and their answers come back only through the listener. Loading
 * segments runs as a detached coroutine that holds the dialog through a QPointer, because the
 * dialog may be deleted during the wait. Confirming looks up the contents of the chosen segments,
 * passes them to onConfirm_ and closes.
 */
#include "virtual_humans/views/memory_selection_dialog.h"

#include "kit/layout/horizontal_divider.h"
#include "virtual_humans/state/memory_documents_bloc.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/hover/tap_area.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/layout/horizontal_gap.h"
#include "kit/layout/centred_box.h"
#include "kit/layout/vertical_gap.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {
constexpr double kMemorySelectionDialogCornerRadius = 12;
constexpr double kMemorySelectionDialogTitleFontSize = typeStep::kTitle;
constexpr double kPaneTitleFontSize = typeStep::kBodyLarge;
constexpr double kRowTitleFontSize = typeStep::kBody;
constexpr double kRowSubtitleFontSize = typeStep::kCaption;
constexpr double kSegmentFontSize = typeStep::kBody;
constexpr int kSectionGap = spaceStep::kLg;
constexpr int kButtonGap = spaceStep::kSm;
constexpr int kHeaderGap = spaceStep::kSm;
constexpr QMargins kRowPadding(spaceStep::kSm, spaceStep::kSm, spaceStep::kSm, spaceStep::kSm);
constexpr int kMemorySelectionDialogRowSpacing = spaceStep::kSm;
constexpr double kRowRadius = 8;
constexpr double kShownRowTint = 0.10;
constexpr QMargins kBadgePadding(spaceStep::kSm, spaceStep::k2xs, spaceStep::kSm, spaceStep::k2xs);
constexpr int kMemorySelectionDialogSpinnerSize = 36;
constexpr double kMemorySelectionDialogSpinnerStroke = 4;
constexpr int kMemorySelectionDialogSmallSpinnerSize = 16;
constexpr double kMemorySelectionDialogSmallSpinnerStroke = 2;
constexpr int kLoadingStripHeight = 40;
// Three lines are the most a segment shows in the list; its tooltip carries the whole content.
constexpr int kSegmentLines = 3;
constexpr int kShownTitleLines = 2;
// Drawn as the icon of the select-all button, which is a plain button and has no checked state of
// its own.
const QString kTickedBox = QStringLiteral("☑");
const QString kEmptyBox = QStringLiteral("☐");


// Labels made here are single-line unless the caller says otherwise, as the segment contents (3
// lines) and the shown title (2) do, and end in an ellipsis. They are made without a parent, and
// the layout they are added to gives them one.
GeneralText* text(const QString& value, double size, int weight = 400, std::optional<int> maxLines = 1)
{
    GeneralText::Params params;
    params.text = value;
    params.fontSize = size;
    params.fontWeight = weight;
    params.maxLines = maxLines;
    params.overflow = GeneralText::Overflow::ellipsis;
    return new GeneralText(std::move(params));
}

// A pill with a count, in the primary colour.
class CountBadge : public QLabel {
public:
    explicit CountBadge(const QString& value) : QLabel(value)
    {
        // The margins only enlarge the label's size hint: paintEvent centres the text in the whole
        // rectangle and does not read them. The fixed policy keeps the layout from stretching the
        // pill.
        setContentsMargins(kBadgePadding);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    // Takes the place of QLabel's own painting, so the pill and the text on it are both drawn
    // here. The theme is read at each paint, so a change of theme needs no more than a repaint.
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.colors.primary);
        // Half the height makes the ends semicircles: a badge 20 px high gets a radius of 10.
        const double radius = height() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        painter.setPen(theme.colors.onPrimary);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// A row that is tapped as a whole and may be highlighted.
class TapRow : public TapArea {
public:
    // The highlight is fixed for the life of the row. When another document is shown,
    // renderDocuments builds new rows instead of changing these.
    TapRow(std::function<void()> onTap, bool highlighted) : TapArea(std::move(onTap)), highlighted_(highlighted) {}
    bool highlighted() const { return highlighted_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A row that is not highlighted paints nothing, so the surface behind it shows through.
        if (!highlighted_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(themeOf(this).colors.primary, kShownRowTint));
        painter.drawRoundedRect(QRectF(rect()), kRowRadius, kRowRadius);
    }

private:
    bool highlighted_;
};

// The fade at the bottom of the document list with a small spinner on it.
class LoadingMoreStrip : public QWidget {
public:
    LoadingMoreStrip()
    {
        setFixedHeight(kLoadingStripHeight);
        // The strip lies over the last rows of the list, so clicks and the wheel have to pass
        // through it to them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(this);
        row->addWidget(new LoadingSpinner(kMemorySelectionDialogSmallSpinnerSize, QColor(), kMemorySelectionDialogSmallSpinnerStroke), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor surface = themeOf(this).colorScheme().surface;
        // Runs from fully transparent at the top to the solid surface colour at the bottom, so
        // rows seem to sink into it. In a strip 40 px high the surface is at half strength at y =
        // 20.
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, withOpacity(surface, 0));
        fade.setColorAt(1, surface);
        QPainter(this).fillRect(rect(), fade);
    }
};

QScrollArea* scrollList()
{
    auto* list = new QScrollArea;
    list->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport. With the horizontal bar switched off this is
    // what makes long texts wrap or end in an ellipsis instead of running out of sight.
    list->setWidgetResizable(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->viewport()->setAutoFillBackground(false);
    return list;
}

// Replaces the list's content without deleting the old one at once (it may
// be in the middle of handling its own click), keeping the scroll position.
void replaceContent(QScrollArea* list, QWidget* content)
{
    // Read before the old content is taken out, since losing it may change the bar's range and
    // with it the value.
    const int position = list->verticalScrollBar()->value();
    // takeWidget() passes ownership to the caller and returns null while the area has no content
    // yet. Calling setWidget() straight away would delete the old content on the spot.
    if (QWidget* old = list->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    content->setAutoFillBackground(false);
    list->setWidget(content);
    // The content gets its size before the position is restored, because a scroll bar clamps its
    // value to its range: 500 set while the maximum is still 0 would end as 0.
    content->adjustSize();
    list->verticalScrollBar()->setValue(position);
}

} // namespace

// bloc must not be null, as its state is read in the initializer list. That works because bloc_ is
// declared before state_ and so is initialized first; the parameter itself has been moved from by
// then.
MemorySelectionDialog::MemorySelectionDialog(std::shared_ptr<MemoryDocumentsBloc> bloc, MemorySelection initial,
                                             OnConfirm onConfirm, QWidget* parent)
    : QFrame(parent), bloc_(std::move(bloc)), state_(bloc_->state()), onConfirm_(std::move(onConfirm)),
      selected_(std::move(initial.selectedSegments))
{
    setObjectName(QStringLiteral("memorySelectionDialog"));
    setFixedSize(kSize);
    // The window's own background stays unpainted, so the corners outside the rounded rectangle of
    // paintEvent are see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // Holds the three pages, waiting, empty and choosing, of which render() makes one current.
    modes_ = new QStackedLayout;
    frame->addLayout(modes_);

    waitingPage_ = centredBox(new LoadingSpinner(kMemorySelectionDialogSpinnerSize, QColor(), kMemorySelectionDialogSpinnerStroke));
    modes_->addWidget(waitingPage_);
    auto* noDocuments = text(QStringLiteral("暂无记忆文档"), kRowTitleFontSize);
    noDocuments->setObjectName(QStringLiteral("emptyDocuments"));
    emptyPage_ = centredBox(noDocuments);
    modes_->addWidget(emptyPage_);

    choosingPage_ = new QWidget;
    auto* column = new QVBoxLayout(choosingPage_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->addWidget(text(QStringLiteral("选择记忆"), kMemorySelectionDialogTitleFontSize, 700), 0, Qt::AlignVCenter);
    header->addStretch(1);
    GeneralButton::Params closeParams;
    closeParams.size = ButtonSize::small;
    closeParams.type = ButtonType::none;
    closeParams.text = QStringLiteral("×");
    // This is the dialog's own close(), which hides QWidget::close() and ends the subscription as
    // well.
    closeParams.onPressed = [this] { close(); };
    close_ = new GeneralButton(std::move(closeParams));
    close_->setObjectName(QStringLiteral("closeDialog"));
    header->addWidget(close_, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addWidget(new VerticalGap(kSectionGap));

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* documentPane = new QWidget;
    documentPane->setFixedWidth(kDocumentPaneWidth);
    auto* documents = new QVBoxLayout(documentPane);
    documents->setContentsMargins(0, 0, 0, 0);
    documents->setSpacing(kHeaderGap);
    auto* documentHeader = new QHBoxLayout;
    documentHeader->addWidget(text(QStringLiteral("记忆文档"), kPaneTitleFontSize, 600), 0, Qt::AlignVCenter);
    documentHeader->addStretch(1);
    auto* count = text(QString(), kRowSubtitleFontSize);
    count->setObjectName(QStringLiteral("documentCount"));
    documentHeaderCount_ = count;
    documentHeader->addWidget(count, 0, Qt::AlignVCenter);
    documents->addLayout(documentHeader);
    documents->addWidget(new HorizontalDivider);
    // The list and the loading strip share one grid cell, so the strip lies over the bottom of the
    // list and takes no height from it.
    auto* listCell = new QGridLayout;
    listCell->setContentsMargins(0, 0, 0, 0);
    documentList_ = scrollList();
    documentList_->setObjectName(QStringLiteral("documentList"));
    listCell->addWidget(documentList_, 0, 0);
    loadingMoreStrip_ = new LoadingMoreStrip;
    loadingMoreStrip_->setObjectName(QStringLiteral("loadingMore"));
    listCell->addWidget(loadingMoreStrip_, 0, 0, Qt::AlignBottom);
    documents->addLayout(listCell, 1);
    body->addWidget(documentPane);
    body->addWidget(new HorizontalGap(kPaneGap));
    // The pane stays for the life of the dialog; renderSegments swaps the single content widget
    // inside it.
    segmentPane_ = new QWidget;
    auto* segments = new QVBoxLayout(segmentPane_);
    segments->setContentsMargins(0, 0, 0, 0);
    body->addWidget(segmentPane_, 1);
    column->addLayout(body, 1);
    column->addWidget(new VerticalGap(kSectionGap));

    auto* footer = new QHBoxLayout;
    footer->setSpacing(kButtonGap);
    footer->addStretch(1);
    GeneralButton::Params cancelParams;
    cancelParams.type = ButtonType::outline;
    cancelParams.text = QStringLiteral("取消");
    cancelParams.onPressed = [this] { close(); };
    cancel_ = new GeneralButton(std::move(cancelParams));
    cancel_->setObjectName(QStringLiteral("cancelSelection"));
    footer->addWidget(cancel_);
    GeneralButton::Params confirmParams;
    confirmParams.type = ButtonType::primary;
    confirmParams.text = QStringLiteral("确定");
    confirmParams.onPressed = [this] { confirmMemorySelection(); };
    confirm_ = new GeneralButton(std::move(confirmParams));
    confirm_->setObjectName(QStringLiteral("confirmSelection"));
    footer->addWidget(confirm_);
    column->addLayout(footer);
    modes_->addWidget(choosingPage_);

    // A drag reports its movement through valueChanged. The release is watched too, since letting
    // go of the handle at the end of the list changes no value and would otherwise not be checked.
    QScrollBar* bar = documentList_->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { loadMoreMemoryDocumentsOnScroll(); });
    connect(bar, &QScrollBar::sliderReleased, this, [this] { loadMoreMemoryDocumentsOnScroll(); });

    // Opens on the first document of the given selection. The test for emptiness has to come
    // first, as begin() of an empty map has nothing to read.
    if (!shownDocumentId_ && !selected_.isEmpty())
        shownDocumentId_ = selected_.begin()->first;
    // The state is copied, so later clicks can render from state_ without asking the bloc. close()
    // cancels this subscription.
    subscription_ = bloc_->listen([this](const MemoryState& state) {
        state_ = state;
        render();
    });
    // Draws the state read at construction, without waiting for the bloc to send another.
    render();
}

MemorySelectionDialog::~MemorySelectionDialog() = default;

// False both for a document whose segments were never received and for one whose list is empty.
// loadSegmentsIfNeeded relies on this, so a document with an empty list is asked for again at the
// next tap.
bool MemorySelectionDialog::holdsSegments(const QString& documentId) const
{
    const QList<MemorySegment>* segments = state_.docSegments.find(documentId);
    return segments && !segments->isEmpty();
}

void MemorySelectionDialog::selectMemoryDocument(const QString& documentId)
{
    shownDocumentId_ = documentId;
    // Rendering before the load moves the highlight and the title at once; the spinner follows
    // from loadSegmentsIfNeeded.
    render();
    runDetached(loadSegmentsIfNeeded(QPointer<MemorySelectionDialog>(this), documentId));
}

// Static, with its parameters by value, because it runs on after the caller has returned: the
// dialog may be deleted during the wait, and the id belongs to a row that the next render
// replaces.
QCoro::Task<> MemorySelectionDialog::loadSegmentsIfNeeded(QPointer<MemorySelectionDialog> dialog, QString documentId)
{
    // Ends without an event when the dialog is gone, when a wait is already under way or when the
    // segments are held.
    if (!dialog || dialog->loadingSegments_ || dialog->holdsSegments(documentId))
        co_return;
    // Set and rendered before the request, since renderSegments shows the spinner for as long as
    // this flag is on.
    dialog->loadingSegments_ = true;
    dialog->render();
    // An exception from the bloc is kept until the flag has been cleared. Leaving straight away
    // would leave the flag set, and with it the spinner, and further loads would be refused.
    std::exception_ptr failure;
    try {
        dialog->bloc_->add(MemoryEventFetchSegments{documentId});
    } catch (...) {
        failure = std::current_exception();
    }
    // A fixed wait, not the end of the request: later segments come with a
    // later state of the bloc.
    co_await Clock::instance().delay(kSegmentWaitMs);
    // Checked anew, as the dialog may have been deleted while the coroutine was suspended.
    if (dialog) {
        dialog->loadingSegments_ = false;
        dialog->render();
    }
    // Passed on to whoever awaits this. In toggleDocumentOn it ends the coroutine before anything
    // is selected.
    if (failure)
        std::rethrow_exception(failure);
}

// Ticking may need the segments first and so goes through a coroutine; unticking takes effect at
// once and drops the whole choice for the document.
void MemorySelectionDialog::toggleMemoryDocument(const QString& documentId, bool on)
{
    if (on) {
        runDetached(toggleDocumentOn(QPointer<MemorySelectionDialog>(this), documentId));
        return;
    }
    selected_.remove(documentId);
    render();
}

// Waits for the segments if need be, then chooses all of them: a document with 5 segments gets 5
// ids, and its badge reads "5段".
QCoro::Task<> MemorySelectionDialog::toggleDocumentOn(QPointer<MemorySelectionDialog> dialog, QString documentId)
{
    co_await loadSegmentsIfNeeded(dialog, documentId);
    // The first await may have outlived the dialog, so nothing of it may be touched before this
    // test.
    if (!dialog)
        co_return;
    // Without segments at the end of the wait nothing is selected. The render below then builds
    // the check box from selected_ again, which undoes the tick the user's click has put there.
    if (dialog->holdsSegments(documentId)) {
        OrderedSet<QString> all;
        for (const MemorySegment& segment : *dialog->state_.docSegments.find(documentId))
            all.insert(segment.id);
        dialog->selected_.insert(documentId, std::move(all));
        dialog->shownDocumentId_ = documentId;
    }
    dialog->render();
}

void MemorySelectionDialog::toggleMemorySegment(const QString& segmentId, bool on)
{
    // Segments are chosen under the shown document, so without one there is no key to store the id
    // under.
    if (!shownDocumentId_)
        return;
    const QString& document = *shownDocumentId_;
    if (on) {
        // The first segment chosen creates the document's entry in the map.
        selected_[document].insert(segmentId);
    } else if (OrderedSet<QString>* chosen = selected_.find(document)) {
        // An entry that has lost its last segment is removed, because buildDocumentRow ticks a
        // document for having an entry at all. An empty set left behind would show as ticked with
        // "0段".
        chosen->remove(segmentId);
        if (chosen->isEmpty())
            selected_.remove(document);
    }
    render();
}

// Chooses all segments unless they are all chosen already, in which case it clears them. With 2 of
// 3 chosen a click gives 3, and the next click gives none.
void MemorySelectionDialog::toggleAllSegments()
{
    if (!shownDocumentId_)
        return;
    const QString& document = *shownDocumentId_;
    const QList<MemorySegment> segments = state_.docSegments.value(document);
    const OrderedSet<QString> chosen = selected_.value(document);
    // Starts true and falls at the first segment not chosen. A list without segments therefore
    // counts as all chosen, but renderSegments offers the button only where there are some.
    bool allChosen = true;
    OrderedSet<QString> all;
    for (const MemorySegment& segment : segments) {
        all.insert(segment.id);
        allChosen = allChosen && chosen.contains(segment.id);
    }
    if (allChosen)
        selected_.remove(document);
    else
        selected_.insert(document, std::move(all));
    render();
}

void MemorySelectionDialog::confirmMemorySelection()
{
    // The ids are handed over as they stand, while contents is looked up in the current state.
    // With 3 ids of which 1 is no longer held, the result has 3 ids and 2 contents, so the two
    // can't be paired by position.
    MemorySelection selection;
    selection.selectedSegments = selected_;
    // The contents follow the order in which selected_ is iterated, not the order of the bloc's
    // lists.
    for (const auto& [document, chosen] : selected_) {
        const QList<MemorySegment> segments = state_.docSegments.value(document);
        for (const QString& id : chosen) {
            for (const MemorySegment& segment : segments) {
                if (segment.id == id) {
                    selection.contents.append(segment.content);
                    // The first match is enough, so one id adds at most one content.
                    break;
                }
            }
        }
    }
    // The callback may be empty, and calling an empty std::function throws.
    if (onConfirm_)
        onConfirm_(selection);
    close();
}

// Cancels the subscription first, so that no later state rebuilds the rows of a dialog that is on
// its way out.
void MemorySelectionDialog::close()
{
    subscription_.cancel();
    closeModalDialog(this);
}

// Asks for the next page near the end of the list: with a maximum of 900 the request starts at a
// value of 800. A further scroll inside that range adds another event as long as the last state
// says there is more.
void MemorySelectionDialog::loadMoreMemoryDocumentsOnScroll()
{
    const QScrollBar* bar = documentList_->verticalScrollBar();
    if (bar->value() >= bar->maximum() - kLoadMoreDistance && state_.hasMore)
        bloc_->add(MemoryEventFetchNextPage{});
}

// isVisible() also depends on the parents, so this is false as long as the dialog itself is not on
// screen.
bool MemorySelectionDialog::showsLoadingMore() const
{
    return modes_->currentWidget() == choosingPage_ && loadingMoreStrip_->isVisible();
}

// Found by the object name that buildDocumentRow sets. The pointer serves only until the next
// render, which replaces the rows; the old ones are no longer children of the dialog then, as
// takeWidget() unparents them.
QCheckBox* MemorySelectionDialog::documentCheckBox(const QString& documentId) const
{
    return findChild<QCheckBox*>(QStringLiteral("documentCheck:") + documentId);
}

QWidget* MemorySelectionDialog::documentRow(const QString& documentId) const
{
    return findChild<QWidget*>(QStringLiteral("document:") + documentId);
}

QCheckBox* MemorySelectionDialog::segmentCheckBox(const QString& segmentId) const
{
    return findChild<QCheckBox*>(QStringLiteral("segmentCheck:") + segmentId);
}

// Rebuilds what is shown from the fields alone, so any change to them must be followed by a call
// to this.
void MemorySelectionDialog::render()
{
    if (state_.documents.isEmpty()) {
        // Without documents, loading decides between the spinner and the empty text. The choosing
        // page is left as it was and is rebuilt once documents arrive.
        modes_->setCurrentWidget(state_.isLoading ? waitingPage_ : emptyPage_);
        return;
    }
    modes_->setCurrentWidget(choosingPage_);
    renderDocuments();
    renderSegments();
}

void MemorySelectionDialog::renderDocuments()
{
    // The cast holds because the constructor made this widget with text().
    static_cast<GeneralText*>(documentHeaderCount_)
        ->setText(QString::number(state_.documents.size()) + QStringLiteral("个文档"));
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const MemoryDocument& document : state_.documents)
        column->addWidget(buildDocumentRow(document));
    // The stretch takes the spare height, so a short list stays at the top.
    column->addStretch(1);
    // Restoring the position is no scroll of the user's.
    const QSignalBlocker quiet(documentList_->verticalScrollBar());
    replaceContent(documentList_, rows);
    documentRows_ = rows;
    loadingMoreStrip_->setVisible(state_.isLoadingMore);
    // Keeps the strip above the list, its neighbour in the same grid cell.
    loadingMoreStrip_->raise();
}

QWidget* MemorySelectionDialog::buildDocumentRow(const MemoryDocument& document)
{
    // The handlers below capture this copy, since the document reference is good only during the
    // call.
    const QString id = document.id;
    // An optional without a value equals no id, so with no document shown no row is highlighted.
    const bool shown = shownDocumentId_ == id;
    auto* row = new TapRow([this, id] { selectMemoryDocument(id); }, shown);
    row->setObjectName(QStringLiteral("document:") + id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(kRowPadding);
    line->setSpacing(kMemorySelectionDialogRowSpacing);
    // Having an entry ticks the box, even if only part of the document is chosen; the badge tells
    // how much. With 2 of 5 segments chosen the box is ticked and the badge reads "2段".
    const OrderedSet<QString>* chosen = selected_.find(id);
    auto* check = new QCheckBox;
    check->setObjectName(QStringLiteral("documentCheck:") + id);
    check->setChecked(chosen != nullptr);
    // clicked comes from the user and not from setChecked() above, so building a row toggles
    // nothing.
    connect(check, &QCheckBox::clicked, this, [this, id](bool on) { toggleMemoryDocument(id, on); });
    line->addWidget(check);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = text(document.displayName(), kRowTitleFontSize, shown ? 600 : 500);
    if (shown)
        title->setColor(themeOf(this).colors.primary);
    texts->addWidget(title);
    auto* subtitle = text(QString::number(document.wordCount) + QStringLiteral("字"), kRowSubtitleFontSize);
    subtitle->setColor(themeOf(this).colors.hint);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    if (chosen) {
        auto* badge = new CountBadge(QString::number(chosen->size()) + QStringLiteral("段"));
        badge->setObjectName(QStringLiteral("badge:") + id);
        line->addWidget(badge, 0, Qt::AlignVCenter);
    }
    return row;
}

void MemorySelectionDialog::renderSegments()
{
    // Both point into the content that is about to go. They stay null unless this pass builds them
    // anew, which is how selectAllButton() reports that there is no button.
    selectAll_ = nullptr;
    segmentList_ = nullptr;
    // Deleted later rather than now, because the click that led here may come from a check box or
    // the select-all button inside it.
    if (segmentContent_) {
        segmentContent_->hide();
        segmentContent_->deleteLater();
    }
    segmentContent_ = new QWidget;
    segmentPane_->layout()->addWidget(segmentContent_);
    auto* column = new QVBoxLayout(segmentContent_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kHeaderGap);
    if (!shownDocumentId_) {
        auto* hint = text(QStringLiteral("请选择左侧文档查看记忆片段"), kRowTitleFontSize);
        hint->setObjectName(QStringLiteral("segmentHint"));
        column->addWidget(centredBox(hint), 1);
        return;
    }
    const QString document = *shownDocumentId_;
    QString title;
    for (const MemoryDocument& d : state_.documents)
        if (d.id == document)
            title = d.displayName();
    const QList<MemorySegment>* segments = state_.docSegments.find(document);
    const OrderedSet<QString> chosen = selected_.value(document);

    auto* header = new QHBoxLayout;
    auto* shownTitle = text(title, kPaneTitleFontSize, 700, kShownTitleLines);
    shownTitle->setObjectName(QStringLiteral("shownTitle"));
    header->addWidget(shownTitle, 1, Qt::AlignVCenter);
    if (segments && !segments->isEmpty()) {
        header->addWidget(text(QString::number(segments->size()) + QStringLiteral("个片段"), kRowSubtitleFontSize), 0,
                          Qt::AlignVCenter);
        // The same test as in toggleAllSegments, so the icon tells what a click will do: clear
        // when ticked, choose all when empty.
        bool allChosen = true;
        for (const MemorySegment& segment : *segments)
            allChosen = allChosen && chosen.contains(segment.id);
        GeneralButton::Params params;
        params.size = ButtonSize::small;
        params.type = ButtonType::text;
        params.text = QStringLiteral("全选");
        params.icon = new QLabel(allChosen ? kTickedBox : kEmptyBox);
        params.icon->setObjectName(QStringLiteral("selectAllIcon"));
        params.onPressed = [this] { toggleAllSegments(); };
        selectAll_ = new GeneralButton(std::move(params));
        selectAll_->setObjectName(QStringLiteral("selectAll"));
        header->addWidget(selectAll_, 0, Qt::AlignVCenter);
    }
    column->addLayout(header);
    column->addWidget(new HorizontalDivider);

    // The spinner stands for this dialog's own wait, even if the segments arrive before it ends,
    // and for a bloc that is loading and has no list for the document. An empty list that was
    // received leads to the text for no segments instead.
    const bool waiting = loadingSegments_ || (state_.isLoading && !segments);
    if (waiting) {
        column->addWidget(centredBox(new LoadingSpinner(kMemorySelectionDialogSpinnerSize, QColor(), kMemorySelectionDialogSpinnerStroke)), 1);
    } else if (segments && !segments->isEmpty()) {
        segmentList_ = scrollList();
        segmentList_->setObjectName(QStringLiteral("segmentList"));
        auto* rows = new QWidget;
        auto* list = new QVBoxLayout(rows);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        for (const MemorySegment& segment : *segments)
            list->addWidget(buildSegmentRow(segment, chosen));
        list->addStretch(1);
        replaceContent(segmentList_, rows);
        column->addWidget(segmentList_, 1);
    } else {
        auto* none = text(QStringLiteral("暂无记忆片段"), kRowTitleFontSize);
        none->setObjectName(QStringLiteral("noSegments"));
        column->addWidget(centredBox(none), 1);
    }
}

QWidget* MemorySelectionDialog::buildSegmentRow(const MemorySegment& segment, const OrderedSet<QString>& chosen)
{
    auto* row = new QWidget;
    row->setToolTip(segment.content);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(kRowPadding);
    line->setSpacing(kMemorySelectionDialogRowSpacing);
    auto* check = new QCheckBox;
    const QString id = segment.id;
    check->setObjectName(QStringLiteral("segmentCheck:") + id);
    check->setChecked(chosen.contains(id));
    // As with the documents, only a user's click gets here; the id is captured by value because
    // the segment is a reference.
    connect(check, &QCheckBox::clicked, this, [this, id](bool on) { toggleMemorySegment(id, on); });
    // Keeps the box beside the first line when the content takes up to three.
    line->addWidget(check, 0, Qt::AlignTop);
    auto* content = text(segment.content, kSegmentFontSize, 400, kSegmentLines);
    content->setObjectName(QStringLiteral("segmentContent"));
    line->addWidget(content, 1);
    return row;
}

// Paints the rounded surface the pages lie on; the window has no background of its own.
void MemorySelectionDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeOf(this).colorScheme().surface);
    painter.drawRoundedRect(QRectF(rect()), kMemorySelectionDialogCornerRadius, kMemorySelectionDialogCornerRadius);
}

// Paint events read the theme afresh, but colours given to labels with setColor() stay as they
// were, so a palette change has to build the rows again.
void MemorySelectionDialog::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // The row colours are taken when the rows are built.
    if (event->type() == QEvent::PaletteChange && bloc_)
        render();
}

// The choice reaches the caller through onConfirm, not through the task, which finishes in the
// same way however the dialog was closed.
QCoro::Task<> showMemorySelectionDialog(std::shared_ptr<MemoryDocumentsBloc> bloc, MemorySelection selection,
                                        MemorySelectionDialog::OnConfirm onConfirm, QWidget* context)
{
    auto* dialog = new MemorySelectionDialog(std::move(bloc), std::move(selection), std::move(onConfirm));
    co_await showModalDialog(dialog, context);
}

} // namespace mofan
