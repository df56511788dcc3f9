#include "kit/dialogs/dialog_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace mofan {

QPoint dialogPosition(QSize size, const QRect& over, const QRect& available)
{
    const QPoint centred = over.center() - QRect(QPoint(0, 0), size).center();
    // The right and bottom limits first, so a dialog too large for the area
    // ends up at its top-left corner.
    const int x = std::max(available.left(), std::min(centred.x(), available.right() + 1 - size.width()));
    const int y = std::max(available.top(), std::min(centred.y(), available.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

void placeDialogOverWindow(QWidget* dialog, const QWidget* window)
{
    if (!dialog || !window)
        return;
    dialog->adjustSize();
    const QRect over = window->frameGeometry();
    QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : over;
    // The frame the window system adds around the dialog counts as well.
    const QSize frame = dialog->frameGeometry().size() - dialog->geometry().size();
    const QPoint corner = dialogPosition(dialog->size() + frame, over, available);
    dialog->move(corner);
}

} // namespace mofan
