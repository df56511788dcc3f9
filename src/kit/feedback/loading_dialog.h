#pragma once
// A modal spinner over the window around a short blocking operation (saving
// to the cloud space, a download). Neither a click beside it nor Escape
// closes it; only hideLoadingDialog does.
#include "kit/overlay/pointer_barrier.h"

#include <QPointer>

namespace mofan {

class LoadingSpinner;

class LoadingDialog : public PointerBarrier {
    Q_OBJECT
public:
    explicit LoadingDialog(QWidget* parent = nullptr);

    LoadingSpinner* spinner() const { return spinner_; }
    // The widget that had the focus before the dialog took it, to get it back.
    void setReturnFocus(QWidget* widget) { returnFocus_ = widget; }
    QWidget* returnFocus() const { return returnFocus_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    LoadingSpinner* spinner_ = nullptr;
    QPointer<QWidget> returnFocus_;
};

// Opens a loading dialog over the window of `context` and returns at once.
void showLoadingDialog(QWidget* context);
// Closes the newest loading dialog of that window; nothing when none is open
// (it never closes anything else).
void hideLoadingDialog(QWidget* context);

} // namespace mofan
