/*
 * Opens a creation's text in a document editor, tracks whether it differs from a baseline
 * document, and offers save, restore, undo, redo and leave. A queued load makes the editor state
 * and the baseline; finishLoading() then puts the editor in and listens to its transactions, each
 * of which is compared with the baseline. Save and restore run as detached tasks on the shared
 * host_, which reports back through its changed and onExit callbacks. refresh() turns the
 * resulting flags into the visible body, button states and box height. The owner learns of an
 * ending through onClose and has to act on it.
 */
#include "instant_creation/output/views/output_editor_page.h"

#include "instant_creation/output/views/output_pieces.h"

#include "instant_creation/actions/services/creation_answer_images.h"
#include "instant_creation/actions/views/output_actions.h"
#include "instant_creation/engine/services/creation_output.h"

#include "ai_editing/assistant/ai_result_to_document.h"
#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "editor/page/document_editor_page.h"
#include "kit/animation/clock_animation.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "platform/editor/model/document.h"
#include "platform/editor/model/stored_form.h"
#include "platform/editor/state/editor_state.h"
#include "records/json_read.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace mofan {

namespace {

constexpr double kOutputEditorRadius = 12;
constexpr int kOutputEditorHeaderPadding = spaceStep::kLg;
constexpr int kOutputEditorHeaderGap = spaceStep::kSm;
constexpr int kOutputEditorTitleSize = typeStep::kSubtitle; // 16
constexpr int kOutputEditorTitleWeight = 500;
constexpr int kOutputEditorSaveIconSize = 16;
constexpr int kOutputEditorSaveKeysSize = typeStep::kMicro + 1; // 11: a notch under the label
constexpr int kOutputEditorBadgeInset = spaceStep::kSm; // 8 from the box's top and right
constexpr int kOutputEditorBadgeIconSize = 14;
constexpr int kOutputEditorBadgeHeight = 24;
constexpr int kOutputEditorFooterPadding = spaceStep::kMd;
constexpr int kOutputEditorHistoryButton = 32;
constexpr int kOutputEditorHistoryIcon = 18;
constexpr int kOutputEditorSpinnerSize = 28;
constexpr qint64 kOutputEditorFocusDelayMs = 300;
// The editor's text sits 48 from the start (the block bar stands there) and
// 60 from the end of its box.
constexpr QMarginsF kOutputEditorPadding{48, 0, 60, 0};

const QString kOutputEditorTitle = QStringLiteral("内容编辑");
const QString kOutputEditorSaveText = QStringLiteral("保存");
const QString kOutputEditorLoadingText = QStringLiteral("正在加载编辑器...");
const QString kOutputEditorModifiedText = QStringLiteral("已修改");
const QString kOutputEditorUndoText = QStringLiteral("回退");
const QString kOutputEditorRedoText = QStringLiteral("前进");
const QString kOutputEditorLoadFailed = QStringLiteral("编辑器加载失败");
const QString kOutputEditorLoadFailedPrefix = QStringLiteral("初始化编辑器失败: ");

// The card the page lies in: rounded, in the surface colour, with a hairline.
class OutputEditorCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = themeOf(this);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kOutputEditorRadius, kOutputEditorRadius);
        p.fillPath(path, theme.colorScheme().surface);
        p.setPen(QPen(theme.colors.divider, 1));
        p.drawPath(path);
    }
};

