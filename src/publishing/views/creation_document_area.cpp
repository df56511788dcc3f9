/*
 * Shows the document held by a CreationDocumentCubit as a toolbar, an editor page and optional
 * parts above and below it, with a notice when saving fails or unsaved text can be restored. Each
 * state the document reports goes to render, which rebuilds the editor only when the editor state
 * itself changed and otherwise just refreshes the notice. Teardown runs in a fixed order: the
 * subscription, then the widgets, then the document if this area owns it. Pending changes are
 * flushed when the surrounding window gets a close event or the application quits.
 */
#include "publishing/views/creation_document_area.h"

#include "editor/commands/editor_command_shortcuts.h"
#include "core/state/run_detached.h"
#include "editor/page/document_editor_page.h"
#include "editor/toolbar/editor_toolbar.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/toast.h"
#include "kit/layout/horizontal_divider.h"
#include "kit/theme/app_theme.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "publishing/state/creation_document_cubit.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {

// The toolbar's export: a failure the export does not report itself is a toast.
QCoro::Task<> exportCreationDocument(QPointer<QWidget> context, EditorDocument document, ToolbarExportKind kind,
                                     QString title, SaveTargetChooser chooser)
{
    // Any kind other than pdf is exported as Word. The parameters are taken by value so that they
    // live in the coroutine's frame across the await.
    const ExportFileType type = kind == ToolbarExportKind::pdf ? ExportFileType::pdf : ExportFileType::word;
    QWidget* target = context.data();
    bool failed = false;
    try {
        co_await exportDocument(target, document, type, title, chooser);
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("导出失败: ") + QString::fromUtf8(error.what());
        failed = true;
    }
    // The area may have been destroyed while the export ran, so the guarded pointer is tested
    // again before it is used as the toast's parent.
    if (failed && context)
        showErrorToast(context, QString::fromUtf8(kExportFailedMessage));
}

constexpr const char* kNotSavedMessage = "文档未保存：写入本地失败，正在重试。关闭后再次打开可恢复";
constexpr const char* kUnsavedOfferMessage = "这篇文档有上次未能保存的修改，要恢复吗？";

} // namespace

CreationDocumentArea::CreationDocumentArea(AppearanceSettingsState appearance,
                                           std::shared_ptr<CreationDocumentCubit> document,
                                           CreationEditorServices services, CreationAreaLayout layout,
                                           QWidget* parent)
    : QWidget(parent), appearance_(std::move(appearance)), document_(std::move(document)),
      services_(std::move(services)), layout_(std::move(layout))
{
    setObjectName(QStringLiteral("creationDocumentArea"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Without a document the area stays an empty widget; the other methods test document_ or page_
    // for this case.
    if (!document_)
        return;
    // The window may be left standing when the app ends: what waits to be
    // saved is saved as it closes or the app quits.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (document_)
            document_->flush();
    });
    // The guarded pointer keeps a late notification from reaching a destroyed area.
    QPointer<CreationDocumentArea> self(this);
    documentSubscription_ = document_->listen([self](const CreationDocumentState& state) {
        if (self)
            self->render(state);
    });
    // Shows the state the document already has, without waiting for its next change.
    render(document_->state());
}

// The filter is taken off the window first, so no close event reaches an area that is being torn
// down.
CreationDocumentArea::~CreationDocumentArea()
{
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    shutDown();
}

EditorWidget* CreationDocumentArea::editor() const
{
    return page_ ? page_->editor() : nullptr;
}

// Stays empty until an editor is shown, even if the document's state already names a view.
QString CreationDocumentArea::viewId() const
{
    return document_ && page_ ? document_->state().viewId : QString();
}

// Kept as well as passed on, because each page built later receives the shortcuts through its
// options.
void CreationDocumentArea::followShortcuts(std::shared_ptr<EditorCommandShortcuts> shortcuts)
{
    shortcuts_ = std::move(shortcuts);
    if (page_)
        page_->followShortcuts(shortcuts_);
}

// The subscription ends first, so that nothing the document reports while closing can build a new
// editor. The editor goes before the document closes, and a document this area does not own is
// left open for its holder.
void CreationDocumentArea::shutDown()
{
    documentSubscription_.cancel();
    dropEditor();
    if (document_ && layout_.ownsHolder)
        document_->close();
}

