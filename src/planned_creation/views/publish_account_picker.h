#pragma once
// The task editor's "发布到自媒体平台" section: a switch that turns
// publishing on and, while on, the bound accounts as tiles grouped by
// platform with the rules of the choice beside them (at least one account,
// images required for Xiaohongshu, how a Toutiao cover is taken). It keeps no
// state: every build shows the editor's draft and reports each tap.
#include "accounts/models/platform_entity.h"

#include "kit/hover/tap_area.h"
#include "records/record.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace mofan {

class GeneralText;
class SvgIcon;
class TaskTileGrid;
class ToggleSwitch;

// toutiao, xiaohongshu, zhihu, baijiahao, douyin, kuaishou, shipinhao, weibo.
const QStringList& editorPlatformKeys();
// "今日头条" ...; the key itself for any other key.
QString editorPlatformDisplayName(const QString& key);
// "assets/images/platform_logos/<key>.png"; "default.png" for any other key.
QString platformLogoAsset(const QString& key);

struct PlatformAccountGroup {
    QString platform;
    QList<PlatformEntity> accounts;
};
MOFAN_RECORD(PlatformAccountGroup, platform, accounts)

// The valid accounts of the editor's platforms, grouped by platform in the
// order each platform first occurs.
QList<PlatformAccountGroup> groupEditorAccountsByPlatform(const QList<PlatformEntity>& accounts);

struct ChosenPlatforms {
    bool hasXiaohongshu = false;
    bool hasToutiao = false;
};
MOFAN_RECORD(ChosenPlatforms, hasXiaohongshu, hasToutiao)

// What the chosen ids resolve to; an id without a valid account counts for nothing.
ChosenPlatforms chosenPlatformsOf(const QStringList& targetAccountIds, const QList<PlatformEntity>& accounts);

// A platform's logo on a round plate; a logo the assets lack is drawn as
// the platform's initial on its colour.
class PlatformLogo : public QWidget {
    Q_OBJECT
public:
    PlatformLogo(QString platform, int size, QColor plate, QWidget* parent = nullptr);
    // True when the shipped picture is shown, false when it is drawn.
    bool hasPicture() const { return !picture_.isNull(); }
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString platform_;
    int size_;
    QColor plate_;
    QPixmap picture_;
};

struct PublishAccountPickerInputs {
    bool shouldPublish = false;
    QStringList targetAccountIds;
    QList<PlatformEntity> accounts;
    bool imageGenerationEnabled = false;
    bool isBusy = false;
};
MOFAN_RECORD(PublishAccountPickerInputs, shouldPublish, targetAccountIds, accounts, imageGenerationEnabled, isBusy)

// One account: logo, platform name and user name in a 100 by 90 box.
class AccountTile : public TapArea {
    Q_OBJECT
public:
    AccountTile(PlatformEntity account, bool selected, bool warn, std::function<void()> onTap,
                QWidget* parent = nullptr);
    const PlatformEntity& account() const { return account_; }
    bool isSelected() const { return selected_; }
    // Marked in orange: a chosen Xiaohongshu account without image generation.
    bool isWarned() const { return warn_; }
    QColor accent() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlatformEntity account_;
    bool selected_;
    bool warn_;
};

class PublishAccountPicker : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("发布到自媒体平台");
    static inline const QString kChooseAccounts = QStringLiteral("选择发布账号");
    static inline const QString kSupportedNote = QStringLiteral("（当前仅支持今日头条、小红书）");
    static inline const QString kNoAccounts = QStringLiteral("没有可用的自媒体账号");
    static inline const QString kChooseOne = QStringLiteral("请选择至少一个发布账号");
    static inline const QString kXiaohongshuNeedsImages = QStringLiteral("发布到小红书必须要求进行图片生成");
    static inline const QString kToutiaoCoverNote =
        QStringLiteral("头条：如果生成的内容中包含图片，那么将会使用内容中的前3张或第1张图片作为作品封面进行发布");

    // `onToggle` gets "" for the switch and an account id for a tile.
    explicit PublishAccountPicker(std::function<void(const QString&)> onToggle, QWidget* parent = nullptr);

    void setInputs(const PublishAccountPickerInputs& inputs);
    const PublishAccountPickerInputs& inputs() const { return inputs_; }

    ToggleSwitch* publishSwitch() const { return switch_; }
    QWidget* headerRow() const { return header_; }
    // The account grid while it is shown.
    TaskTileGrid* grid() const;
    QList<AccountTile*> tiles() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void toggle(const QString& id);
    void restyleHeader();
    void rebuildBody();

    std::function<void(const QString&)> onToggle_;
    PublishAccountPickerInputs inputs_;
    bool built_ = false;
    TapArea* header_ = nullptr;
    SvgIcon* headerIcon_ = nullptr;
    GeneralText* headerTitle_ = nullptr;
    ToggleSwitch* switch_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> body_;
    QPointer<TaskTileGrid> grid_;
};

} // namespace mofan
