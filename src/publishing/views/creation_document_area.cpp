#include "publishing/views/creation_document_area.h"

#include "editor/commands/editor_command_shortcuts.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "publishing/state/document_saver.h"
#include "workspace/models/document_text.h"
#include "workspace/services/document_service.h"
#include "workspace/state/view_list_bloc.h"

#include <QCoreApplication>
#include <QEvent>

namespace mofan {

namespace {

// Room around the text of the page.
constexpr double kPageSide = 48;
constexpr double kPageTop = 24;

// The first block holding text, for the caret of a newly opened document.
const Node* firstTextBlock(const Node& node)
{
    for (const auto& child : node.children()) {
        if (child->hasDelta())
            return child.get();
        if (const Node* inner = firstTextBlock(*child))
            return inner;
    }
    return nullptr;
}

} // namespace

CreationDocumentArea::CreationDocumentArea(AppearanceSettingsState appearance, std::shared_ptr<ViewListBloc> viewList,
                                           std::shared_ptr<DocumentService> documents, QWidget* parent)
    : QWidget(parent), appearance_(std::move(appearance)), viewList_(std::move(viewList)),
      documents_(std::move(documents))
{
    setObjectName(QStringLiteral("creationDocumentArea"));
    if (!viewList_ || !documents_)
        return;
    // The window may be left standing when the app ends: what waits to be
    // saved is saved as it closes or the app quits.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (saver_)
            saver_->flush();
    });
    QPointer<CreationDocumentArea> self(this);
    viewsSubscription_ = viewList_->listen([self](const ViewsState& state) {
        if (self)
            self->onViews(state);
    });
    onViews(viewList_->state());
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

CreationDocumentArea::~CreationDocumentArea()
{
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    shutDown();
}

void CreationDocumentArea::shutDown()
{
    viewsSubscription_.cancel();
    ++generation_;
    closeDocument();
}

void CreationDocumentArea::onViews(const ViewsState& state)
{
    if (state.views.isEmpty()) {
        if (!wantedId_.isEmpty()) {
            closeDocument();
            wantedId_.clear();
            ++generation_;
        }
        return;
    }
    const ViewEntity* selected = nullptr;
    bool shownListed = false;
    for (const ViewEntity& view : state.views) {
        if (!selected && view.isSelected.valueOr(false))
            selected = &view;
        shownListed = shownListed || view.id == viewId_;
    }
    // A view taken off the list (deleted, published) is not edited further.
    if (!viewId_.isEmpty() && !shownListed)
        closeDocument();
    if (!selected) {
        // Nothing chosen yet: the newest view is.
        viewList_->add(selectViewEvent(state.views.first()));
        return;
    }
    if (selected->id == wantedId_)
        return;
    // The open document stays until the next one is there; it stays too
    // when the next one cannot be opened.
    wantedId_ = selected->id;
    runDetached(open(QPointer<CreationDocumentArea>(this), *selected, ++generation_));
}

QCoro::Task<> CreationDocumentArea::open(QPointer<CreationDocumentArea> self, ViewEntity view, int generation)
{
    auto documents = self->documents_;
    std::optional<EditorDocument> document = co_await documents->mustOpenDocument(view);
    // Another view may have been chosen meanwhile; then this one stays shut.
    if (!self || self->generation_ != generation || !document)
        co_return;
    self->show(view, std::move(*document));
}

void CreationDocumentArea::show(const ViewEntity& view, EditorDocument document)
{
    closeDocument();
    viewId_ = view.id;
    state_ = std::make_unique<EditorState>(std::move(document));
    EditorState* state = state_.get();
    saver_ = std::make_shared<DocumentSaver>(view, documents_, viewList_,
                                             [state] { return documentText(state->document()); },
                                             Clock::instance());
    std::weak_ptr<DocumentSaver> saver = saver_;
    transactions_ = state_->transactionStream().listen([saver](const TransactionEvent&) {
        if (auto s = saver.lock())
            s->changed();
    });
    editor_ = new EditorWidget(*state_, {}, this);
    editor_->setObjectName(QStringLiteral("documentEditor"));
    EditorStyle style;
    style.padding = QMarginsF(kPageSide, kPageTop, kPageSide, kPageTop);
    editor_->setEditorStyle(style);
    editor_->setGeometry(rect());
    applyShortcuts();
    if (const Node* first = firstTextBlock(state_->document().root()))
        state_->setSelection(Selection::collapsed(Position{first->path(), 0}));
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
}

void CreationDocumentArea::closeDocument()
{
    transactions_.cancel();
    if (saver_) {
        if (state_)
            saver_->release(documentText(state_->document()));
        saver_.reset();
    }
    viewId_.clear();
    // The editor refers to the state: it goes first.
    delete editor_;
    editor_ = nullptr;
    state_.reset();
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
    if (watched == watchedWindow_ && event->type() == QEvent::Close && saver_)
        saver_->flush();
    return QWidget::eventFilter(watched, event);
}

void CreationDocumentArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (editor_)
        editor_->setGeometry(rect());
}

} // namespace mofan
