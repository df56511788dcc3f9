#pragma once
// One cloud file in the grid: its picture (images, filling the field and
// cropped) or its kind's icon, the name on one line and the creation date. A
// selected tile has a blue frame. A press is a tap; a double click a double
// tap (without a second tap).
#include "files/models/user_resource.h"

#include <QImage>
#include <QWidget>

#include <QCoro/QCoroTask>

class QLabel;

namespace mofan {

class LoadingSpinner;
class SvgIcon;

class ResourceTile : public QWidget {
    Q_OBJECT
public:
    enum class Picture { icon, loading, loaded, failed };

    explicit ResourceTile(UserResource resource, QWidget* parent = nullptr);

    const UserResource& resource() const { return resource_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    Picture picture() const { return picture_; }
    QString nameText() const;
    QString dateText() const;

Q_SIGNALS:
    // With the modifiers the press came with.
    void tapped(Qt::KeyboardModifiers modifiers);
    void doubleTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QCoro::Task<> loadPicture();
    void setPicture(Picture picture);
    QRect pictureRect() const;
    void applyTheme();
    void placeChildren();

    UserResource resource_;
    bool selected_ = false;
    Picture picture_ = Picture::icon;
    QImage image_;
    QLabel* name_ = nullptr;
    QLabel* date_ = nullptr;
    SvgIcon* icon_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
};

} // namespace mofan
