#pragma once
// The text of an input and its caret, held apart from the widget so that a
// caller can read and set it (and keep it) independently of the field.
#include <QObject>
#include <QString>

namespace mofan {

class TextController : public QObject {
    Q_OBJECT
public:
    explicit TextController(QObject* parent = nullptr);
    explicit TextController(const QString& text, QObject* parent = nullptr);

    QString text() const { return text_; }
    // Sets the text; the caret goes to its end.
    void setText(const QString& text);
    int cursorPosition() const { return cursor_; }
    void setCursorPosition(int position);
    void clear() { setText(QString()); }

    // Called by the field when the user edits.
    void update(const QString& text, int cursorPosition);

Q_SIGNALS:
    void changed();

private:
    QString text_;
    int cursor_ = 0;
};

} // namespace mofan
