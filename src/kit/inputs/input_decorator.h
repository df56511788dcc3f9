#pragma once
// Draws an InputDecoration around one editor widget: fill, the border of the
// current state (focus within, error, disabled), inner spacing, an optional
// leading and trailing view and the suffix text.
#include "kit/inputs/input_decoration.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace mofan {

class InputDecorator : public QWidget {
    Q_OBJECT
public:
    explicit InputDecorator(QWidget* parent = nullptr);

    void setEditor(QWidget* editor);
    QWidget* editor() const { return editor_; }
    void setDecoration(const InputDecoration& decoration);
    const InputDecoration& decoration() const { return decoration_; }
    void setSuffixText(const QString& text);
    QString suffixText() const;
    void setErrorText(const QString& text);
    void setLeading(QWidget* view);
    void setTrailing(QWidget* view);

    bool isFocused() const;
    // The border drawn in the current state.
    InputBorder currentBorder() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyDecoration();
    // The editor's font italic exactly while the hint shows.
    void applyHintSlant();

    InputDecoration decoration_;
    QPointer<QWidget> editor_;
    QPointer<QWidget> leading_;
    QPointer<QWidget> trailing_;
    QHBoxLayout* row_ = nullptr;
    QLabel* suffix_ = nullptr;
};

} // namespace mofan
