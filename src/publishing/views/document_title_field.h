#pragma once
// The large title of the work being published: a borderless one-line input,
// 60 high with 60 on each side, in the body-medium style at 32 px / 500, the
// hint "creation.titleHintText", and the length counter at its end
// ("12/30"). It starts from the work's name; saving an edited title belongs to
// the publishing views that place it.
#include "workspace/models/view_entity.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace mofan {

class DocumentTitleField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;
    static constexpr int kSideInset = 60; // off the spacing scale: the title stands in from the editor's edges

    DocumentTitleField(int maxLength, ViewEntity work, QWidget* parent = nullptr);

    QLineEdit* input() const { return input_; }
    QString counterText() const;
    int maxLength() const { return maxLength_; }
    const ViewEntity& work() const { return work_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyStyle();
    void updateCounter();

    int maxLength_;
    ViewEntity work_;
    QLineEdit* input_;
    QLabel* counter_;
};

} // namespace mofan
