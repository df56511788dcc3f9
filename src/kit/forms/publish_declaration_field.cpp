/*
 * Wraps a combo box so that the caller, not the box, owns the chosen value. Options and value live
 * in params_; setOptions refills the entries and setValue finds the row for the value, both with
 * the box's signals blocked. A user's pick is first undone and then reported, so it stays only if
 * the caller answers with setValue. The dropdown paints its own closed state, while a delegate
 * paints the popup's rows and both read their colours from the theme when they paint.
 */
#include "kit/forms/publish_declaration_field.h"

#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace mofan {

namespace {
constexpr double kDeclarationFieldLabelFontSize = typeStep::kSubtitle;
constexpr double kEntryFontSize = typeStep::kBody;
constexpr int kDropdownHeight = 32;
constexpr int kDeclarationFieldLabelGap = spaceStep::kXs;
constexpr int kDeclarationArrowSize = 18;
constexpr int kDeclarationArrowGap = spaceStep::kXs;
constexpr int kDeclarationArrowInset = spaceStep::kMd; // under the arrows of the search selects around it
constexpr int kDeclarationEntryPadding = spaceStep::kMd;
constexpr double kChosenEntryOpacity = 0.1;
const QString kDeclarationArrow = QStringLiteral("assets/icons/24x/expand_more");

// The popup's rows in the theme's colours: the chosen one tinted and the one
// under the pointer or the keys shaded, as the kit's search lists show them.
class DeclarationEntryDelegate final : public QStyledItemDelegate {
public:
    explicit DeclarationEntryDelegate(QComboBox* dropdown) : QStyledItemDelegate(dropdown), dropdown_(dropdown) {}

    // Layers go from the bottom up: the tint of the chosen row, the shade of the row under the
    // pointer or keys, then the text. A row that is both gets both. The painter serves the other
    // rows too, so its font and pen are restored at the end.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const AppTheme& theme = themeOf(dropdown_);
        painter->save();
        // The chosen row is told by the box's current index, not by State_Selected, which moves
        // with the keys while the popup is open.
        if (index.row() == dropdown_->currentIndex())
            painter->fillRect(option.rect, withOpacity(theme.colorScheme().primary, kChosenEntryOpacity));
        if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))
            painter->fillRect(option.rect, theme.fixedColors.hoverHighlight);
        const QRect room = option.rect.adjusted(kDeclarationEntryPadding, 0, -kDeclarationEntryPadding, 0);
        const QFontMetrics metrics(dropdown_->font());
        painter->setFont(dropdown_->font());
        painter->setPen(theme.colors.text);
        painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, room.width()));
        painter->restore();
    }

    // Counts the same padding on both sides as paint takes off, and measures with the same font,
    // so a row given this width shows its text without an ellipsis.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(dropdown_->font());
        return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * kDeclarationEntryPadding,
                kDropdownHeight};
    }

private:
    QComboBox* dropdown_;
};

// The frameless dropdown: its text (or the placeholder) and an arrow on the
// form's own ground, the popup in the theme's colours. The wheel goes on to
// the form around it, so scrolling past never changes the choice.
class DeclarationDropdown final : public QComboBox {
public:
    DeclarationDropdown()
    {
        setFrame(false);
        setFocusPolicy(Qt::StrongFocus); // the wheel gives no focus either
        setItemDelegate(new DeclarationEntryDelegate(this));
        arrow_ = new SvgIcon(kDeclarationArrow, QSize(kDeclarationArrowSize, kDeclarationArrowSize), {}, this);
        // Clicks on the arrow must reach the dropdown under it, or the popup would not open from
        // there.
        arrow_->setAttribute(Qt::WA_TransparentForMouseEvents);
        themePopup();
    }

    void showPopup() override
    {
        // Coloured afresh at each opening, so the popup matches the theme of that moment.
        themePopup();
        QComboBox::showPopup();
    }

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