// The header and footer bars: a divider line on the side facing the editor,
// and behind the save button, while it is active, a soft shadow.
class OutputEditorBar : public QWidget {
public:
    OutputEditorBar(bool lineBelow, QWidget* parent = nullptr) : QWidget(parent), lineBelow_(lineBelow) {}
    void setShadowUnder(QWidget* widget) { shadowUnder_ = widget; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = themeOf(this);
        // The bar paints the shadow because a child widget cannot draw outside its own rectangle.
        // Whoever enables or disables the button must therefore also update the bar, as refresh()
        // does with header_.
        if (shadowUnder_ && shadowUnder_->isEnabled() && shadowUnder_->isVisible()) {
            // A few widening rounded rings, each fainter: a shadow 2 below.
            const QRectF box = QRectF(shadowUnder_->geometry()).translated(0, 2);
            // The rings overlap, so the tint adds up towards the middle: at the outer edge only
            // ring 4 covers a pixel, at 0.07, while under the button all four do, about 0.25
            // together (1 - 0.93^4). The corner radius grows with the ring, from 9 to 12, to keep
            // the curves parallel.
            for (int ring = 1; ring <= 4; ++ring) {
                QPainterPath path;
                path.addRoundedRect(box.adjusted(-ring, -ring, ring, ring), 8 + ring, 8 + ring);
                p.fillPath(path, withOpacity(theme.colorScheme().primary, 0.07));
            }
        }
        p.setPen(QPen(theme.colors.divider, 1));
        // The half pixel puts the 1 wide line on one row: in a bar 56 high it lies at 55.5, the
        // last row, for the header, and at 0.5, the first row, for the footer.
        const double y = lineBelow_ ? height() - 0.5 : 0.5;
        p.drawLine(QPointF(0, y), QPointF(width(), y));
    }

private:
    bool lineBelow_;
    QPointer<QWidget> shadowUnder_;
};

// "已修改" with its icon, in the orange of edits on a faint tint of it.
class OutputEditorModifiedBadge : public QWidget {
public:
    explicit OutputEditorModifiedBadge(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("outputEditorModifiedBadge"));
        // The badge floats over the editor's top right corner, so clicks have to pass through to
        // the text below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kSm, 0, spaceStep::kSm, 0);
        row->setSpacing(spaceStep::kXs);
        icon_ = materialIcon(material::kEditNote, kOutputEditorBadgeIconSize);
        row->addWidget(icon_, 0, Qt::AlignVCenter);
        text_ = new GeneralText({.text = kOutputEditorModifiedText, .fontSize = typeStep::kCaption, .fontWeight = 500,
                                 .maxLines = 1});
        row->addWidget(text_, 0, Qt::AlignVCenter);
        setFixedHeight(kOutputEditorBadgeHeight);
        applyColours();
    }
    GeneralText* text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = themeOf(this).fixedColors.warningButton;
        QPainterPath path;
        const double radius = height() / 2.0;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        // The opaque surface colour goes first; with the 0.12 tint alone the editor's text would
        // show through the badge.
        p.fillPath(path, themeOf(this).colorScheme().surface);
        p.fillPath(path, withOpacity(accent, 0.12));
        p.setPen(QPen(withOpacity(accent, 0.5), 1));
        p.drawPath(path);
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            applyColours();
    }

private:
    void applyColours()
    {
        const QColor accent = themeOf(this).fixedColors.warningButton;
        // The cast relies on icon_ being assigned from materialIcon() and nothing else.
        static_cast<SvgIcon*>(icon_)->setColor(accent);
        text_->setColor(accent);
    }

    QWidget* icon_ = nullptr;
    GeneralText* text_ = nullptr;
};

