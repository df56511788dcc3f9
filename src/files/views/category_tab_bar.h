#pragma once
// The tabs "全部", "文档" and "图片" of the files page: the current one in
// the primary colour over an underline. A click on another tab announces it
// before anything else changes; setCurrentIndex moves the bar silently.
#include <QStringList>
#include <QWidget>

namespace mofan {

class CategoryTabBar : public QWidget {
    Q_OBJECT
public:
    explicit CategoryTabBar(QWidget* parent = nullptr);

    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    QStringList labels() const { return labels_; }
    // Where tab `index` lies, for clicks.
    QRect tabRect(int index) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The user chose another tab.
    void tabChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QFont tabFont() const;

    QStringList labels_;
    int current_ = 0;
};

} // namespace mofan
