#pragma once
// Hosts a CustomPainter behind the view's children (background) or over them
// (foreground). Swapping the painter repaints.
#include <QWidget>
#include <memory>

namespace mofan {

class CustomPainter;

class CustomPaintView : public QWidget {
    Q_OBJECT
public:
    explicit CustomPaintView(QWidget* parent = nullptr);
    ~CustomPaintView() override;

    void setPainter(std::shared_ptr<const CustomPainter> painter);
    void setForegroundPainter(std::shared_ptr<const CustomPainter> painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    class Foreground;
    std::shared_ptr<const CustomPainter> painter_;
    Foreground* foreground_ = nullptr;
};

} // namespace mofan
