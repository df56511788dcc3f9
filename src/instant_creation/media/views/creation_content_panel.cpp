/*
 * Shows a creation's text as it comes in and, once it is finished and has a call record, as an
 * editable output. The host's params, the finished flag and the stream's errors all lead to
 * redraw(), which picks one face and hides the others. The live view belongs to one stream and is
 * replaced with it; the editable view belongs to one pair of creation and call record and is kept
 * while that pair stays, so the user's edits survive new params.
 */
#include "instant_creation/media/views/creation_content_panel.h"

#include "instant_creation/output/views/editable_long_text_output.h"
#include "kit/feedback/skeleton_boxes.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kContentPanelHeaderIcon = 24;
constexpr int kContentPanelHeaderGap = spaceStep::kSm;
constexpr int kContentPanelSectionGap = spaceStep::kMd;

// A null id is written out as "null", while an empty one stays empty.
QString idOrNull(const QString& id)
{
    return id.isNull() ? QStringLiteral("null") : id;
}

} // namespace

QString CreationContentPanel::cacheKeyFor(const Nullable<TDWIMAiRagCreation>& creation,
                                          const Nullable<TDWIMAiCardCallRecord>& callRecord)
{
    // A creation "a1" without a call record gives "a1-null"; with neither the key is "null-null",
    // so it is never empty.
    return (creation ? idOrNull(creation->id) : QStringLiteral("null")) + QLatin1Char('-')
        + (callRecord ? idOrNull(callRecord->id) : QStringLiteral("null"));
}

CreationContentPanel::CreationContentPanel(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("creationContentPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kContentPanelSectionGap);

    auto* header = new QHBoxLayout();
    header->setSpacing(kContentPanelHeaderGap);
    header->addWidget(new SvgIcon(QStringLiteral("assets/icons/24x/ai_generate_text.svg"),
                                  QSize(kContentPanelHeaderIcon, kContentPanelHeaderIcon)));
    auto* title = new QLabel(kCreationContentTitle, this);
    title->setObjectName(QStringLiteral("creationContentTitle"));
    QFont font = title->font();
    font.setPixelSize(typeStep::kHeadlineSmall);
    title->setFont(font);
    header->addWidget(title, 1);
    column->addLayout(header);

    body_ = new QVBoxLayout();
    body_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(body_, 1);

    skeleton_ = new SkeletonBoxes(1, SkeletonBoxes::kFullWidth, kSkeletonHeight, this);
    skeleton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    skeleton_->setFixedHeight(kSkeletonHeight);
    body_->addWidget(skeleton_);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("creationContentNotice"));
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    body_->addWidget(notice_);
    keptHolder_ = new QWidget(this);
    auto* kept = new QVBoxLayout(keptHolder_);
    kept->setContentsMargins(kKeptViewInset, kKeptViewInset, kKeptViewInset, kKeptViewInset);
    body_->addWidget(keptHolder_);

    // The stream comes before the redraw, because redraw() may have to show the live frame that
    // followStream() makes.
    listenToFinished();
    followStream(params_.output);
    redraw();
}

CreationContentPanel::~CreationContentPanel() = default;

// Without a flag the creation counts as unfinished.
bool CreationContentPanel::isFinished() const
{
    return params_.finished && params_.finished->value();
}

QString CreationContentPanel::noticeText() const
{
    return notice_->text();
}

// Moves the subscription to the current flag; the old one is cancelled first, so a replaced flag
// can no longer redraw the panel.
void CreationContentPanel::listenToFinished()
{
    finishedChanges_.cancel();
    if (!params_.finished)
        return;
    QPointer<CreationContentPanel> self(this);
    finishedChanges_ = params_.finished->listen([self](bool) {
        if (self)
            self->redraw();
    });
}

// Starts afresh for the current stream: the old subscription, its error and its live view go
// first. Without a stream no live view is made, and liveFrame_ stays null.
void CreationContentPanel::followStream(const QList<TextChunkEvent>& earlier)
{
    streamErrors_.cancel();
    streamError_.reset();
    if (liveFrame_) {
        body_->removeWidget(liveFrame_);
        // Hidden at once, since deleteLater() removes it only when control is back in the event
        // loop.
        liveFrame_->hide();
        liveFrame_->deleteLater();
        liveFrame_ = nullptr;
        live_ = nullptr;
    }
    const std::shared_ptr<CreationOutputStream> stream = params_.outputStream;
    if (!stream)
        return;
    QPointer<CreationContentPanel> self(this);
    // This subscription only keeps track of errors for the notice; the pieces reach the live view
    // through its own subscription below.
    streamErrors_ = stream->listen({.onEvent =
                                        [self](const TextChunkEvent&) {
                                            // A piece after an error: the stream goes on.
                                            if (self && self->streamError_) {
                                                self->streamError_.reset();
                                                self->redraw();
                                            }
                                        },
                                    .onError =
                                        [self](const QString& error) {
                                            if (!self)
                                                return;
                                            self->streamError_ = error;
                                            self->redraw();
                                        },
                                    .onDone = {}});
    // The live view listens from now on; what came before it is handed to
    // it first, so no piece is lost whenever the panel was made.
    LiveStream<TextChunkEvent> source = [stream, earlier](LiveStreamListeners<TextChunkEvent> listeners) {
        // The earlier pieces are replayed before the listeners are handed over, because the move
        // below leaves nothing to call.
        if (listeners.onEvent)
            for (const TextChunkEvent& piece : earlier)
                listeners.onEvent(piece);
        return stream->listen(std::move(listeners));
    };
    // When the host gives no finished flag, the view gets one of its own.
    live_ = new LongTextStreamView(std::move(source), params_.finished ? params_.finished : std::make_shared<CompletedFlag>(),
                                   params_.services.clock);
    liveFrame_ = new StreamingOutputFrame(live_, themeOf(this).isDark(), this);
    // Stays hidden until redraw() chooses the streaming face.
    liveFrame_->hide();
    body_->insertWidget(body_->indexOf(notice_), liveFrame_);
}

