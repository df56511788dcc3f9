/*
 * Gives view tests a fixed sample taxonomy and a fixture that puts panels into a real, active
 * window. A test places a panel, clicks it by object name and then reads back visible widgets,
 * texts or chips; placing and clicking both settle events and layout first. The collapsed or
 * expanded state is shared by the whole process, so it is reset before and after a test. Lookups
 * skip hidden widgets, so they reflect what a user would see.
 */
#pragma once
// What the creation panels' view tests share: a themed window that hosts a
// panel, the taxonomy of a virtual human, clicks as a user makes them, and
// the visible pieces a user reads.
#include "creation_options/state/creation_panel_expansion.h"
#include "instant_creation/input/views/creation_choice_chip.h"

#include "kit/text/general_text.h"
#include "kit/theme/themed_frame.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "virtual_humans/models/virtual_human.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace mofan::test {

inline CreationTrack creationPanelsTrack(const QString& id, const QString& name, const QString& example)
{
    CreationTrack track;
    track.id = id;
    track.name = name;
    track.example = example;
    return track;
}

inline CreationSubDomain creationPanelsSubDomain(const QString& id, const QString& name, QList<CreationTrack> tracks)
{
    CreationSubDomain subDomain;
    subDomain.id = id;
    subDomain.name = name;
    subDomain.tracks = std::move(tracks);
    return subDomain;
}

inline CreationDomain creationPanelsDomain(const QString& id, const QString& name, QList<CreationSubDomain> subDomains)
{
    CreationDomain domain;
    domain.id = id;
    domain.name = name;
    domain.subDomains = std::move(subDomains);
    return domain;
}

// 科技 (数码: 评测, 教程; 互联网) and 生活 (美食).
inline VirtualHuman creationPanelsHuman(const QString& id = QStringLiteral("vh-1"))
{
    VirtualHuman human = emptyVirtualHuman();
    human.id = id;
    human.name = QStringLiteral("小帆");
    human.domains = {
        creationPanelsDomain(
            "d1", "科技",
            {creationPanelsSubDomain("s1", "数码",
                                     {creationPanelsTrack("t1", "评测", "上手一周，这台手机的续航让我意外"),
                                      creationPanelsTrack("t2", "教程", "三步学会给照片调色")}),
             creationPanelsSubDomain("s2", "互联网", {creationPanelsTrack("t3", "观察", "大厂为何都在做小程序")})}),
        creationPanelsDomain("d2", "生活", {creationPanelsSubDomain("s3", "美食", {})}),
    };
    return human;
}

class CreationPanelsViewEnv : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Done before the window exists, so no panel can be built from a state left by an earlier
        // test.
        CreationPanelExpansion::instance() = CreationPanelExpansion{};
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(560, 720);
        host_ = new QVBoxLayout(window_.get());
        host_->setAlignment(Qt::AlignTop);
        showActive(window_.get());
    }
    void TearDown() override
    {
        // The window goes first and pending events are run after it, so that late work of the
        // dying panels is over before the shared state is reset.
        window_.reset();
        processPendingEvents();
        CreationPanelExpansion::instance() = CreationPanelExpansion{};
    }

    template <class W>
    W* place(W* panel)
    {
        // The layout belongs to the window, so adding the panel makes the window its owner;
        // callers pass a fresh object and need not delete it.
        host_->addWidget(panel);
        settle();
        return panel;
    }

    void settle()
    {
        // Pending events may rebuild widgets, so they run first. The layout is then applied at
        // once, and the second round handles the events which that raises, such as resizes.
        processPendingEvents();
        if (QLayout* layout = window_->layout())
            layout->activate();
        processPendingEvents();
    }

    // The shown widget of that type and name; null when none is shown.
    template <class W = QWidget>
    W* shown(const QString& name) const
    {
        for (W* w : window_->findChildren<W*>(name))
            if (w->isVisibleTo(window_.get()))
                return w;
        return nullptr;
    }

    void click(QWidget* widget)
    {
        // ASSERT leaves only this helper: a missing widget fails the test without a crash, but the
        // test's next lines still run.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    void click(const QString& name) { click(shown(name)); }

    // Every shown text, in creation order.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (GeneralText* text : window_->findChildren<GeneralText*>())
            if (text->isVisibleTo(window_.get()))
                texts.append(text->text());
        return texts;
    }

    // The texts of the shown chips whose names start with `prefix`.
    QStringList chipTexts(const QString& prefix, bool selectedOnly = false) const
    {
        QStringList texts;
        // Names follow the pattern kind:field:choice, so the prefix "optionCategory:" matches
        // "optionCategory:platform:社区" and chips of other fields too.
        for (CreationChoiceChip* chip : window_->findChildren<CreationChoiceChip*>())
            if (chip->isVisibleTo(window_.get()) && chip->objectName().startsWith(prefix)
                && (!selectedOnly || chip->isSelected()))
                texts.append(chip->text());
        return texts;
    }

    std::unique_ptr<ThemedFrame> window_;
    // Owned by window_ and valid only while it lives.
    QVBoxLayout* host_ = nullptr;
};

} // namespace mofan::test
