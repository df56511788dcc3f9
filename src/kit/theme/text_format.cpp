/*
 * Gives a widget a font once and a text colour that lasts. The first applyTextFormat on a widget
 * attaches a keeper object as its child; later calls find that keeper and swap its format. The
 * keeper filters the widget's events and looks the colour up again when the palette or the parent
 * changes.
 */
#include "kit/theme/text_format.h"

#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace mofan {

namespace {

// Sets a widget's text colour to its format's role whenever the theme over it
// may have changed. A child of the widget, found again by its name.
class TextFormatKeeper : public QObject {
public:
    static constexpr const char* kName = "mofanTextFormat";

    // The widget is the QObject parent and deletes the keeper with itself, so widget_ does not
    // outlive its target.
    TextFormatKeeper(QWidget* widget, TextFormat format) : QObject(widget), widget_(widget), format_(format)
    {
        setObjectName(QLatin1StringView(kName));
        widget->installEventFilter(this);
    }

    // Stores only; the new colour shows after recolour().
    void setFormat(const TextFormat& format) { format_ = format; }

    void recolour() const
    {
        const QColor colour = format_.colourIn(themeOf(widget_));
        QPalette palette = widget_->palette();
        // setPalette sends another PaletteChange, which leads back here through eventFilter.
        // Returning when all three roles already match ends that loop.
        if (palette.color(QPalette::WindowText) == colour && palette.color(QPalette::Text) == colour
            && palette.color(QPalette::ButtonText) == colour)
            return;
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::Text, colour);
        palette.setColor(QPalette::ButtonText, colour);
        widget_->setPalette(palette);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange))
            recolour();
        // The event is only observed; true would keep it from the widget.
        return false;
    }

private:
    QWidget* widget_;
    TextFormat format_;
};

} // namespace

QFont TextFormat::font(const QFont& base) const
{
    QFont font = base;
    // QFont accepts only pixel sizes above zero, so 0 becomes 1.
    font.setPixelSize(qMax(1, size));
    font.setWeight(static_cast<QFont::Weight>(qBound(100, weight, 900)));
    return font;
}

QColor TextFormat::colourIn(const AppTheme& theme) const
{
    return colour(theme);
}

void applyTextFormat(QWidget* widget, const TextFormat& format)
{
    widget->setFont(format.font(widget->font()));
    auto* keeper = dynamic_cast<TextFormatKeeper*>(
        widget->findChild<QObject*>(QLatin1StringView(TextFormatKeeper::kName), Qt::FindDirectChildrenOnly));
    if (keeper)
        keeper->setFormat(format);
    else
        keeper = new TextFormatKeeper(widget, format);
    keeper->recolour();
}

} // namespace mofan