// Laid over the card while it fades in: the card's colour, clearing.
class OutputEditorVeil : public QWidget {
public:
    // The veil is a child of the card but not in its layout, so its size does not follow by
    // itself: finishLoading() sets it once and the page's event filter repeats it when the card is
    // resized.
    explicit OutputEditorVeil(QWidget* card) : QWidget(card)
    {
        setObjectName(QStringLiteral("outputEditorVeil"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    double cover() const { return cover_; }
    void setCover(double cover)
    {
        // A cover of 1 hides the card fully and 0 leaves it clear. Animation ticks that do not
        // change the value cost no repaint.
        if (cover_ == cover)
            return;
        cover_ = cover;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (cover_ <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kOutputEditorRadius, kOutputEditorRadius);
        p.fillPath(path, withOpacity(themeOf(this).colorScheme().surface, cover_));
    }

private:
    double cover_ = 1;
};

QString exceptionMessage(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

QString outputEditorSaveKeysText()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("(⌘+S)");
#else
    return QStringLiteral("(Ctrl+S)");
#endif
}

// The page builds its whole face here but no editor yet. host_ is shared because save and restore
// tasks take it and may still run when the page is gone; for the same reason its callbacks, like
// the button handlers, go through a QPointer.
OutputEditorPage::OutputEditorPage(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)),
      clock_(params_.services.clock ? params_.services.clock : Clock::sharedInstance()),
      host_(std::make_shared<OutputActionHost>())
{
    setObjectName(QStringLiteral("outputEditorPage"));
    setFocusPolicy(Qt::StrongFocus);
    QPointer<OutputEditorPage> self(this);
    host_->context = this;
    host_->creation = params_.creation;
    host_->callRecord = params_.record;
    host_->likeState = params_.record.like;
    host_->services = params_.services.actions;
    // A restore's end (or a restore with nothing to restore) leaves editing.
    host_->onExit = [self] {
        if (!self)
            return;
        // The stored text is updated before leave(), since leave() hands control to the owner,
        // which may delete the page. Nothing may touch the page after it.
        self->reEditedOnServer(QString());
        self->leave(OutputEditorExit::restored);
    };
    host_->changed = [self] {
        if (self)
            self->hostChanged();
    };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    card_ = new OutputEditorCard(this);
    card_->setObjectName(QStringLiteral("outputEditorCard"));
    card_->installEventFilter(this);
    outer->addWidget(card_);
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: the title, then on the right the leave and save buttons.
    auto* header = new OutputEditorBar(true);
    header_ = header;
    header_->setObjectName(QStringLiteral("outputEditorHeader"));
    header_->setFixedHeight(kHeaderHeight);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(kOutputEditorHeaderPadding, 0, kOutputEditorHeaderPadding, 0);
    headerRow->setSpacing(kOutputEditorHeaderGap);
    title_ = new GeneralText({.text = kOutputEditorTitle,
                              .fontSize = kOutputEditorTitleSize,
                              .fontWeight = kOutputEditorTitleWeight,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis});
    headerRow->addWidget(title_, 1, Qt::AlignVCenter);

    auto* saveLabel = new QWidget;
    auto* saveLabelRow = new QHBoxLayout(saveLabel);
    saveLabelRow->setContentsMargins(0, 0, 0, 0);
    saveLabelRow->setSpacing(spaceStep::kXs);
    saveText_ = new GeneralText({.text = kOutputEditorSaveText, .fontSize = typeStep::kCaption, .maxLines = 1});
    saveKeys_ = new GeneralText({.text = outputEditorSaveKeysText(), .fontSize = kOutputEditorSaveKeysSize,
                                 .maxLines = 1});
    saveLabelRow->addWidget(saveText_, 0, Qt::AlignVCenter);
    saveLabelRow->addWidget(saveKeys_, 0, Qt::AlignVCenter);
    saveIcon_ = materialIcon(material::kCheck, kOutputEditorSaveIconSize);
    save_ = new GeneralButton({.size = ButtonSize::small,
                               .type = ButtonType::primary,
                               .onPressed =
                                   [self] {
                                       // The flag is checked again at the press, so a save starts
                                       // only while the document differs from the baseline. The
                                       // task gets host_ rather than the page and so does not
                                       // depend on the page's lifetime.
                                       if (self && self->isModified())
                                           runDetached(saveReEditedText(self->host_));
                                   },
                               .label = saveLabel,
                               .icon = saveIcon_});
    save_->setObjectName(QStringLiteral("outputEditorSave"));
    headerRow->addWidget(save_, 0, Qt::AlignVCenter);
    header->setShadowUnder(save_);
    column->addWidget(header_);

    // Body: the loading face, or the editor's box.
    auto* bodyHolder = new QWidget;
    body_ = new QStackedLayout(bodyHolder);
    loadingBody_ = new QWidget;
    loadingBody_->setObjectName(QStringLiteral("outputEditorLoading"));
    loadingBody_->setMinimumHeight(kMinEditorHeight);
    auto* loadingColumn = new QVBoxLayout(loadingBody_);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new LoadingSpinner(kOutputEditorSpinnerSize, themeOf(this).colors.primary, 2.5), 0,
                             Qt::AlignHCenter);
    loadingColumn->addSpacing(spaceStep::kMd);
    loadingColumn->addWidget(new GeneralText({.text = kOutputEditorLoadingText,
                                              .fontSize = typeStep::kBody,
                                              .textAlign = Qt::AlignHCenter}),
                             0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    body_->addWidget(loadingBody_);
    editorBox_ = new QWidget;
    editorBox_->setObjectName(QStringLiteral("outputEditorBox"));
    editorBox_->setFixedHeight(kMinEditorHeight);
    // editorBox_ has no layout, because the badge lies over the editor. Its resize events, caught
    // by the filter, are what make layoutEditorBox() place the editor, badge and footer.
    editorBox_->installEventFilter(this);
    body_->addWidget(editorBox_);
    column->addWidget(bodyHolder);

    modifiedBadge_ = new OutputEditorModifiedBadge(editorBox_);
    modifiedBadge_->hide();
    auto* footer = new OutputEditorBar(false, editorBox_);
    footer_ = footer;
    footer_->setObjectName(QStringLiteral("outputEditorFooter"));
    auto* footerRow = new QHBoxLayout(footer_);
    footerRow->setContentsMargins(kOutputEditorFooterPadding, 0, kOutputEditorFooterPadding, 0);
    footerRow->setSpacing(spaceStep::kXs);
    actions_ = new OutputActionsRow(host_);
    footerRow->addWidget(actions_, 1, Qt::AlignVCenter);
    undo_ = new TooltipIconButton({.width = kOutputEditorHistoryButton,
                                   .icon = materialIcon(material::kUndo, kOutputEditorHistoryIcon),
                                   .onPressed =
                                       [self] {
                                           if (self)
                                               self->undoLastChange();
                                       },
                                   .tooltip = kOutputEditorUndoText});
    undo_->setObjectName(QStringLiteral("outputEditorUndo"));
    redo_ = new TooltipIconButton({.width = kOutputEditorHistoryButton,
                                   .icon = materialIcon(material::kRedo, kOutputEditorHistoryIcon),
                                   .onPressed =
                                       [self] {
                                           if (self)
                                               self->redoLastChange();
                                       },
                                   .tooltip = kOutputEditorRedoText});
    redo_->setObjectName(QStringLiteral("outputEditorRedo"));
    footerRow->addWidget(undo_, 0, Qt::AlignVCenter);
    footerRow->addWidget(redo_, 0, Qt::AlignVCenter);

    installReEditorSaveShortcut(this, host_);
    // Makes leave_ for the first time. It needs header_'s row and save_, whose place in the row it
    // takes.
    refreshLeaveButton();
    // Set before the first refresh() and not only when the load begins, so that the page counts as
    // busy in the time the queued call is waiting.
    loading_ = true;
    refresh();
    // Loaded from the event loop: the page is in its window by then (for
    // the toast of a failure), and its owner has it in hand before any
    // outcome can close it.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                runDetached(self->loadOutputEditor());
        },
        Qt::QueuedConnection);
}

