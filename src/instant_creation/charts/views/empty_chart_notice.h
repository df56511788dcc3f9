#pragma once
// A quiet notice in place of a list that has nothing to show: an icon and a
// grey message on the background in a rounded box of a given size. The chart
// panels and the media pickers use it.
#include <QString>
#include <QWidget>

class QLabel;

namespace mofan {

class EmptyChartNotice : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 8;
    static constexpr double kRadius = 16;

    // Takes the icon widget.
    EmptyChartNotice(QWidget* icon, const QString& message, int width, int height, QWidget* parent = nullptr);

    QString message() const;
    // The rounded box inside the padding.
    QRect boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();

    QLabel* message_ = nullptr;
};

} // namespace mofan
