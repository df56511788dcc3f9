#pragma once
// The "创作领域" card: the user picks, from the selected virtual human's own
// domains, one domain, one sub-domain of it and one track of that. The
// picker keeps its selection while it lives and reports every change through
// the three callbacks (domain, sub-domain, track, in that order); the host
// keeps the lasting choice and hands it back as the initial values. Whether
// it is expanded is the process-wide `taxonomyExpanded` flag.
#include "instant_creation/input/views/creation_panel_frame.h"

#include "virtual_humans/models/virtual_human.h"

#include <QColor>

#include <functional>

namespace mofan {

class TaxonomyPicker : public CreationPanelFrame {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("创作领域");
    static inline const QString kNoVirtualHuman = QStringLiteral("请先选择虚拟人");
    static inline const QString kSubDomainHeading = QStringLiteral("细分领域");
    static inline const QString kTrackHeading = QStringLiteral("创作赛道");
    static inline const QString kExampleHeading = QStringLiteral("创作示例");

    struct Params {
        Nullable<VirtualHuman> virtualHuman {};
        std::function<void(const Nullable<CreationDomain>&)> onDomainChanged {};
        std::function<void(const Nullable<CreationSubDomain>&)> onSubDomainChanged {};
        std::function<void(const Nullable<CreationTrack>&)> onTrackChanged {};
        // The card's background; the theme's surface when invalid.
        QColor background {};
        Nullable<CreationDomain> initialDomain {};
        Nullable<CreationSubDomain> initialSubDomain {};
        Nullable<CreationTrack> initialTrack {};
    };

    explicit TaxonomyPicker(Params params, QWidget* parent = nullptr);

    // The host built the picker again: another virtual human (none counts as
    // one) brings its initial choice and expands the picker; the same one
    // keeps the picker's own selection.
    void setParams(Params params);

    const Nullable<CreationDomain>& selectedDomain() const { return selectedDomain_; }
    const Nullable<CreationSubDomain>& selectedSubDomain() const { return selectedSubDomain_; }
    const Nullable<CreationTrack>& selectedTrack() const { return selectedTrack_; }

    // What a chip tap does.
    void tapDomain(const CreationDomain& domain);
    void tapSubDomain(const CreationSubDomain& subDomain);
    void tapTrack(const CreationTrack& track);
    // What the header's arrow and the collapsed summary do.
    void toggleExpanded();

protected:
    QWidget* buildContent() override;

private:
    QWidget* buildSummary();
    QWidget* buildExpanded();
    Nullable<QString> virtualHumanId() const;

    Params params_;
    Nullable<CreationDomain> selectedDomain_;
    Nullable<CreationSubDomain> selectedSubDomain_;
    Nullable<CreationTrack> selectedTrack_;
};

} // namespace mofan
