#pragma once
// The list of all resources of a creation, as the page's side drawer shows
// it: the header "所有资源" in the accent colour, then one row per resource
// with its title and a second line. Choosing a row starts opening its address
// in the browser and closes the panel at once (the close callback); an
// address the system cannot open, or that is no http or https address, ends
// that attempt with "无法打开链接: " and the address on the console, which no
// view shows.
//
// The close callback runs inside the row's tap: an owner that deletes the
// panel there uses deleteLater.
#include "instant_creation/result/models/creation_resource.h"

#include "kit/hover/tap_area.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace mofan {

class GeneralText;

class ResourceRow : public TapArea {
    Q_OBJECT
public:
    static constexpr int kTitleSize = typeStep::kBody;
    static constexpr int kTitleLines = 2;
    static constexpr int kSubtitleSize = typeStep::kCaption;
    static constexpr int kPadding = spaceStep::kMd;
    static constexpr int kRadius = 8;

    ResourceRow(CreationResource resource, std::function<void()> onTap, QWidget* parent = nullptr);

    const CreationResource& resource() const { return resource_; }
    GeneralText* titleText() const { return title_; }
    GeneralText* subtitleText() const { return subtitle_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CreationResource resource_;
    GeneralText* title_ = nullptr;
    GeneralText* subtitle_ = nullptr;
};

class AllResourcesPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kPadding = spaceStep::kLg;
    static constexpr int kHeaderSize = typeStep::kTitle;
    static constexpr int kRowGap = spaceStep::kXs;
    static inline const QString kHeaderText = QStringLiteral("所有资源");

    AllResourcesPanel(QList<CreationResource> resources, std::function<void()> onClose, QWidget* parent = nullptr);

    const QList<CreationResource>& resources() const { return resources_; }
    GeneralText* header() const { return header_; }
    const QList<ResourceRow*>& rows() const { return rows_; }

    // What a tap on the row at `index` does.
    void choose(qsizetype index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<CreationResource> resources_;
    std::function<void()> onClose_;
    GeneralText* header_ = nullptr;
    QList<ResourceRow*> rows_;
};

} // namespace mofan
