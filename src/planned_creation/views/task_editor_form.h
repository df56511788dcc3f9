#pragma once
// The scrolling form of the task editor dialog, section by section: title,
// time, publishing, the auto-configuration notice, the virtual human and,
// once one is chosen, the web-search and image switches, the creation
// options, the taxonomy and the template. It shows the editor's state at
// every change and reports every change to the editor; it keeps only the
// list's open state, the notice's, the image settings' working copy and what
// the template requests last asked for.
#include "planned_creation/views/task_image_settings.h"

#include "kit/hover/tap_area.h"
#include "records/broadcast.h"
#include "records/maybe.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace mofan {

class AIArticleTemplateBloc;
class AppTextField;
class ClockAnimation;
class CreationOptionsPanel;
class GeneralText;
class ImageGenerationSettingsDialog;
class ImageSettingsDialogSlot;
class KeyValueStore;
class PointsBloc;
class PublishAccountPicker;
class ScheduleTimePicker;
class TaskEditor;
class TaskOptionSwitch;
class TaxonomyPicker;
class TemplatePickerPanel;
class ToggleSwitch;
class VirtualHumanPicker;
struct AIArticleTemplateState;
struct TaskEditorState;

// A rounded tile with an icon, a label and a switch. The switch reports its
// new value; a tap elsewhere on the tile reports the opposite of the shown one.
class TaskOptionSwitch : public TapArea {
    Q_OBJECT
public:
    TaskOptionSwitch(int icon, QString label, std::function<void(bool)> onReport, QWidget* parent = nullptr);
    void setValue(bool on);
    bool value() const { return on_; }
    // A tap on the tile beside the switch.
    void tapTile();
    QWidget* switchWidget() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    int iconCode_;
    std::function<void(bool)> onReport_;
    bool on_ = false;
    QWidget* icon_ = nullptr;
    QWidget* iconHost_ = nullptr;
    ToggleSwitch* switch_ = nullptr;
};

class TaskEditorForm : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitleHeading = QStringLiteral("任务标题");
    static inline const QString kTitleHint = QStringLiteral("输入任务标题");
    static inline const QString kTitleMissing = QStringLiteral("请输入任务标题");
    static inline const QString kNoticeLine = QStringLiteral("以下选项已为您自动设置 “即时创作” 中最近一次的创作配置");
    static inline const QString kNoticeHint = QStringLiteral("点击展开各项配置可进行修改");
    static inline const QString kWebSearch = QStringLiteral("联网搜索");
    static inline const QString kImageGeneration = QStringLiteral("图片生成");
    static constexpr qint64 kScrollToTopMs = 300;

    struct Params {
        std::shared_ptr<TaskEditor> editor;
        std::shared_ptr<AIArticleTemplateBloc> templates;
        std::shared_ptr<PointsBloc> points;
        std::shared_ptr<KeyValueStore> store;
    };

    explicit TaskEditorForm(Params params, QWidget* parent = nullptr);
    ~TaskEditorForm() override;

    // Shows the editor's state.
    void render(const TaskEditorState& state);

    // "图片生成": opens the image settings over the dialog.
    void showImageSettingsPanel();
    // "回到顶部".
    void scrollEditorToTop();
    // The notice's close button.
    void closeNotice();

    const TaskImageSettings& imageSettings() const { return imageSettings_; }
    ImageGenerationSettingsDialog* imageSettingsDialog() const;
    bool isNoticeVisible() const { return noticeVisible_; }

    QScrollArea* scrollArea() const { return scroll_; }
    AppTextField* titleField() const { return titleField_; }
    QWidget* titleWarning() const { return titleWarning_; }
    ScheduleTimePicker* timePicker() const { return timePicker_; }
    PublishAccountPicker* publishPicker() const { return publishPicker_; }
    QWidget* notice() const { return notice_; }
    VirtualHumanPicker* virtualHumanPicker() const { return humanPicker_; }
    // The parts shown only with a virtual human; nullptr while absent.
    TaskOptionSwitch* webSearchSwitch() const;
    TaskOptionSwitch* imageSwitch() const;
    CreationOptionsPanel* optionsPanel() const;
    TaxonomyPicker* taxonomyPicker() const;
    TemplatePickerPanel* templatePanel() const;

private:
    QWidget* buildTitleSection();
    QWidget* buildNotice();
    void renderHumanParts(const TaskEditorState& state);
    void renderTemplateSection(const TaskEditorState& state);
    void showTemplatePanel(const TaskEditorState& state);
    void retireTemplateSection();
    // Asks for the templates of the chosen taxonomy once per change of it,
    // after the frame; true when a change was found and its step scheduled.
    bool requestTemplatesForTaxonomy(const AIArticleTemplateState& templates);
    void loadTemplatesAfterFrame(const QString& domainId, const Nullable<QString>& subDomainId,
                                 const Nullable<QString>& trackId, bool changed);
    void applyStoredImageSettings(const QString& text);
    void onImageSettingsChanged(const ImageGenerationSettings& settings);
    const TaskEditorState& editorState() const;

    Params params_;
    Subscription templatesSubscription_;
    bool rendered_ = false;
    bool noticeVisible_ = true;
    TaskImageSettings imageSettings_;
    // The edited task's image values as last rendered, to see what a new state changed.
    TaskImageSettings imageInputs_;
    std::unique_ptr<ImageSettingsDialogSlot> imageDialog_;
    std::unique_ptr<ClockAnimation> scrollAnimation_;
    int scrollFrom_ = 0;

    bool templatesRequested_ = false;
    // A change's requests are due: the picker takes the new taxonomy only
    // after them, so that its own loads of the same lists are dropped.
    bool templateStepPending_ = false;
    Nullable<QString> requestedDomainId_;
    Nullable<QString> requestedSubDomainId_;
    Nullable<QString> requestedTrackId_;

    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    AppTextField* titleField_ = nullptr;
    QWidget* titleWarning_ = nullptr;
    ScheduleTimePicker* timePicker_ = nullptr;
    PublishAccountPicker* publishPicker_ = nullptr;
    QWidget* notice_ = nullptr;
    VirtualHumanPicker* humanPicker_ = nullptr;
    QWidget* humanParts_ = nullptr;
    QVBoxLayout* humanPartsColumn_ = nullptr;
    TaskOptionSwitch* webSearch_ = nullptr;
    TaskOptionSwitch* imageSwitch_ = nullptr;
    CreationOptionsPanel* options_ = nullptr;
    QPointer<TaxonomyPicker> taxonomy_;
    QPointer<QWidget> templateSection_;
    QPointer<TemplatePickerPanel> templatePanel_;
};

} // namespace mofan
