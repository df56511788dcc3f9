#pragma once
// Creates a studio, or edits the one it is given: name, description, the
// collaboration mode and the maximum of members, checked when submitted.
// The request goes through the page's management holder; a studio that comes
// back closes the dialog, reaches onStudioUpdated and is announced, a refusal
// keeps the dialog and its input and shows why. While a request runs only
// the close button works.
#include "studio/models/studio_records.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace mofan {

class AppTextField;
class GeneralButton;
class GeneralText;
class GuideRoundButton;
class StudioManagementCubit;

// The checks on the trimmed text; a message, or nothing when valid.
std::optional<QString> checkStudioName(const QString& text);
std::optional<QString> checkStudioDescription(const QString& text);
std::optional<QString> checkMaxMembers(const QString& text);

class CreateStudioDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 520;
    static constexpr int kMaxHeight = 600;

    CreateStudioDialog(std::shared_ptr<StudioManagementCubit> management, std::optional<AIStudio> studio,
                       std::function<void(const AIStudio&)> onStudioUpdated, QWidget* parent = nullptr);
    ~CreateStudioDialog() override;

    bool isEditing() const { return studio_.has_value(); }
    bool isLoading() const { return loading_; }
    AppTextField* nameField() const { return name_; }
    AppTextField* descriptionField() const { return description_; }
    AppTextField* maxMembersField() const { return maxMembers_; }
    // The message under each field, empty while it has none.
    QString nameError() const;
    QString descriptionError() const;
    QString maxMembersError() const;
    GeneralButton* submitButton() const { return submit_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GuideRoundButton* closeButton() const { return close_; }
    QString titleText() const;

    QCoro::Task<> submitStudioForm();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addField(QVBoxLayout* column, const QString& label, const QString& hint, int lines, AppTextField*& input,
                  GeneralText*& error);
    QHBoxLayout* buildButtons();
    bool validate();
    void setLoading(bool loading);

    std::shared_ptr<StudioManagementCubit> management_;
    std::optional<AIStudio> studio_;
    std::function<void(const AIStudio&)> onStudioUpdated_;
    QString coverImageUrl_;
    bool loading_ = false;
    GeneralText* title_ = nullptr;
    AppTextField* name_ = nullptr;
    AppTextField* description_ = nullptr;
    AppTextField* maxMembers_ = nullptr;
    GeneralText* nameError_ = nullptr;
    GeneralText* descriptionError_ = nullptr;
    GeneralText* maxMembersError_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* submit_ = nullptr;
    GuideRoundButton* close_ = nullptr;
};

// Shows the dialog over the window of `context`; completes once it closed.
QCoro::Task<> showCreateStudioDialog(QWidget* context, std::shared_ptr<StudioManagementCubit> management,
                                     std::optional<AIStudio> studio,
                                     std::function<void(const AIStudio&)> onStudioUpdated);

} // namespace mofan