// The callbacks are cancelled first, since their QPointer stays set until the base class
// destructor runs. The editor is deleted by hand because, left to the base class with the other
// children, it would go after host_ has let go of the state.
OutputEditorPage::~OutputEditorPage()
{
    focusTimer_.cancel();
    transactions_.cancel();
    // The editor refers to the state, which an action still running may keep.
    delete editorPage_;
    editorPage_ = nullptr;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
}

// Takes a reloaded creation without touching the open document or its baseline. The copy into
// params_ comes before the move into host_, as the argument is spent afterwards. Only the leave
// button can look different, depending on whether a re-edited text is now stored.
void OutputEditorPage::setCreation(Nullable<TDWIMAiRagCreation> creation)
{
    params_.creation = creation;
    host_->creation = std::move(creation);
    refreshLeaveButton();
}

const Nullable<TDWIMAiRagCreation>& OutputEditorPage::creation() const
{
    return host_->creation;
}

// Saving counts as busy too, so refresh() covers the editor with the loading face during a save
// and the user cannot go on typing into it.
bool OutputEditorPage::isBusy() const
{
    return loading_ || host_->editor.isSaving;
}

bool OutputEditorPage::isModified() const
{
    return host_->editor.isModified;
}

// Gives the baseline written out again, which can differ in spacing from the text that was stored.
// It is an empty string until a load has finished.
QString OutputEditorPage::savedJson() const
{
    return baseline_ ? jsonToText(baseline_->toJson()) : QString();
}

EditorState* OutputEditorPage::editorState() const
{
    return host_->editorState.get();
}

