/*
 * Lays out the arrows and page buttons and turns presses into calls of onPageChanged. The
 * constructor makes the arrows and the gap box once; rebuildPages() empties the row and fills it
 * again with new page buttons, on construction, on setPages() and on a palette change. A press
 * goes through ask() and leaves params_ alone, so the highlight moves only when the caller answers
 * with setPages().
 */
#include "kit/pagination/page_number_bar.h"

#include "kit/buttons/general_button.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

namespace {
constexpr int kArrowBox = 40;
constexpr int kArrowIconSize = 20;
constexpr int kPageButtonHeight = 40;
constexpr int kPageButtonMinWidth = 40;
constexpr double kPageFontSize = typeStep::kBody;
constexpr int kPageFontWeight = 700;
constexpr double kDisabledOpacity = 0.38;
constexpr double kHoverOpacity = 0.08;

const QString kPreviousIcon = QStringLiteral("assets/icons/24x/chevron_left");
const QString kNextIcon = QStringLiteral("assets/icons/24x/chevron_right");

// A round icon button around the caller's arrow view; faded while disabled.
class ArrowButton : public QAbstractButton {
public:
    ArrowButton(QWidget* icon, QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(kArrowBox, kArrowBox);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        // Makes Qt repaint the button when the pointer enters or leaves; the highlight in
        // paintEvent() depends on that.
        setAttribute(Qt::WA_Hover);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        icon->setParent(this);
        // Lets a press on the icon fall through to the button around it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(icon, 0, Qt::AlignCenter);
        fade_ = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(fade_);
        // Needs fade_, so it runs after the effect is made; it also covers the first state, for
        // which no EnabledChange arrives.
        refresh();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!isEnabled() || !(underMouse() || isDown()))
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(themeOf(this).colorScheme().onSurface, kHoverOpacity));
        p.drawEllipse(rect());
    }
    void changeEvent(QEvent* event) override
    {
        QAbstractButton::changeEvent(event);
        if (event->type() == QEvent::EnabledChange)
            refresh();
    }

private:
    void refresh()
    {
        fade_->setOpacity(isEnabled() ? 1.0 : kDisabledOpacity);
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    QGraphicsOpacityEffect* fade_;
};

} // namespace

PageNumberBar::PageNumberBar(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    QWidget* previousIcon = params_.previousIcon
                                ? params_.previousIcon
                                : new SvgIcon(kPreviousIcon, QSize(kArrowIconSize, kArrowIconSize));
    QWidget* nextIcon =
        params_.nextIcon ? params_.nextIcon : new SvgIcon(kNextIcon, QSize(kArrowIconSize, kArrowIconSize));
    previous_ = new ArrowButton(previousIcon, this);
    previous_->setObjectName(QStringLiteral("previousPage"));
    next_ = new ArrowButton(nextIcon, this);
    next_->setObjectName(QStringLiteral("nextPage"));
    gapBox_ = new QWidget(this);
    // The page is read at the time of the press, so this connection stays right after every
    // setPages(): on page 3 the previous arrow asks for 2 and the next arrow for 4.
    connect(previous_, &QAbstractButton::clicked, this, [this] { ask(params_.currentPage - 1); });
    connect(next_, &QAbstractButton::clicked, this, [this] { ask(params_.currentPage + 1); });
    rebuildPages();
}

void PageNumberBar::setPages(int totalPages, int currentPage)
{
    params_.totalPages = totalPages;
    params_.currentPage = currentPage;
    rebuildPages();
}

void PageNumberBar::ask(int page)
{
    if (params_.onPageChanged)
        params_.onPageChanged(page);
}

void PageNumberBar::rebuildPages()
{
    visible_ = computeVisiblePages(params_.totalPages, params_.maxVisiblePages, params_.currentPage);
    // Deleting a layout item does not delete its widget. The arrows and the gap box remain
    // children of the bar and are added again below.
    while (QLayoutItem* item = row_->takeAt(0))
        delete item;
    qDeleteAll(pages_);
    pages_.clear();

    const AppTheme& theme = themeOf(this);
    const QColor selectedText = theme.fixedColors.onFilledButton;
    // textStyle governs the other pages only; the current page keeps kPageFontSize,
    // kPageFontWeight and the onFilledButton colour.
    const TextStyle otherText = params_.textStyle.value_or(
        buildTextStyle(theme.textTheme.titleMedium.color, kPageFontSize, kPageFontWeight));

    row_->addStretch(1);
    row_->addWidget(previous_);
    // Both ends are included: first = 3 and last = 7 give five buttons.
    for (int page = visible_.first; page <= visible_.last; ++page) {
        const bool current = page == params_.currentPage;
        const PageButtonStyle& style = current ? params_.selectedStyle : params_.style;
        QColor background = style.backgroundColor;
        // A current page without a fill takes the theme's main1; any other page without one gets
        // the clear colour further down.
        if (current && !background.isValid())
            background = theme.colors.main1;
        const QColor textColor = current ? selectedText : otherText.color;
        auto* label = new GeneralText({.text = QString::number(page),
                                       .fontSize = current ? kPageFontSize : otherText.fontSize,
                                       .fontWeight = current ? kPageFontWeight : otherText.fontWeight,
                                       .color = textColor,
                                       .textAlign = Qt::AlignCenter,
                                       .maxLines = 1});
        // page is captured by value, so each button keeps asking for its own number after the loop
        // has moved on.
        auto* button = new GeneralButton({.size = ButtonSize::medium,
                                          .type = ButtonType::none,
                                          .onPressed = [this, page] { ask(page); },
                                          .label = label,
                                          .height = kPageButtonHeight,
                                          .backgroundColor = background.isValid() ? background : theme.fixedColors.clear,
                                          .textColor = textColor,
                                          .shape = style.shape},
                                         this);
        button->setMinimumWidth(kPageButtonMinWidth);
        button->setFocusPolicy(Qt::NoFocus);
        pages_.append(button);
        row_->addWidget(button);
    }
    gapBox_->setFixedSize(params_.gap, 0);
    row_->addWidget(gapBox_);
    row_->addWidget(next_);
    // Together with the equal stretch at the start this centres the row in the bar.
    row_->addStretch(1);

    // Of 5 pages, page 1 disables the previous arrow and page 5 the next one; a single page
    // disables both. The change of state makes ArrowButton refresh its opacity and cursor.
    previous_->setEnabled(params_.currentPage >= 2);
    next_->setEnabled(params_.currentPage < params_.totalPages);
}

void PageNumberBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The page buttons are given their colours when they are made, so a new theme calls for new
    // buttons; the arrows look up the hover colour on each paint.
    if (event->type() == QEvent::PaletteChange)
        rebuildPages();
}

} // namespace mofan
