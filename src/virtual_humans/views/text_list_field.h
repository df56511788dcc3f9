#pragma once
// A list field of the role-attribute editor: its label, then a wrapping row
// with one chip per entry (the text and a close mark) and "添加". The close
// mark removes the first entry equal to the chip's text; "添加" asks for one
// more text in a ListValueDialog and appends it as typed, duplicates too.
// Each change reports the whole new list.
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace mofan {

class TextListField : public QWidget {
    Q_OBJECT
public:
    TextListField(const QString& label, QStringList values, std::function<void(const QStringList&)> onChanged,
                  QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    const QStringList& values() const { return values_; }
    // The close marks in the chips' order, and "添加".
    QList<QAbstractButton*> removeButtons() const;
    QAbstractButton* addButton() const { return add_; }
    void remove(const QString& text);
    void add(const QString& text);
    // Opens the dialog that asks for one more text.
    void openAddDialog();

private:
    QString label_;
    QStringList values_;
    std::function<void(const QStringList&)> onChanged_;
    QList<QAbstractButton*> removes_;
    QAbstractButton* add_ = nullptr;
};

} // namespace mofan
