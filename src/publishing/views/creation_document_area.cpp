#include "publishing/views/creation_document_area.h"

#include "editor/commands/editor_command_shortcuts.h"
#include "editor/page/document_editor_page.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "publishing/state/creation_document_cubit.h"

#include <QCoreApplication>
#include <QEvent>

namespace mofan {

namespace {

// Room around the text of the page.
constexpr double kCreationPageSide = 48;
constexpr double kCreationPageTop = 24;

} // namespace

CreationDocumentArea::CreationDocumentArea(AppearanceSettingsState appearance,
                                           std::shared_ptr<CreationDocumentCubit> document,
                                           CreationEditorServices services, QWidget* parent)
    : QWidget(parent), appearance_(std::move(appearance)), document_(std::move(document)),
      services_(std::move(services))
{
    setObjectName(QStringLiteral("creationDocumentArea"));
    if (!document_)
        return;
    // The window may be left standing when the app ends: what waits to be
    // saved is saved as it closes or the app quits.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (document_)
            document_->flush();
    });
    QPointer<CreationDocumentArea> self(this);
    documentSubscription_ = document_->listen([self](const CreationDocumentState& state) {
        if (self)
            self->render(state);
    });
    render(document_->state());
}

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

QString CreationDocumentArea::viewId() const
{
    return document_ && page_ ? document_->state().viewId : QString();
}

void CreationDocumentArea::followShortcuts(std::shared_ptr<EditorCommandShortcuts> shortcuts)
{
    shortcuts_ = std::move(shortcuts);
    if (page_)
        page_->followShortcuts(shortcuts_);
}

void CreationDocumentArea::shutDown()
{
    documentSubscription_.cancel();
    dropEditor();
    if (document_)
        document_->close();
}

void CreationDocumentArea::render(const CreationDocumentState& state)
{
    if (state.editor == editorState_)
        return;
    dropEditor();
    if (!state.editor)
        return;
    editorState_ = state.editor;
    DocumentEditorPageOptions options;
    // The holder put the caret in the first text block: the editor opens
    // ready to type there.
    options.autoFocus = true;
    options.padding = QMarginsF(kCreationPageSide, kCreationPageTop, kCreationPageSide, kCreationPageTop);
    options.documentAppearance = services_.documentAppearance;
    options.shortcuts = shortcuts_;
    options.aiEntries = services_.aiEntries;
    options.imageCache = services_.images;
    options.imageFiles = services_.imageFiles;
    options.cloudImages = services_.cloudImages;
    page_ = new DocumentEditorPage(*editorState_, std::move(options), this);
    page_->setGeometry(rect());
    page_->show();
    page_->editor()->setFocus(Qt::OtherFocusReason);
}

void CreationDocumentArea::dropEditor()
{
    // The page refers to the state: it goes first.
    delete page_;
    page_ = nullptr;
    editorState_.reset();
}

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
    if (watched == watchedWindow_ && event->type() == QEvent::Close && document_)
        document_->flush();
    return QWidget::eventFilter(watched, event);
}

void CreationDocumentArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (page_)
        page_->setGeometry(rect());
}

} // namespace mofan
