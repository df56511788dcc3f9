#pragma once
// The box an AI block shows while it has no service yet: a spinner in the
// palette's accent colour, centred in a box of a fixed height.
#include <QWidget>

namespace mofan {

class LoadingSpinner;

class AiBlockLoadingBox : public QWidget {
    Q_OBJECT
public:
    AiBlockLoadingBox(int height, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    LoadingSpinner* spinner_ = nullptr;
};

} // namespace mofan