// Everything compared with the old params is worked out before the move. The flag and the stream
// are followed anew only when they are other objects, so an unchanged stream keeps its live view
// and what it has shown.
void CreationContentPanel::setParams(Params params)
{
    const QString key = cacheKeyFor(params.creation, params.callRecord);
    // Tests for the same list data, not equal contents: a separately built list with the same
    // pieces counts as changed. That costs only an extra update, as the kept view is tied to its
    // key.
    const bool sameOutput = params.output.isSharedWith(params_.output);
    const bool newStream = params.outputStream != params_.outputStream;
    const bool newFlag = params.finished != params_.finished;
    const QList<TextChunkEvent> earlier = params.output;
    params_ = std::move(params);
    if (newFlag)
        listenToFinished();
    if (newStream)
        followStream(earlier);
    // cacheKey_ is set only for a finished creation with a call record. Before that it is empty
    // and matches no key, so the update runs on every call.
    if (!(key == cacheKey_ && sameOutput && updatedOnce_)) {
        updatePreviewWidget();
        updatedOnce_ = true;
    }
    redraw();
}

// Keeps, replaces or drops the editable view. With an unchanged key only the creation is passed
// on; new text chunks are not, as they would compete with the user's edits.
void CreationContentPanel::updatePreviewWidget()
{
    if (isFinished() && params_.callRecord) {
        const QString key = cacheKeyFor(params_.creation, params_.callRecord);
        cacheKey_ = key;
        if (kept_ && keptKey_ == key) {
            // The same key keeps the output and the user's edits.
            kept_->setCreation(params_.creation);
            return;
        }
        // Another key means another creation or call record, so the old view goes, edits included.
        dropKeptView();
        EditableLongTextOutput::Params output;
        output.textChunks = params_.output;
        output.record = *params_.callRecord;
        output.creation = params_.creation;
        output.services = params_.services;
        output.editorOptions = params_.editorOptions;
        kept_ = new EditableLongTextOutput(std::move(output), keptHolder_);
        keptHolder_->layout()->addWidget(kept_);
        keptKey_ = key;
        return;
    }
    // Unfinished or without a call record there is nothing to edit.
    dropKeptView();
}

void CreationContentPanel::dropKeptView()
{
    if (!kept_)
        return;
    keptHolder_->layout()->removeWidget(kept_);
    kept_->hide();
    kept_->deleteLater();
    kept_ = nullptr;
    keptKey_.clear();
}

// The order of the tests decides the face. A finished creation with a call record, for example,
// shows its output even if the stream is gone or ended in an error.
void CreationContentPanel::redraw()
{
    // Looks at the host's output, not at the stream: the skeleton stays until the params bring at
    // least one piece.
    if (params_.output.isEmpty()) {
        face_ = Face::skeleton;
        showOnly(skeleton_);
        return;
    }
    if (isFinished() && params_.callRecord) {
        // The flag can turn true between two setParams() calls, and then the editable view has not
        // been built yet.
        if (!kept_)
            updatePreviewWidget();
        face_ = Face::finished;
        showOnly(keptHolder_);
        return;
    }
    if (!params_.outputStream) {
        face_ = Face::noStream;
        notice_->setText(kCreationNoStreamText);
        showOnly(notice_);
        return;
    }
    // The error is cleared by the next piece, which brings the live view back.
    if (streamError_) {
        face_ = Face::streamError;
        notice_->setText(kCreationStreamErrorPrefix + *streamError_);
        showOnly(notice_);
        return;
    }
    face_ = Face::streaming;
    showOnly(liveFrame_);
}

void CreationContentPanel::showOnly(QWidget* shown)
{
    // liveFrame_ is null while there is no stream, hence the check. The casts give the list one
    // element type.
    for (QWidget* candidate : {static_cast<QWidget*>(skeleton_), static_cast<QWidget*>(notice_),
                               static_cast<QWidget*>(liveFrame_), keptHolder_}) {
        if (candidate)
            candidate->setVisible(candidate == shown);
    }
}

void CreationContentPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The frame was told dark or light when it was made, so it has to be told again when the theme
    // changes.
    if (event->type() == QEvent::PaletteChange && liveFrame_)
        liveFrame_->setDark(themeOf(this).isDark());
}

} // namespace mofan
