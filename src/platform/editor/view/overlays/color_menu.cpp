/*
 * Builds a panel of colour choices beside the selection and writes the chosen colour to it as a
 * text attribute. The constructor does all the setup, from rows and typed fields to placing and
 * showing. Rows, the reset row and the fields all end in submit, which closes the panel and then
 * changes the document. The selection is stored at opening, so the colour goes to that range even
 * if the editor's selection changes meanwhile.
 */
#include "platform/editor/view/overlays/color_menu.h"

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/editor/commands/text_formatting.h"
#include "platform/editor/model/color_text.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/view/overlays/color_menu_row.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr QSize kColorMenuSize(240, 384);
constexpr int kColorMenuPadding = spaceStep::kSm;
constexpr int kColorMenuSpacing = spaceStep::k2xs;
constexpr int kTitleSize = typeStep::kBodySmall;
constexpr int kColorMenuFieldHeight = 28;
constexpr int kOpacityWidth = 56;
// A selection whose centre lies within this distance of the editor's lower
// edge opens the menu upwards.
constexpr qreal kRoomBelow = 250;
constexpr qreal kColorMenuGap = spaceStep::kXsPlus;
constexpr qreal kIndent = spaceStep::kSmMd;

// Compares the texts without regard to case, not the parsed colours, so two spellings of one
// colour differ. No current colour matches nothing.
bool sameColor(const QString& a, const std::optional<QString>& b)
{
    return b && a.compare(*b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Sets exactly one of top and bottom; bottom is a distance measured up from the editor's lower
// edge. With that edge at 800, a selection centred at 551 opens upwards and one centred at 550
// still opens downwards.
ColorMenu::Placement ColorMenu::placement(const QRectF& selection, qreal editorBottom)
{
    Placement placement;
    placement.left = selection.left() + kIndent;
    if (selection.center().y() > editorBottom - kRoomBelow)
        placement.bottom = editorBottom - selection.top() - kColorMenuGap;
    else
        placement.top = selection.bottom() + kColorMenuGap;
    return placement;
}

ColorMenu* ColorMenu::show(EditorWidget& editor, const Selection& selection, std::optional<QString> currentColor,
                           bool isTextColor, bool showReset, const EditorTextLookup& texts)
{
    return new ColorMenu(editor, selection, std::move(currentColor), isTextColor, showReset, texts);
}

ColorMenu::ColorMenu(EditorWidget& editor, Selection selection, std::optional<QString> currentColor, bool isTextColor,
                     bool showReset, const EditorTextLookup& texts)
    : OverlayPanel(editor),
      editor_(&editor),
      selection_(std::move(selection)),
      attribute_(isTextColor ? "font_color" : "bg_color")
{
    // Fixed before place() runs, which needs the final width and height.
    setFixedSize(kColorMenuSize);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kColorMenuPadding, kColorMenuPadding, kColorMenuPadding, kColorMenuPadding);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kColorMenuSpacing);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    auto* title = new QLabel(isTextColor ? editorText(texts, "textColor", "Text Color")
                                         : editorText(texts, "highlightColor", "Highlight Color"),
                             content);
    QFont titleFont = title->font();
    titleFont.setPixelSize(kTitleSize);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(title);

    if (showReset) {
        auto* reset = new ColorMenuRow(std::nullopt,
                                       isTextColor ? editorText(texts, "resetToDefaultColor", "Reset to default color")
                                                   : editorText(texts, "clearHighlightColor", "Clear highlight color"),
                                       false, content);
        reset->onChoose = [this] { submit(std::nullopt); };
        layout->addWidget(reset);
        rows_.push_back(reset);
    }

    auto* fields = new QHBoxLayout;
    fields->setSpacing(kColorMenuSpacing * 2);
    colorField_ = new QLineEdit(content);
    colorField_->setPlaceholderText(editorText(texts, "hexValue", "Hex value"));
    colorField_->setFixedHeight(kColorMenuFieldHeight);
    opacityField_ = new QLineEdit(content);
    opacityField_->setPlaceholderText(editorText(texts, "opacity", "Opacity"));
    // Qt holds back returnPressed while a field's validator does not accept its text, so Enter
    // here submits only a whole number from 0 to 100.
    opacityField_->setValidator(new QIntValidator(0, 100, opacityField_));
    opacityField_->setFixedSize(kOpacityWidth, kColorMenuFieldHeight);
    if (currentColor) {
        if (const auto color = parseColorText(*currentColor)) {
            // The last six characters carry the colour without its alpha, which the other field
            // shows as a percentage: an alpha of 0.5 reads 50.
            colorField_->setText(storedColorText(*color).right(6).prepend(QStringLiteral("0x")));
            opacityField_->setText(QString::number(qRound(color->alphaF() * 100)));
        }
    }
    connect(colorField_, &QLineEdit::returnPressed, this, &ColorMenu::submitTyped);
    connect(opacityField_, &QLineEdit::returnPressed, this, &ColorMenu::submitTyped);
    fields->addWidget(colorField_, 1);
    fields->addWidget(opacityField_);
    layout->addLayout(fields);

    for (const TextColorOption& option : isTextColor ? textColorOptions() : highlightColorOptions()) {
        // The temporary byte arrays live until the end of this statement, so the pointers stay
        // valid throughout the editorText call.
        auto* row = new ColorMenuRow(parseColorText(option.value),
                                     editorText(texts, option.name.toUtf8().constData(), option.english.toUtf8().constData()),
                                     sameColor(option.value, currentColor), content);
        // The value is captured by copy because the row outlives the loop variable.
        row->onChoose = [this, value = option.value] { submit(value); };
        layout->addWidget(row);
        rows_.push_back(row);
    }
    layout->addStretch(1);

    holdEditorKeys(true);
    setClosesOnOutsidePress(true);
    setClosesOnEscape(true);
    place();
    // Qualified because the static show() of this class hides the one inherited from QWidget.
    QWidget::show();
    raise();
}

