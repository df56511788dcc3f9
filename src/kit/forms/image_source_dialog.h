#pragma once
// Where an image comes from: two large buttons side by side, "从本地上传"
// (local files) and "我的云图库" (the cloud image library, offered only when
// one is available). Choosing closes the dialog.
#include "records/enum.h"

#include <QCoro/QCoroTask>

#include <QFrame>

namespace mofan {

class FocusCard;

enum class ImageSource { none, local, cloud };
MOFAN_ENUM(ImageSource, none, local, cloud)

class ImageSourceDialog : public QFrame {
    Q_OBJECT
public:
    explicit ImageSourceDialog(bool cloudAvailable, QWidget* parent = nullptr);

    ImageSource choice() const { return choice_; }
    FocusCard* localButton() const { return local_; }
    FocusCard* cloudButton() const { return cloud_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FocusCard* sourceButton(const QString& icon, const QString& label, ImageSource source);

    ImageSource choice_ = ImageSource::none;
    FocusCard* local_ = nullptr;
    FocusCard* cloud_ = nullptr;
};

// Shows the dialog over the window of `context`; `none` when it was closed
// without a choice.
QCoro::Task<ImageSource> chooseImageSource(QWidget* context, bool cloudAvailable);

} // namespace mofan
