#include "kit/text/selectable_text.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>

namespace mofan {

SelectableText::SelectableText(Params params, QWidget* parent) : QLabel(parent), params_(std::move(params))
{
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTextFormat(Qt::PlainText);
    setCursor(Qt::IBeamCursor);
    QFont f = font();
    f.setPixelSize(qRound(params_.fontSize));
    if (params_.fontWeight)
        f.setWeight(QFont::Weight(*params_.fontWeight));
    setFont(f);
    setWordWrap(!params_.singleLine);
    if (params_.singleLine) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(params_.text);
    }
    setText(params_.text);
    applyTheme();
}

QSize SelectableText::minimumSizeHint() const
{
    if (!params_.singleLine)
        return QLabel::minimumSizeHint();
    return QSize(0, fontMetrics().height());
}

void SelectableText::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void SelectableText::refit()
{
    if (params_.singleLine)
        setText(fontMetrics().elidedText(params_.text, Qt::ElideRight, width()));
}

void SelectableText::applyTheme()
{
    const QColor color = themeOf(this).colors.text;
    if (palette().color(QPalette::WindowText) == color)
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

void SelectableText::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange)
        applyTheme();
    if (event->type() == QEvent::FontChange)
        refit();
}

} // namespace mofan
