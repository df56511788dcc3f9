#pragma once
// The title of a post on one platform: "*" when required, the title label,
// a reset button that puts back the document's name, and a one-line input
// with a length limit and its "n/max" counter. Leaving the input with a
// changed text sends the record's update {"name": text} to the publish
// state holder; editing alone sends nothing. When the record comes back
// changed (by value), the input shows its name.
#include "publishing/models/publish_record.h"
#include "workspace/models/view_entity.h"

#include <QWidget>
#include <memory>

namespace mofan {

class AppTextField;
class FocusNode;
class GeneralText;
class PublishIIBloc;
class TextController;
class TooltipIconButton;

class PublishTitleField : public QWidget {
    Q_OBJECT
public:
    struct Params {
        PublishRecord view;   // its name is the title being edited
        ViewEntity sourceView; // the document; the reset button puts back its name
        int labelWidth = 72;
        int width = 360;
        int height = 80;
        QString hintText {};
        int maxCount = 30;
        bool required = false;
    };

    PublishTitleField(Params params, std::shared_ptr<PublishIIBloc> bloc, QWidget* parent = nullptr);
    ~PublishTitleField() override;

    // The form shows the field with the record as it is now.
    void setView(const PublishRecord& view);

    const PublishRecord& view() const { return params_.view; }
    const QString& lastSentName() const { return lastSentName_; }
    QString text() const;
    AppTextField* input() const { return input_; }
    FocusNode* focusNode() const { return focusNode_; }
    TextController* controller() const { return controller_; }
    GeneralText* label() const { return label_; }
    // The "*" before the label, or nullptr when the title is optional.
    GeneralText* requiredMark() const { return required_; }
    TooltipIconButton* resetButton() const { return reset_; }
    QWidget* labelRow() const { return labelRow_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void onFocusChanged(bool focused);
    void sendName(const QString& name);
    void applyTexts();

    Params params_;
    std::shared_ptr<PublishIIBloc> bloc_;
    QString lastSentName_;
    TextController* controller_ = nullptr;
    FocusNode* focusNode_ = nullptr;
    QWidget* labelRow_ = nullptr;
    GeneralText* required_ = nullptr;
    GeneralText* label_ = nullptr;
    TooltipIconButton* reset_ = nullptr;
    AppTextField* input_ = nullptr;
};

} // namespace mofan