void CreationDocumentArea::render(const CreationDocumentState& state)
{
    // An unchanged editor state keeps the existing page, and with it whatever the user is doing
    // there. This also covers having no editor before and after, where a notice can still appear
    // without a toolbar.
    if (state.editor == editorState_) {
        renderSaveNotice(state);
        return;
    }
    dropEditor();
    if (!state.editor)
        return;
    // Set before the page is built, since the page is given a reference to the object behind it.
    editorState_ = state.editor;
    DocumentEditorPageOptions options;
    // The holder put the caret in the first text block: the editor opens
    // ready to type there.
    options.autoFocus = true;
    options.padding = layout_.padding;
    options.documentAppearance = services_.documentAppearance;
    options.shortcuts = shortcuts_;
    options.aiEntries = services_.aiEntries;
    options.imageCache = services_.images;
    options.imageFiles = services_.imageFiles;
    options.cloudImages = services_.cloudImages;
    page_ = new DocumentEditorPage(*editorState_, std::move(options), this);
    QPointer<CreationDocumentArea> self(this);
    EditorToolbarOptions toolbarOptions;
    // The name is looked up when the toolbar asks for it, so a later rename is picked up.
    toolbarOptions.title = [self] { return self && self->document_ ? self->document_->openViewName() : QString(); };
    toolbarOptions.exportDocument = [self](EditorDocument document, ToolbarExportKind kind, QString title) {
        if (self)
            runDetached(exportCreationDocument(QPointer<QWidget>(self.data()), std::move(document), kind,
                                               std::move(title), self->services_.chooseExportTarget));
    };
    toolbar_ = new EditorToolbar(*page_, std::move(toolbarOptions), this);
    column_->addWidget(toolbar_);
    // The assignment inside the condition is intended: a factory may be absent or return null, and
    // in both cases nothing is added.
    if (layout_.underToolbar && (underToolbar_ = layout_.underToolbar(editorState_, this)))
        column_->addWidget(underToolbar_);
    // The stretch gives the page the height that the other parts leave over.
    column_->addWidget(page_, 1);
    if (layout_.underEditor && (underEditor_ = layout_.underEditor(editorState_, this))) {
        // The editor scrolls and what stands under it does not: a line ends
        // the editor, so that its last line cut there reads as scrolled text.
        editorEnd_ = new HorizontalDivider(0, this);
        editorEnd_->setObjectName(QStringLiteral("creationEditorEnd"));
        column_->addWidget(editorEnd_);
        column_->addWidget(underEditor_);
    }
    // A child created while its parent is already visible starts hidden, so the parts are shown
    // explicitly. Optional parts that were not made are null and skipped.
    for (QWidget* part :
         {static_cast<QWidget*>(toolbar_), underToolbar_, static_cast<QWidget*>(page_), editorEnd_, underEditor_})
        if (part)
            part->show();
    // Runs after the toolbar is in the column, because the notice takes its position from it.
    renderSaveNotice(state);
    page_->editor()->setFocus(Qt::OtherFocusReason);
}

