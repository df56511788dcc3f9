/*
 * Builds a label and a wrapping row of chips once, in the constructor, from the list it is given.
 * Removing or adding leaves values_ and the chips as they are: both work on a copy and hand the
 * whole new list to onChanged_. The field therefore goes on showing the old list, and showing the
 * new one takes a new field.
 */
#include "virtual_humans/views/text_list_field.h"

#include "virtual_humans/views/list_value_dialog.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/text/general_text.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kTextListFieldLabelFontSize = typeStep::kBodySmall;
constexpr double kChipFontSize = typeStep::kBodySmall;
constexpr int kTextListFieldGapBelowLabel = spaceStep::kXsSm;
constexpr int kChipGap = spaceStep::kSm;
constexpr QMargins kTextListFieldChipPadding(spaceStep::kSmMd, spaceStep::kXs, spaceStep::kXsSm, spaceStep::kXs);
constexpr double kTextListFieldChipRadius = 14;
constexpr double kTextListFieldChipTint = 0.1;
constexpr int kTextListFieldChipPieceGap = spaceStep::kXs;
constexpr int kCloseSize = 14;
// The button is larger than its 14 px icon, which leaves 2 px of clickable room on each side.
constexpr int kCloseButtonSize = 18;

// One entry: its text and a close mark on a tinted pill.
TintedChip* listChip(const QString& text, QAbstractButton* close)
{
    auto* label = new GeneralText({.text = text, .fontSize = kChipFontSize});
    label->setObjectName(QStringLiteral("chipText"));
    return new TintedChip({.padding = kTextListFieldChipPadding,
                           .radius = kTextListFieldChipRadius,
                           .opacity = kTextListFieldChipTint,
                           .spacing = kTextListFieldChipPieceGap},
                          {label, close});
}
// The small close mark inside a chip.
class CloseMark : public QAbstractButton {
public:
    CloseMark()
    {
        setFixedSize(kCloseButtonSize, kCloseButtonSize);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        SvgIcon* icon = materialIcon(material::kClose, kCloseSize);
        // The icon lies on top of the button and would otherwise be the widget under the pointer;
        // letting mouse events through makes a press on the mark land on the button.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon, 0, Qt::AlignCenter);
    }

protected:
    // QAbstractButton leaves paintEvent pure virtual, so it must be defined; the icon child does
    // the drawing.
    void paintEvent(QPaintEvent*) override {}
};
} // namespace

TextListField::TextListField(const QString& label, QStringList values,
                             std::function<void(const QStringList&)> onChanged, QWidget* parent)
    : QWidget(parent), label_(label), values_(std::move(values)), onChanged_(std::move(onChanged))
{
    setObjectName(QStringLiteral("list:") + label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTextListFieldGapBelowLabel);
    column->addWidget(new GeneralText({.text = label, .fontSize = kTextListFieldLabelFontSize, .fontWeight = 500}));
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(kChipGap, kChipGap, chips);
    for (const QString& value : values_) {
        auto* button = new CloseMark;
        // The lambda keeps its own copy of the text, not a position. With the entries a, b, a, the
        // mark on the last chip therefore reports b, a: the first a is the one taken out.
        connect(button, &QAbstractButton::clicked, this, [this, value] { remove(value); });
        button->setObjectName(QStringLiteral("remove:") + value);
        removes_ << button;
        wrap->addWidget(listChip(value, button));
    }
    GeneralButton::Params add;
    add.size = ButtonSize::small;
    add.type = ButtonType::outline;
    add.icon = materialIcon(material::kAdd, kCloseSize);
    add.text = QStringLiteral("添加");
    add.onPressed = [this] { openAddDialog(); };
    add_ = new GeneralButton(std::move(add));
    add_->setObjectName(QStringLiteral("add:") + label);
    wrap->addWidget(add_);
    column->addWidget(chips);
}

QList<QAbstractButton*> TextListField::removeButtons() const
{
    return removes_;
}

void TextListField::remove(const QString& text)
{
    QStringList next = values_;
    // At most one entry goes. When no entry matches, the unchanged list is still reported.
    next.removeOne(text);
    if (onChanged_)
        onChanged_(next);
}

void TextListField::add(const QString& text)
{
    // An empty answer is dropped without a report; text made only of spaces is not empty and is
    // added.
    if (text.isEmpty())
        return;
    QStringList next = values_;
    next.append(text);
    if (onChanged_)
        onChanged_(next);
}

void TextListField::openAddDialog()
{
    // The dialog runs detached and can still answer after this field is gone, for instance when
    // the editor was rebuilt meanwhile. The QPointer is null by then and the text is dropped.
    auto* dialog = new ListValueDialog(label_, [self = QPointer<TextListField>(this)](const QString& text) {
        if (self)
            self->add(text);
    });
    runDetached(showModalDialog(dialog, this));
}

} // namespace mofan
