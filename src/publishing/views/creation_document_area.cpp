#include "publishing/views/creation_document_area.h"

#include "editor/commands/editor_command_shortcuts.h"

#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "publishing/state/creation_document_cubit.h"

#include <QCoreApplication>
#include <QEvent>

namespace mofan {

namespace {

// Room around the text of the page.
constexpr double kPageSide = 48;
constexpr double kPageTop = 24;

} // namespace

CreationDocumentArea::CreationDocumentArea(AppearanceSettingsState appearance,
                                           std::shared_ptr<CreationDocumentCubit> document, QWidget* parent)
    : QWidget(parent), appearance_(std::move(appearance)), document_(std::move(document))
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

QString CreationDocumentArea::viewId() const
{
    return document_ && editor_ ? document_->state().viewId : QString();
}

void CreationDocumentArea::followShortcuts(std::shared_ptr<EditorCommandShortcuts> shortcuts)
{
    shortcuts_ = std::move(shortcuts);
    shortcutChanges_.cancel();
    if (!shortcuts_)
        return;
    QPointer<CreationDocumentArea> self(this);
    shortcutChanges_ = shortcuts_->listen([self] {
        if (self)
            self->applyShortcuts();
    });
    applyShortcuts();
}

void CreationDocumentArea::applyShortcuts()
{
    if (shortcuts_ && editor_)
        shortcuts_->applyTo(editor_->keyboard().commandShortcuts());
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
    editor_ = new EditorWidget(*editorState_, {}, this);
    editor_->setObjectName(QStringLiteral("documentEditor"));
    EditorStyle style;
    style.padding = QMarginsF(kPageSide, kPageTop, kPageSide, kPageTop);
    editor_->setEditorStyle(style);
    editor_->setGeometry(rect());
    applyShortcuts();
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
}

void CreationDocumentArea::dropEditor()
{
    // The editor refers to the state: it goes first.
    delete editor_;
    editor_ = nullptr;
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
    if (editor_)
        editor_->setGeometry(rect());
}

} // namespace mofan