void CreationDocumentArea::renderSaveNotice(const CreationDocumentState& state)
{
    // A save failure takes precedence over the offer. With unsavedTextOffered true and a non-empty
    // saveFailure, `offer` is false and the failure is shown; once the failure clears while the
    // offer stands, the notice changes to the offer.
    const bool offer = state.unsavedTextOffered && state.saveFailure.isEmpty();
    // States arrive for other reasons too, so an unchanged notice is left alone and not rebuilt.
    if (state.saveFailure == shownFailure_ && offer == shownOffer_)
        return;
    // One toast when saving starts failing; the line stays until it works.
    if (!state.saveFailure.isEmpty() && shownFailure_.isEmpty())
        showErrorToast(this, QString::fromUtf8(kNotSavedMessage));
    // Recorded before the early return below, so that a cleared failure is remembered and the next
    // one raises a toast again.
    shownFailure_ = state.saveFailure;
    shownOffer_ = offer;
    delete saveNotice_;
    saveNotice_ = nullptr;
    if (!offer && state.saveFailure.isEmpty())
        return;
    const AppTheme& theme = themeOf(this);
    auto* notice = new QWidget(this);
    notice->setObjectName(QStringLiteral("documentSaveNotice"));
    // A plain child widget does not paint its palette's Window colour unless this is on.
    notice->setAutoFillBackground(true);
    QPalette palette = notice->palette();
    QColor fill = offer ? theme.status.info : theme.status.danger;
    fill.setAlphaF(0.12);
    palette.setColor(QPalette::Window, fill);
    notice->setPalette(palette);
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    auto* label = new QLabel(notice);
    label->setObjectName(QStringLiteral("documentSaveNoticeText"));
    label->setWordWrap(true);
    QPalette textPalette = label->palette();
    textPalette.setColor(QPalette::WindowText, offer ? theme.status.info : theme.status.danger);
    label->setPalette(textPalette);
    row->addWidget(label, 1);
    if (offer) {
        label->setText(QString::fromUtf8(kUnsavedOfferMessage));
        QPointer<CreationDocumentArea> self(this);
        GeneralButton::Params restore;
        restore.size = ButtonSize::small;
        restore.text = QStringLiteral("恢复");
        // Only asks the document to act. The notice goes when a later state no longer carries the
        // offer.
        restore.onPressed = [self] {
            if (self && self->document_)
                self->document_->restoreUnsavedText();
        };
        GeneralButton::Params discard;
        discard.size = ButtonSize::small;
        discard.type = ButtonType::outline;
        discard.text = QStringLiteral("舍弃");
        discard.onPressed = [self] {
            if (self && self->document_)
                self->document_->discardUnsavedText();
        };
        auto* restoreButton = new GeneralButton(std::move(restore), notice);
        restoreButton->setObjectName(QStringLiteral("restoreUnsavedText"));
        auto* discardButton = new GeneralButton(std::move(discard), notice);
        discardButton->setObjectName(QStringLiteral("discardUnsavedText"));
        row->addWidget(restoreButton);
        row->addWidget(discardButton);
    } else {
        label->setText(QString::fromUtf8(kNotSavedMessage));
        // The label keeps the general wording, and the particular reason is available as a tooltip
        // on both the text and the area around it.
        label->setToolTip(state.saveFailure);
        notice->setToolTip(state.saveFailure);
    }
    // With the toolbar at index 0 the notice goes in at 1 and pushes the part under the toolbar to
    // 2. Without a toolbar it goes in at 0.
    saveNotice_ = notice;
    // Between the toolbar and what stands under it.
    column_->insertWidget(toolbar_ ? column_->indexOf(toolbar_) + 1 : 0, notice);
    notice->show();
}

// Can be called when nothing is shown, as deleting a null pointer does nothing. Every pointer is
// reset, because render and the accessors use null to mean that no editor is there.
void CreationDocumentArea::dropEditor()
{
    delete saveNotice_;
    saveNotice_ = nullptr;
    // Forgetting what was shown lets the next document raise its own toast and notice, even for
    // the same failure text.
    shownFailure_.clear();
    shownOffer_ = false;
    // The toolbar refers to the page, and the page to the state: they go first.
    delete underEditor_;
    underEditor_ = nullptr;
    delete editorEnd_;
    editorEnd_ = nullptr;
    delete underToolbar_;
    underToolbar_ = nullptr;
    delete toolbar_;
    toolbar_ = nullptr;
    delete page_;
    page_ = nullptr;
    editorState_.reset();
}

// The area may be placed in a window, or moved to another, after construction, so the window is
// looked up on each show. The filter moves along, and an unchanged window does not get it a second
// time.
void CreationDocumentArea::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (watchedWindow_ == window())
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window();
    watchedWindow_->installEventFilter(this);
}

bool CreationDocumentArea::eventFilter(QObject* watched, QEvent* event)
{
    // Flushes before the window handles the event. The event is then passed on through the base
    // class, so the close itself is not held up or refused here.
    if (watched == watchedWindow_ && event->type() == QEvent::Close && document_)
        document_->flush();
    return QWidget::eventFilter(watched, event);
}

} // namespace mofan
