#pragma once
// What the compare area shows until both files are chosen: a large icon, the
// title, how to use the page and a card of usage tips. No controls, no state.
#include <QWidget>

class QLabel;

namespace mofan {

class FileCompareBox;
class SvgIcon;

class CompareStartView : public QWidget {
    Q_OBJECT
public:
    explicit CompareStartView(QWidget* parent = nullptr);

    QString titleText() const;
    QString instructionsText() const;
    QString tipsHeadingText() const;
    QString tipsText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QWidget* iconTile_ = nullptr;
    SvgIcon* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* instructions_ = nullptr;
    FileCompareBox* tipsCard_ = nullptr;
    SvgIcon* tipsIcon_ = nullptr;
    QLabel* tipsHeading_ = nullptr;
    QLabel* tips_ = nullptr;
};

} // namespace mofan
