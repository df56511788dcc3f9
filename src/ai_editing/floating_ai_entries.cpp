/*
 * Builds the two floating-toolbar items whose buttons insert an AI block for the current
 * selection. Each item carries a factory that makes a FloatingAiButton, and a click on it runs the
 * item's insert function on the editor's state. Both insert functions read the selection first,
 * make a node from it, insert that node and then re-send the selection without its toolbar. A
 * standard exception on the way ends in a toast.
 */
#include "ai_editing/floating_ai_entries.h"

#include "ai_editing/image/ai_image_engine.h"
#include "ai_editing/image/ai_image_node.h"
#include "editor/ai/ai_assistant_node.h"
#include "editor/ai/ai_button_face.h"
#include "editor/ai/selection_scope.h"
#include "kit/feedback/toast.h"
#include "kit/hover/ai_button_hover_area.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/state/insert_path.h"
#include "platform/editor/view/editor_widget.h"
#include "records/json.h"

#include <QDebug>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {

const QString kFloatingAiFailed = QStringLiteral("处理失败，请重试");

void showFloatingAiFailure(QWidget* context)
{
    if (context)
        showInfoToast(context, kFloatingAiFailed);
}

// The new block stands right under the range, where the floating toolbar
// would cover its prompt: the range stays selected, without the toolbar.
void dismissFloatingToolbar(EditorState& state)
{
    // A caret or a missing selection is left alone; only a real range is re-sent, unchanged, with
    // the extra info that turns the toolbar off.
    if (state.selection() && !state.selection()->isCollapsed())
        state.updateSelectionWithReason(state.selection(), SelectionUpdateReason::uiEvent,
                                        Json{{selectionExtraInfoDisableToolbar, true}});
}

FloatingToolbarItem floatingAiItem(const char* id, const char* label, const char* icon,
                                   void (*action)(EditorState&, QWidget*))
{
    // The factory captures the three char pointers themselves and reads them each time a button is
    // built, so callers must pass string literals or text that lives as long as the item.
    return {QString::fromLatin1(id), 1, {}, [=](EditorWidget& editor, QWidget* parent) -> QWidget* {
                auto* button = new FloatingAiButton(QString::fromUtf8(label), QString::fromLatin1(icon), parent);
                button->setObjectName(QString::fromLatin1(id));
                // The editor is the connection's context, so its destruction also ends the
                // connection; the QPointer covers a click that finds the editor gone.
                QObject::connect(button, &QAbstractButton::clicked, &editor,
                                 [editor = QPointer<EditorWidget>(&editor), action] {
                                     if (editor)
                                         action(editor->state(), editor);
                                 });
                return button;
            }};
}

} // namespace

void resolveAiInputScope(EditorState& state, QWidget* context)
{
    try {
        const auto selected = selectedTextWithSelection(state);
        const AINodeScenario scenario = aiNodeScenarioFor(documentHasText(state), selected.has_value());
        std::optional<QString> text;
        Json backup;
        if (selected) {
            text = selected->text;
            backup = selected->toJson();
        }
        // The backup goes in by address, and null means no selection was there. Insertion comes
        // before the toolbar is dismissed, so when it throws, the dismissal is skipped.
        insertPathForNewBlock(state, createAiAssistantNode(scenario, text, selected ? &backup : nullptr));
        dismissFloatingToolbar(state);
    } catch (const std::exception&) {
        showFloatingAiFailure(context);
    }
}

void insertAiImageGeneratorFromSelection(EditorState& state, QWidget* context)
{
    try {
        const auto selected = selectedTextWithSelection(state);
        // Kept in a named variable because its address is passed below; without a selection it
        // stays a null Json and is not handed on.
        const Json backup = selected ? selected->toJson() : Json();
        insertPathForNewBlock(state, createAiImageGeneratorNode(selected ? selected->text : QString(),
                                                                initialImageResolution(),
                                                                selected ? &backup : nullptr));
        dismissFloatingToolbar(state);
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("error: ") + QString::fromUtf8(error.what());
        showFloatingAiFailure(context);
    }
}

FloatingAiButton::FloatingAiButton(QString label, QString iconAsset, QWidget* parent) : QAbstractButton(parent)
{
    setText(label);
    // A click must not pull the keyboard focus out of the editor the button acts on.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    area_ = new FloatingAiButtonHoverArea(
        [label, iconAsset](QWidget* parent, bool hovered) { return new AiButtonFace(label, iconAsset, hovered, parent); },
        this);
    layout->addWidget(area_);
    // Comes after area_ is set: sizeHint() reads the area's content and would give a width of 0
    // without it.
    setFixedSize(sizeHint());
}

QSize FloatingAiButton::sizeHint() const
{
    return area_ && area_->content() ? area_->content()->sizeHint() : QSize(0, AiButtonFace::kHeight);
}

// QAbstractButton declares this pure virtual, so the class needs an override even with nothing to
// paint.
void FloatingAiButton::paintEvent(QPaintEvent*)
{
    // The face draws the button.
}

std::vector<FloatingToolbarItem> floatingAiToolbarItems()
{
    return {floatingAiItem("ai_assistant", "AI改文", "assets/icons/40x/ai_generate_text.svg", resolveAiInputScope),
            floatingAiItem("ai_image_generator", "AI生图", "assets/icons/40x/ai_generate_image.svg",
                           insertAiImageGeneratorFromSelection)};
}

} // namespace mofan
