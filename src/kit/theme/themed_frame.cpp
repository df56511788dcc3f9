#include "kit/theme/themed_frame.h"

#include "kit/theme/theme_style.h"

#include <QEvent>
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
    // PaletteChange; repaint them all, the window's overlays included.
    QWidget* top = applicationHost() == this ? window() : this;
    for (auto* child : top->findChildren<QWidget*>())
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
        applyToWindow();
    update();
}

void ThemedFrame::applyToWindow()
{
    const QPalette palette = theme_.palette();
    QToolTip::setPalette(palette);
    // Dialogs and popovers live on the window beside this frame, not below
    // it: the window passes the palette on to them, so their palette-change
    // handlers run when the theme switches.
    if (QWidget* top = window(); top != this)
        top->setPalette(palette);
}

void ThemedFrame::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange && applicationHost() == this)
        applyToWindow();
}

void ThemedFrame::setApplicationHost(bool on)
{
    if (on) {
        mainHost() = this;
        applyToWindow();
    } else if (mainHost() == this) {
        mainHost() = nullptr;
    }
}

ThemedFrame* ThemedFrame::applicationHost()
{
    return mainHost().data();
}

} // namespace mofan