// The opposite of the veil's cover. With no veil, which means before the load has finished as well
// as after the fade, it is 1.
double OutputEditorPage::fadeOpacity() const
{
    return veil_ ? 1 - static_cast<const OutputEditorVeil*>(veil_)->cover() : 1.0;
}

// A missing creation, a missing text and an empty text all count as none. The answer decides both
// where the document is loaded from and whether the leave button restores or cancels.
bool OutputEditorPage::hasReEditedText() const
{
    return host_->creation && host_->creation->reEditorText && !host_->creation->reEditorText->isEmpty();
}

// Makes the document from the stored re-edited text if there is one, otherwise by converting the
// creation's output. Both ways end in the same locals, state and baseline or a failure message, so
// the page is only touched after the try block, once self has been found still alive.
QCoro::Task<> OutputEditorPage::loadOutputEditor()
{
    QPointer<OutputEditorPage> self(this);
    // Copies: the page may go while the document is made.
    const Nullable<TDWIMAiRagCreation> creation = host_->creation;
    const QList<TextChunkEvent> chunks = params_.textChunks;
    const TDWIMAiCardCallRecord record = params_.record;
    const std::shared_ptr<ImageCacheService> imageCache = params_.services.actions.imageCache;
    const std::shared_ptr<Clock> clock = clock_;
    const bool reEdited = hasReEditedText();

    std::shared_ptr<EditorState> state;
    std::unique_ptr<Document> baseline;
    std::optional<QString> failure;
    try {
        std::optional<Document> document;
        if (reEdited) {
            const QByteArray text = creation->reEditorText->toUtf8();
            // The view points into text, which must live through the call, and its size is in
            // UTF-8 bytes, not in QString characters: "内容" has 2 characters but 6 bytes.
            document.emplace(Document::fromJsonText(std::string_view(text.constData(), size_t(text.size()))));
        } else {
            // Thrown rather than returned, so that a missing creation takes the same path as a
            // text that cannot be parsed: log, toast, and leaving with loadFailed.
            if (!creation)
                throw std::runtime_error("no creation to edit");
            const CreationOutput content = buildCreationOutput(chunks, creation, record);
            AiAnswerImages images = creationAnswerImages(creation, imageCache);
            QString text = content.text;
            document.emplace(co_await aiResultToDocument(std::move(text), std::move(images)));
        }
        // The baseline is the document itself: undoing back to it clears the
        // modified flag whatever spacing the stored text had.
        baseline = std::make_unique<Document>(document->copy());
        // The move has to come after the baseline was copied. From here the state changes its own
        // document and the baseline stays as loaded.
        state = std::make_shared<EditorState>(std::move(*document), *clock);
    } catch (const std::exception& error) {
        failure = exceptionMessage(error);
    }
    if (failure) {
        qDebug().noquote() << kOutputEditorLoadFailedPrefix + *failure;
        if (self)
            self->failLoading(*failure);
        co_return;
    }
    if (self)
        self->finishLoading(std::move(state), std::move(baseline));
}

// The message is left unnamed because the caller has logged it already; the user sees a fixed
// text. The toast uses this page as its context, so it is shown before leave(), after which the
// page may be gone.
void OutputEditorPage::failLoading(const QString&)
{
    loading_ = false;
    refresh();
    showErrorToast(this, kOutputEditorLoadFailed);
    leave(OutputEditorExit::loadFailed);
}

