#pragma once
// Lays its items out in a row that wraps onto further rows when the width runs
// out (chips, tags), each item at its size hint, rows `runSpacing` apart.
#include <QLayout>
#include <QList>

namespace mofan {

class WrapLayout : public QLayout {
public:
    explicit WrapLayout(int spacing, int runSpacing, QWidget* parent = nullptr);
    ~WrapLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    // Places the items (when `apply`) and gives the height they take.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int spacing_;
    int runSpacing_;
};

} // namespace mofan
