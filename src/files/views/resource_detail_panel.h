#pragma once
// The right-hand panel of the files page: a hint when nothing is selected,
// the details of one file, or the fanned stack, count and total size of
// several, with "删除" and "下载" under the details.
//
// The pixel size of a selected picture is measured once per id through the
// cache manager: "加载中..." until it is known, "未知" when the picture
// cannot be read or nothing arrives within 10 s (on the app Clock).
#include "files/models/user_resource.h"

#include "core/clock/timer_handle.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace mofan {

class AppCacheManager;

class ResourceDetailPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kResolutionTimeoutMs = 10000;

    explicit ResourceDetailPanel(std::shared_ptr<AppCacheManager> cacheManager, QWidget* parent = nullptr);

    void setSelection(const UserResourceList& selection);

    // The texts shown, top to bottom (labels, values, buttons).
    QStringList shownTexts() const;
    // The resolution text of an id as the panel holds it; "" while unknown.
    QString resolutionOf(const QString& id) const { return resolutions_.value(id); }

Q_SIGNALS:
    void deleteRequested();
    void downloadRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void buildNone();
    void buildOne(const UserResource& resource);
    void buildMany();
    void addButtons();
    QLabel* addText(const QString& text, bool caption = false);
    void addField(const QString& label, const QString& value);
    void measureResolution(const UserResource& resource);
    static QCoro::Task<> measure(QPointer<ResourceDetailPanel> panel, std::shared_ptr<AppCacheManager> manager,
                                 QString id, QString address);
    void finishResolution(const QString& id, const QString& text);

    std::shared_ptr<AppCacheManager> cacheManager_;
    UserResourceList selection_;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QLabel* resolutionLabel_ = nullptr;
    QString shownId_;
    QHash<QString, QString> resolutions_;
    QSet<QString> measuring_;
    QHash<QString, std::shared_ptr<TimerHandle>> timeouts_;
};

} // namespace mofan