    void changeEvent(QEvent* event) override
    {
        // Qt gives the popup the menus' palette again on these.
        QComboBox::changeEvent(event);
        // themePopup sets the palettes of the popup and its view, not of this box, so it does not
        // bring on another PaletteChange here.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
            themePopup();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QComboBox::resizeEvent(event);
        // The arrow is no part of a layout and has to be placed by hand. In a box 32 high its top
        // is at (32 - 18) / 2 = 7.
        arrow_->setGeometry(width() - kDeclarationArrowInset - kDeclarationArrowSize,
                            (height() - kDeclarationArrowSize) / 2,
                            kDeclarationArrowSize, kDeclarationArrowSize);
    }

    // Does not call the base class, so the style draws neither its frame nor its own arrow. An
    // index of -1 means that no entry has the value, and the placeholder is shown in the hint
    // colour. The text's room ends a gap before the arrow, so a long text is elided instead of
    // running under it.
    void paintEvent(QPaintEvent*) override
    {
        const AppThemeColors& colors = themeColorsOf(this);
        const bool chosen = currentIndex() >= 0;
        const QRect room(0, 0, width() - kDeclarationArrowInset - kDeclarationArrowSize - kDeclarationArrowGap,
                         height());
        QPainter p(this);
        p.setFont(font());
        p.setPen(chosen ? colors.text : colors.hint);
        p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(chosen ? currentText() : placeholderText(), Qt::ElideRight, room.width()));
    }

private:
    void themePopup()
    {
        const AppThemeColors& colors = themeColorsOf(this);
        QWidget* popup = view()->window();
        // Starting from the present palette leaves the roles not named below as they are.
        QPalette palette = popup->palette();
        for (const QPalette::ColorRole ground : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(ground, colors.surface);
        for (const QPalette::ColorRole ink : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(ink, colors.text);
        popup->setPalette(palette);
        view()->setPalette(palette);
    }

    SvgIcon* arrow_ = nullptr;
};

} // namespace

PublishDeclarationField::PublishDeclarationField(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kDeclarationFieldLabelGap);
    label_ = new GeneralText({.text = params_.label,
                              .fontSize = kDeclarationFieldLabelFontSize,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis});
    label_->setFixedWidth(params_.labelWidth);
    column->addWidget(label_, 0, Qt::AlignLeft);

    dropdown_ = new DeclarationDropdown;
    // Sized to its texts, it shrank to its arrow while they were empty.
    dropdown_->setFixedWidth(params_.width);
    dropdown_->setMinimumHeight(kDropdownHeight);
    dropdown_->setPlaceholderText(params_.placeholder);
    QFont font = dropdown_->font();
    font.setPixelSize(int(kEntryFontSize));
    dropdown_->setFont(font);
    setOptions(params_.options);
    // activated comes only from the user, so setValue and setOptions never lead back here. The
    // pick is read before anything else, since the handler may replace the entries. With "a" set
    // and "b" picked, the box returns to "a", onChanged gets "b", and a setValue("b") from the
    // caller then shows it.
    connect(dropdown_, &QComboBox::activated, this, [this](int index) {
        const QString chosen = dropdown_->itemData(index).toString();
        setValue(params_.value); // the caller sets the new value
        if (params_.onChanged)
            params_.onChanged(chosen);
    });
    column->addWidget(dropdown_, 0, Qt::AlignLeft);
}

void PublishDeclarationField::setOptions(OrderedMap<QString, QString> options)
{
    params_.options = std::move(options);
    {
        // Clearing and refilling move the current index; listeners on the box should not take
        // these steps for choices.
        const QSignalBlocker quiet(dropdown_);
        dropdown_->clear();
        // An option without its text is nothing to choose: an empty row.
        for (const auto& [value, text] : params_.options)
            if (!text.isEmpty())
                dropdown_->addItem(text, value);
    }
    // Rows may have shifted, so the value is looked up again. One whose text is still missing
    // stays in params_ and is shown once a later call brings the text.
    setValue(params_.value);
}

void PublishDeclarationField::setValue(const QString& value)
{
    params_.value = value;
    const QSignalBlocker quiet(dropdown_);
    // findData gives -1 for a value without an entry, which clears the choice and brings up the
    // placeholder. With entries a, b and c where b has no text, c is row 1 and b gives -1.
    dropdown_->setCurrentIndex(dropdown_->findData(value));
}

} // namespace mofan