// Takes over what the load produced. The state goes into host_ before the editor is made, as the
// editor refers to that object and the host's actions work on the same one.
void OutputEditorPage::finishLoading(std::shared_ptr<EditorState> state, std::unique_ptr<Document> baseline)
{
    host_->editorState = std::move(state);
    host_->editor = ReEditorStatus{};
    baseline_ = std::move(baseline);

    // A copy of the caller's options: the shared ones are const, and the padding and focus set
    // below apply to this page only.
    DocumentEditorPageOptions options = params_.editorOptions ? *params_.editorOptions : DocumentEditorPageOptions{};
    options.padding = kOutputEditorPadding;
    // The page takes the focus once it has faded in.
    options.autoFocus = false;
    editorPage_ = new DocumentEditorPage(*host_->editorState, std::move(options), editorBox_);
    editorPage_->setObjectName(QStringLiteral("outputEditorDocument"));
    // Both were created before the editor, and a newer sibling is stacked on top, so without
    // raising them the editor would cover them.
    modifiedBadge_->raise();
    footer_->raise();
    layoutEditorBox();
    editorPage_->show();

    QPointer<OutputEditorPage> self(this);
    transactions_ = host_->editorState->transactionStream().listen([self](const TransactionEvent&) {
        if (self)
            self->followTransaction();
    });
    updateUndoFlags();
    // updateUndoFlags() has refreshed already, but with loading_ still set. This second refresh()
    // is the one that switches the body from the loading face to the editor's box.
    loading_ = false;
    refresh();

    // The card fades in under a veil of its own colour that clears: an
    // opacity effect would draw the whole editor into a picture first, on
    // every frame of the fade.
    auto* veil = new OutputEditorVeil(card_);
    veil_ = veil;
    veil->setGeometry(card_->rect());
    veil->show();
    veil->raise();
    fade_ = std::make_unique<ClockAnimation>(kFadeMs);
    fadeCurve_ = ClockAnimation::easeInOut();
    fade_->setOnTick([self] {
        if (!self || !self->veil_)
            return;
        // The cover falls as the curve rises: when the curve gives 0.25 the cover is 0.75, and
        // fadeOpacity() answers 0.25.
        static_cast<OutputEditorVeil*>(self->veil_)->setCover(1 - self->fadeCurve_.valueForProgress(self->fade_->value()));
    });
    fade_->forward([self] {
        if (!self)
            return;
        // Deleting the veil ends the fade for the rest of the page: fadeOpacity() answers 1 from
        // then on and the event filter no longer resizes it.
        delete self->veil_;
        self->veil_ = nullptr;
    });
    focusTimer_ = clock_->singleShot(kOutputEditorFocusDelayMs, [self] {
        // A page hidden during the delay must not pull the focus away from what the user is doing
        // elsewhere.
        if (self && self->isVisible())
            self->setFocus(Qt::OtherFocusReason);
    });
}

// Runs for each transaction and compares whole documents instead of counting edits. Type a letter
// and the two differ, so the flag is set; delete it again and they write the same JSON, so the
// flag is cleared although two changes were made.
void OutputEditorPage::followTransaction()
{
    const std::shared_ptr<EditorState>& state = host_->editorState;
    if (!state || !baseline_)
        return;
    // As if both were written out and compared, at a small part of the cost.
    const bool modified = !writesSameJson(state->document(), *baseline_);
    if (modified != host_->editor.isModified) {
        host_->editor.isModified = modified;
        refresh();
    }
    updateUndoFlags();
}

// Undo is offered while the document differs from the baseline, not by asking the editor's
// history, so it stops once the baseline is reached. Redo is withdrawn here and given back only by
// undoLastChange().
void OutputEditorPage::updateUndoFlags()
{
    canUndo_ = host_->editor.isModified;
    canRedo_ = false;
    refresh();
}

void OutputEditorPage::undoLastChange()
{
    if (!canUndo_ || !host_->editorState)
        return;
    const bool undone = host_->editorState->undo();
    // Set after undo() has returned, because followTransaction() clears the flag when it handles a
    // transaction. An undo that did nothing leaves an earlier redo available.
    canRedo_ = canRedo_ || undone;
    refresh();
}

void OutputEditorPage::redoLastChange()
{
    if (!canRedo_ || !host_->editorState)
        return;
    host_->editorState->redo();
    updateUndoFlags();
}

// The page does not close itself; it only passes on the reason. The owner may delete it in the
// callback, so callers make this their last step.
void OutputEditorPage::leave(OutputEditorExit why)
{
    if (params_.onClose)
        params_.onClose(why);
}

void OutputEditorPage::hostChanged()
{
    const ReEditorStatus& editor = host_->editor;
    // saving_ remembers the last isSaving seen, so that only the start and the end of a save act,
    // however often the host reports. At the start savedContent is noted. If it was A and is B at
    // the end, B becomes the baseline; if it is still A, the save is taken as not gone through and
    // the old baseline stays.
    if (editor.isSaving && !saving_) {
        saving_ = true;
        savingFrom_ = editor.savedContent;
    } else if (!editor.isSaving && saving_) {
        saving_ = false;
        // A save went through: what it sent is the baseline now.
        if (editor.savedContent != savingFrom_ && baseline_) {
            const QByteArray sent = editor.savedContent.toUtf8();
            // Parsed from what was sent, not copied from the live document, so a change the save
            // did not contain still differs from the new baseline.
            baseline_ = std::make_unique<Document>(
                Document::fromJsonText(std::string_view(sent.constData(), size_t(sent.size()))));
            reEditedOnServer(editor.savedContent);
        }
    }
    refresh();
}

