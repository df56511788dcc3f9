#pragma once
// What the create and edit forms of a virtual human share: the avatar strip,
// one to three creation domains, the role card ("*姓名", "*性别", "*年龄",
// "个人简介", "对话风格"), the role-attribute editor, and the checks and
// request of the form's button. The create form starts empty and sends
// "/api/v1/ai/create-simple-virtual-human"; the edit form starts from the
// record (its domains chosen by id once they load) and sends
// "/api/v1/ai/update-simple-virtual-human" with the record's id first. The
// domains and the request are the form's VirtualHumanFormCubit's.
#include "virtual_humans/models/domain_option.h"
#include "virtual_humans/models/virtual_human.h"
#include "virtual_humans/views/role_attribute_editor.h"

#include "records/broadcast.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QAbstractButton;

namespace mofan {

class AppTextField;
class AvatarStrip;
class DomainPicker;
class GeneralButton;
class GeneralInputDropdownBase;
class VirtualHumanFormCubit;
class VirtualHumanListBloc;
struct VirtualHumanDraft;
struct VirtualHumanFormState;

class VirtualHumanForm : public QWidget {
    Q_OBJECT
public:

    ~VirtualHumanForm() override;

    // What the user does.
    void selectAvatar(const QString& path);
    void toggleFormDomain(const DomainOption& option);
    void chooseGender(const QString& gender);

    // What the form holds.
    const std::optional<QString>& selectedAvatarPath() const { return avatarPath_; }
    QString nameText() const;
    QString ageText() const;
    const QString& genderText() const { return genderText_; }
    QString introText() const;
    QString styleText() const;
    const QList<DomainOption>& domainOptions() const { return domainOptions_; }
    const QList<DomainOption>& selectedDomains() const { return selectedDomains_; }
    const VirtualHumanProfile& profile() const { return profile_; }

    // What it shows.
    AvatarStrip* avatarStrip() const { return avatarStrip_; }
    bool showsDomainSpinner() const;
    QAbstractButton* domainChip(const QString& id) const;
    AppTextField* nameField() const { return name_; }
    AppTextField* ageField() const { return age_; }
    AppTextField* introField() const { return intro_; }
    AppTextField* styleField() const { return style_; }
    GeneralInputDropdownBase* genderDropdown() const { return gender_; }
    RoleAttributeEditor* editor() const { return editor_; }

protected:
    enum class Kind { create, edit };
    VirtualHumanForm(Kind kind, std::optional<VirtualHuman> record, QWidget* parent);

    // Checks the inputs, then sends the create or the update request.
    void submit();
    // The bloc of the manager page the form lies in; null outside one.
    std::shared_ptr<VirtualHumanListBloc> bloc() const;
    // After a successful request, while the form is shown.
    virtual void succeeded() = 0;
    // Where the buttons go.
    QLayout* buttonRow() const;

    const std::optional<VirtualHuman>& record() const { return record_; }

private:
    static QCoro::Task<> send(QPointer<VirtualHumanForm> form, std::shared_ptr<VirtualHumanFormCubit> cubit,
                              VirtualHumanDraft draft);
    void onFormState(const VirtualHumanFormState& state);
    QWidget* buildAvatarBlock();
    QWidget* buildDomainBlock();
    QWidget* buildRoleCard();
    void renderDomains();
    RoleAttributeEditor::FormTexts formTexts() const;
    void limitAgeInput(const QString& text);

    Kind kind_;
    std::optional<VirtualHuman> record_;
    std::shared_ptr<VirtualHumanFormCubit> cubit_;
    Subscription subscription_;
    std::optional<QString> avatarPath_;
    QString genderText_;
    QList<DomainOption> domainOptions_;
    QList<DomainOption> selectedDomains_;
    VirtualHumanProfile profile_;

    AvatarStrip* avatarStrip_ = nullptr;
    DomainPicker* domains_ = nullptr;
    AppTextField* name_ = nullptr;
    AppTextField* age_ = nullptr;
    AppTextField* intro_ = nullptr;
    AppTextField* style_ = nullptr;
    GeneralInputDropdownBase* gender_ = nullptr;
    RoleAttributeEditor* editor_ = nullptr;
    QWidget* buttons_ = nullptr;
};

} // namespace mofan
