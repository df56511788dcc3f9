#pragma once
// Typing into a widget as a keyboard (or an input method's commit) does: one
// key press and release carrying each character. QTest's own typing knows
// only ASCII.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace mofan::test {

inline void typeKeysInto(QWidget* input, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(input, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(input, &release);
    }
}

} // namespace mofan::test