void OutputEditorPage::reEditedOnServer(const QString& text)
{
    // The server holds it now; the reload of the creation will say the same.
    if (host_->creation)
        host_->creation->reEditorText = text;
    // Both copies of the creation are kept alike. Then the button follows, and the owner is told
    // last.
    params_.creation = host_->creation;
    refreshLeaveButton();
    if (params_.onReEdited)
        params_.onReEdited(text);
}

// Replaces the button when its kind changes, as type, text and action all differ. With a button of
// the right kind in place it returns at once, so it can be called after any change to the
// creation.
void OutputEditorPage::refreshLeaveButton()
{
    const bool restores = hasReEditedText();
    if (leave_ && restores == leaveRestores_)
        return;
    auto* row = static_cast<QHBoxLayout*>(header_->layout());
    // The first button takes save_'s index: with the title at 0 and save at 1, leave goes in at 1
    // and save moves to 2. Later the old button's index is read before the delete, which takes it
    // out of the row.
    int index = row->indexOf(save_);
    if (leave_) {
        index = row->indexOf(leave_);
        delete leave_;
    }
    leaveRestores_ = restores;
    QPointer<OutputEditorPage> self(this);
    GeneralButton::Params button;
    button.size = ButtonSize::small;
    if (restores) {
        button.type = ButtonType::warning;
        button.text = kRestoreConfirmText;
        button.onPressed = [self] {
            if (self)
                runDetached(restoreOriginalCreationText(self->host_));
        };
    } else {
        button.type = ButtonType::secondary;
        button.text = kRestoreCancelText;
        button.onPressed = [self] {
            if (self)
                self->leave(OutputEditorExit::cancelled);
        };
    }
    leave_ = new GeneralButton(std::move(button));
    leave_->setObjectName(QStringLiteral("outputEditorLeave"));
    row->insertWidget(index, leave_, 0, Qt::AlignVCenter);
}

void OutputEditorPage::refresh()
{
    // Runs after every keystroke: it touches only what changed.
    QWidget* body = isBusy() || !editorPage_ ? loadingBody_ : editorBox_;
    if (body_->currentWidget() != body)
        body_->setCurrentWidget(body);
    // shown_ holds the state last applied to the widgets and is unset before the first call, so
    // that call applies everything. A keystroke that changes none of the four values skips the
    // block.
    const Shown now{isModified(), canUndo_, canRedo_, editorPage_ != nullptr};
    if (shown_ != now) {
        const bool first = !shown_;
        shown_ = now;
        save_->setEnabled(now.modified);
        modifiedBadge_->setVisible(now.modified && now.loaded);
        if (now.modified && now.loaded)
            layoutEditorBox();
        undo_->setEnabled(now.canUndo);
        redo_->setEnabled(now.canRedo);
        refreshColours();
        header_->update();
        if (first)
            updateEditorHeight();
    }
    if (heightDirty_ || !cachedWindowHeight_ || *cachedWindowHeight_ != window()->height())
        updateEditorHeight();
}

void OutputEditorPage::refreshColours()
{
    const AppTheme& theme = themeOf(this);
    // The label and icon are separate widgets handed to the button, so they are coloured by hand.
    // refresh() calls this after setEnabled(), so the colour is read in the button's new state.
    const QColor onSave = save_->resolvedForeground();
    saveIcon_->setColor(onSave);
    saveText_->setColor(onSave);
    saveKeys_->setColor(withOpacity(onSave, 0.8));
    const QColor idle = withOpacity(theme.iconColor, 0.3);
    undo_->setIconColors(canUndo_ ? theme.iconColor : idle, canUndo_ ? theme.colors.primary : idle);
    redo_->setIconColors(canRedo_ ? theme.iconColor : idle, canRedo_ ? theme.colors.primary : idle);
}

