#include "platform/editor/view/overlays/link_menu.h"

#include "kit/theme/spacing_steps.h"
#include "platform/editor/commands/text_formatting.h"
#include "platform/editor/model/node.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/view/overlays/color_menu_row.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kWidth = 300;
constexpr int kLinkMenuPadding = spaceStep::kSm;
constexpr int kLinkMenuSpacing = spaceStep::kXs;
constexpr int kLinkMenuFieldHeight = 30;
constexpr int kLinkMenuGapToSelection = spaceStep::kXsSm;

// The address of the first linked run of the selection.
QString currentAddress(const EditorState& state, const Selection& selection)
{
    const Selection range = selection.normalized();
    const Node* node = state.getNodeAtPath(range.start.path);
    if (!node || !node->hasDelta())
        return {};
    const Delta selected = node->delta()->slice(range.start.offset, range.end.offset);
    for (const auto& op : selected.operations()) {
        if (op.attributes.is_object() && op.attributes.contains("href") && op.attributes["href"].is_string())
            return QString::fromStdString(op.attributes["href"].get<std::string>());
    }
    return {};
}

} // namespace

LinkMenu* LinkMenu::show(EditorWidget& editor, const Selection& selection, bool isLink, const EditorTextLookup& texts)
{
    return new LinkMenu(editor, selection, isLink, texts);
}

LinkMenu::LinkMenu(EditorWidget& editor, Selection selection, bool isLink, const EditorTextLookup& texts)
    : OverlayPanel(editor), editor_(&editor), selection_(std::move(selection))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kLinkMenuPadding, kLinkMenuPadding, kLinkMenuPadding, kLinkMenuPadding);
    layout->setSpacing(kLinkMenuSpacing);
    address_ = new QLineEdit(this);
    address_->setPlaceholderText(editorText(texts, "urlHint", "URL"));
    address_->setFixedHeight(kLinkMenuFieldHeight);
    address_->setText(currentAddress(editor.state(), selection_));
    layout->addWidget(address_);
    connect(address_, &QLineEdit::returnPressed, this, [this] { submit(address_->text()); });
    if (isLink) {
        remove_ = new ColorMenuRow(std::nullopt, editorText(texts, "removeLink", "Remove link"), false, this);
        remove_->onChoose = [this] { submit(QString()); };
        layout->addWidget(remove_);
    }
    setFixedWidth(kWidth);
    adjustSize();

    holdEditorKeys(true);
    setClosesOnOutsidePress(true);
    setClosesOnEscape(true);
    const QRectF bounds = editor.selectionBounds().value_or(QRectF());
    placeAt(bounds.translated(QPointF(editor.viewport()->mapTo(parentWidget(), QPoint()))), kLinkMenuGapToSelection);
    QWidget::show();
    raise();
    address_->setFocus(Qt::PopupFocusReason);
}

LinkMenu::~LinkMenu() = default;

void LinkMenu::submit(const QString& address)
{
    if (isClosing() || !editor_)
        return;
    EditorState& state = editor_->state();
    const Selection selection = selection_;
    const QString trimmed = address.trimmed();
    close();
    setTextAttribute(state, selection, "href", trimmed.isEmpty() ? Json() : Json(trimmed.toStdString()));
}


} // namespace mofan
