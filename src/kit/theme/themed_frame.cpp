#include "kit/theme/themed_frame.h"

#include "kit/theme/theme_style.h"

#include <QPointer>
#include <QToolTip>

namespace mofan {

namespace {
QPointer<ThemedFrame>& mainHost()
{
    static QPointer<ThemedFrame> host;
    return host;
}
} // namespace

ThemedFrame::ThemedFrame(QWidget* parent) : QWidget(parent), theme_(AppTheme::defaultLight())
{
    // Dialogs and popups parented here take the palette too.
    setAttribute(Qt::WA_WindowPropagation);
    ThemeStyle::install();
    setAutoFillBackground(true);
    apply();
}

ThemedFrame::~ThemedFrame()
{
    if (mainHost() == this)
        mainHost() = nullptr;
}

void ThemedFrame::setAppTheme(const AppTheme& theme)
{
    if (theme == theme_)
        return;
    theme_ = theme;
    apply();
    // Widgets that paint from themeColorsOf() but set their own palette get no
    // PaletteChange; repaint them all.
    for (auto* child : findChildren<QWidget*>())
        child->update();
    Q_EMIT themeChanged();
}

void ThemedFrame::apply()
{
    // Palettes only, no style sheet: a style sheet would pin every child's
    // palette at its first polish and stop later switches from reaching it.
    const QPalette palette = theme_.palette();
    setPalette(palette);
    if (applicationHost() == this)
        QToolTip::setPalette(palette);
    update();
}

void ThemedFrame::setApplicationHost(bool on)
{
    if (on) {
        mainHost() = this;
        QToolTip::setPalette(theme_.palette());
    } else if (mainHost() == this) {
        mainHost() = nullptr;
    }
}

ThemedFrame* ThemedFrame::applicationHost()
{
    return mainHost().data();
}

} // namespace mofan