// Places the box's children by hand. In a box 800 wide, a badge 90 wide lies at x 702 and y 8,
// ending 8 before the right edge. The editor stops kFooterRoom above the bottom, never below a
// height of 0, and the footer fills the last kFooterHeight.
void OutputEditorPage::layoutEditorBox()
{
    const QRect box = editorBox_->rect();
    if (editorPage_)
        editorPage_->setGeometry(0, 0, box.width(), std::max(0, box.height() - kFooterRoom));
    footer_->setGeometry(0, box.height() - kFooterHeight, box.width(), kFooterHeight);
    const QSize badge = modifiedBadge_->sizeHint();
    modifiedBadge_->setGeometry(box.width() - kOutputEditorBadgeInset - badge.width(), kOutputEditorBadgeInset,
                                badge.width(), kOutputEditorBadgeHeight);
}

int OutputEditorPage::editorHeight()
{
    QWidget* top = window();
    const int windowHeight = top->height();
    // The cached height is tied to the window's height alone: a card that merely moves within the
    // window keeps its box as it is.
    if (!heightDirty_ && cachedWindowHeight_ == windowHeight && cachedHeight_)
        return *cachedHeight_;
    // Not laid out yet: the least height, computed again after the frame.
    if (!laidOut_ || !isVisible())
        return kMinEditorHeight;
    const int cardTop = card_->mapTo(top, QPoint(0, 0)).y();
    // A desktop window has no system inset at its bottom.
    constexpr int bottomInset = 0;
    // The box takes the rest of the window below the header. In a window 900 high with the box
    // starting at 140, that is 760 less kWindowBottomGap, or kMinEditorHeight if that is larger.
    const int height =
        std::max(kMinEditorHeight, windowHeight - (cardTop + kHeaderHeight) - bottomInset - kWindowBottomGap);
    cachedHeight_ = height;
    cachedWindowHeight_ = windowHeight;
    heightDirty_ = false;
    return height;
}

// Applies the height and, while it is not final, computes it once more from the event loop. On the
// first show the box gets the least height; the queued call then sets laidOut_ and calls back in
// here, where editorHeight() measures the card and clears heightDirty_, which ends the round.
void OutputEditorPage::updateEditorHeight()
{
    const int height = editorHeight();
    if (editorBox_->height() != height || editorBox_->minimumHeight() != height)
        editorBox_->setFixedHeight(height);
    if (!heightDirty_)
        return;
    // After the frame the card stands where its layout puts it: the height
    // is computed again then.
    if (heightAfterFrame_)
        return;
    heightAfterFrame_ = true;
    QPointer<OutputEditorPage> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            // Cleared before the visibility check, so that a page hidden in the meantime can queue
            // the computation again when it is next shown.
            self->heightAfterFrame_ = false;
            if (!self->isVisible())
                return;
            self->laidOut_ = true;
            self->updateEditorHeight();
        },
        Qt::QueuedConnection);
}

// Follows the top-level window, whose height decides the box's. A page without a parent is its own
// window and is skipped; one moved to another window takes its filter along, since each show calls
// this again.
void OutputEditorPage::watchWindow()
{
    QWidget* top = window();
    if (top == this || watchedWindow_ == top)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = top;
    watchedWindow_->installEventFilter(this);
}

void OutputEditorPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchWindow();
    updateEditorHeight();
}

bool OutputEditorPage::eventFilter(QObject* watched, QEvent* event)
{
    // A widget already has its new size when its resize event is sent, so the rectangles read here
    // are current. The filter only looks on: the base class call lets the event continue to its
    // receiver.
    if (watched == editorBox_ && event->type() == QEvent::Resize)
        layoutEditorBox();
    else if (watched == card_ && event->type() == QEvent::Resize && veil_)
        veil_->setGeometry(card_->rect());
    else if (watched == watchedWindow_ && event->type() == QEvent::Resize && isVisible())
        updateEditorHeight();
    return QWidget::eventFilter(watched, event);
}

void OutputEditorPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // These colours were copied into icons and labels, so a repaint alone would keep the old ones;
    // the cards, bars and veil read the theme as they paint.
    if (event->type() == QEvent::PaletteChange)
        refreshColours();
}

} // namespace mofan
