#pragma once
// The collapsible block "个性化属性（选填）" of the create and edit forms. It
// keeps its own copy of a virtual human's profile, edits eleven sections
// field by field and reports the whole profile after every change; the
// twelfth, basic_info, it derives from the form's name, age and gender. The
// create mode starts from the empty profile, collapsed; the edit mode from
// the record's profile, expanded.
//
// The header's "消耗 10 点积分由 AI 生成" asks the server for a whole
// profile from the form's texts and domain names, under a progress overlay
// of at most 120 s; the answer replaces the profile entirely (the time-out
// does not cancel the request, and a late answer still counts). The points
// balance reloads after every fill. The request is the block's
// RoleAttributeCubit's.
#include "virtual_humans/models/virtual_human_profile.h"

#include "records/broadcast.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace mofan {

class GeneralButton;
class GeneralText;
class GenerationProgressOverlay;
class RoleAttributeCubit;
class SvgIcon;
struct RoleAttributeReply;

class RoleAttributeEditor : public QWidget {
    Q_OBJECT
public:
    enum class Mode { create, edit };

    // What the form holds now, read at each use.
    struct FormTexts {
        QString name;
        QString age;
        QString gender;
        QString intro;
        QString style;
        // The chosen domains' names joined with ","; none while none is chosen.
        std::optional<QString> domainNames;
    };

    struct Params {
        Mode mode = Mode::create;
        std::function<void(const VirtualHumanProfile&)> onProfileChanged;
        std::function<FormTexts()> formTexts;
        VirtualHumanProfile initialProfile = emptyVirtualHumanProfile(); // edit mode
    };

    explicit RoleAttributeEditor(Params params, QWidget* parent = nullptr);
    ~RoleAttributeEditor() override;

    const VirtualHumanProfile& profile() const { return profile_; }
    bool isExpanded() const { return expanded_; }
    bool isGenerating() const;
    void toggleExpanded();
    // Replaces basic_info by the one the form's texts give now.
    void deriveBasicInfo();
    // The header button's action.
    void generateRoleAttributes();

    QWidget* header() const { return header_; }
    GeneralButton* generateButton() const { return generate_; }
    QWidget* body() const { return body_; }
    // The overlay while one is recorded; nullptr otherwise.
    GenerationProgressOverlay* progressOverlay() const;

private:
    static QCoro::Task<> requestRoleAttributes(QPointer<RoleAttributeEditor> editor,
                                               std::shared_ptr<RoleAttributeCubit> cubit, FormTexts texts);
    void applyReply(const RoleAttributeReply& reply);
    void showRoleAttributesProgress();
    void onRoleAttributesTimeout();
    void cancelProgressOverlay();
    void renderHeader();
    void renderBody();
    QWidget* buildBody();
    QWidget* buildKeyEvents();
    QWidget* buildExtraAttributes();
    // Makes a copy of the profile, lets `edit` change it, keeps and reports it.
    void change(const std::function<void(VirtualHumanProfile&)>& edit, bool redraw);

    QWidget* inputField(const QString& label, const QString& shown, std::function<void(const QString&)> onText);
    template <class S>
    QWidget* textField(S VirtualHumanProfile::*section, QString S::*field, const QString& label);
    template <class S>
    QWidget* wholeNumberField(S VirtualHumanProfile::*section, std::int64_t S::*field, const QString& label);
    template <class S>
    QWidget* decimalField(S VirtualHumanProfile::*section, double S::*field, const QString& label);
    template <class S>
    QWidget* listField(S VirtualHumanProfile::*section, QStringList S::*field, const QString& label);

    Params params_;
    std::shared_ptr<RoleAttributeCubit> cubit_;
    Subscription subscription_;
    VirtualHumanProfile profile_;
    bool expanded_ = false;
    QPointer<GenerationProgressOverlay> overlay_; // the screen's one GenerationProgressHandle
    QWidget* header_ = nullptr;
    GeneralButton* generate_ = nullptr;
    SvgIcon* chevron_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* body_ = nullptr;
};

} // namespace mofan