ColorMenu::~ColorMenu() = default;

// Works in the parent window's coordinates: selection boxes arrive relative to the viewport and
// are shifted by its origin. Without any boxes the selection's bounds stand in, or an empty
// rectangle when there are none either.
void ColorMenu::place()
{
    const QWidget* window = parentWidget();
    const QPointF origin(editor_->viewport()->mapTo(window, QPoint(0, 0)));
    const auto rects = editor_->selectionRects();
    QRectF first = rects.isEmpty() ? editor_->selectionBounds().value_or(QRectF()) : rects.front();
    for (const QRectF& rect : rects) {
        // Picks the topmost box, and the leftmost among equals, without relying on the order of
        // the list.
        if (rect.top() < first.top() || (rect.top() == first.top() && rect.left() < first.left()))
            first = rect;
    }
    const qreal bottom = editor_->mapTo(window, QPoint(0, editor_->height())).y();
    const Placement where = placement(first.translated(origin), bottom);
    // Turns the distance from the bottom into a top edge. With the lower edge at 800 and a
    // selection top at 600, the menu ends one gap above 600 and starts 384 pixels higher.
    const qreal top = where.top ? *where.top : bottom - *where.bottom - height();
    // The inner max keeps the upper limit from going below 0 in a window narrower than the menu,
    // as std::clamp needs ordered limits.
    move(qRound(std::clamp<qreal>(where.left, 0, std::max(0, window->width() - width()))), qRound(top));
}

QStringList ColorMenu::rowLabels() const
{
    QStringList labels;
    for (const ColorMenuRow* row : rows_)
        labels.push_back(row->label());
    return labels;
}

// Indexes follow the order of adding, so the reset row is 0 when shown and the colours come after
// it. An index out of range gives null.
ColorMenuRow* ColorMenu::row(int index) const
{
    return index >= 0 && index < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(index)] : nullptr;
}

void ColorMenu::submitTyped()
{
    QString text = colorField_->text().trimmed();
    // Bare digits are accepted too: ff8800 is parsed as 0xff8800.
    if (!text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) && !text.startsWith(u'#'))
        text.prepend(QStringLiteral("0x"));
    auto color = parseColorText(text);
    // Text that does not parse leaves the menu open and the document untouched.
    if (!color)
        return;
    // An empty opacity keeps the alpha that came from the parsed text. Otherwise the percentage is
    // cut to a whole step: 50 gives 127.5, stored as 127, which still rounds to 50 when shown
    // again.
    if (!opacityField_->text().isEmpty())
        color->setAlpha(static_cast<int>(std::clamp(opacityField_->text().toInt(), 0, 100) / 100.0 * 255));
    submit(storedColorText(*color));
}

void ColorMenu::submit(std::optional<QString> color)
{
    // Once closing has begun, a further choice is ignored, so one menu applies at most one colour.
    if (isClosing() || !editor_)
        return;
    EditorState& state = editor_->state();
    // Copied to locals before close(), so nothing after that call reads a member of the panel.
    const Selection selection = selection_;
    const char* attribute = attribute_;
    close();
    // Choosing the reset row arrives here without a colour and passes a default-constructed Json
    // instead of a string.
    setTextAttribute(state, selection, attribute, color ? Json(color->toStdString()) : Json());
}


} // namespace mofan
