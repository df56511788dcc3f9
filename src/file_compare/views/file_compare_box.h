#pragma once
// A rounded box of the file compare views: a fill, a border and an optional
// soft shadow drawn inside its own margin, around whatever it lays out.
#include <QColor>
#include <QWidget>

namespace mofan {

class FileCompareBox : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor fill {};
        QColor border {};
        double borderWidth {0};
        double radius {0};
        QColor shadow {};
        int shadowOffsetY {0};
        int shadowBlur {0};
        bool operator==(const Look&) const = default;
    };

    explicit FileCompareBox(QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return look_; }
    // The box drawn inside the widget: the rectangle less the shadow's room.
    QRectF boxRect() const;
    // Room around the box for its shadow; the owner keeps its layout inside.
    static int shadowRoom(const Look& look) { return look.shadow.isValid() ? (look.shadowBlur + 1) / 2 : 0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
};

} // namespace mofan
