// The keyed lazy list builds an entry only when it shows and then keeps it
// while its key stays listed, measures entries in a centred column, keeps
// what the user looks at in place as entries are first measured, and stays
// at its end once there.
#include "support/async.h"
#include "support/kit_test_util.h"

#include "kit/scroll/keyed_lazy_list.h"

#include <QPointer>
#include <QScrollBar>

#include <set>

namespace mofan {
namespace {

// An entry as high as it is told; a new height asks the list to measure again.
class KeyedListTestEntry : public QWidget {
public:
    explicit KeyedListTestEntry(int height) : height_(height) {}
    QSize sizeHint() const override { return {10, height_}; }
    void grow(int height)
    {
        height_ = height;
        updateGeometry();
    }

private:
    int height_;
};

struct KeyedListFixture {
    explicit KeyedListFixture(int entries, int height = 50, int estimate = 50, int topMargin = 0)
        : list(std::make_unique<KeyedLazyList>(
              KeyedLazyList::Params{.maxColumnWidth = 300, .sideMargin = 10, .topMargin = topMargin}))
    {
        list->resize(500, 200);
        list->show();
        list->setEntries(entriesOf(entries, height, estimate));
        QApplication::processEvents();
    }

    std::vector<KeyedLazyList::Entry> entriesOf(int count, int height, int estimate, const QString& prefix = "e")
    {
        std::vector<KeyedLazyList::Entry> entries;
        for (int i = 0; i < count; ++i) {
            const QString key = prefix + QString::number(i);
            entries.push_back({key,
                               [this, key, height] {
                                   built.insert(key);
                                   return new KeyedListTestEntry(height);
                               },
                               estimate});
        }
        return entries;
    }

    KeyedListTestEntry* entry(const QString& key) const
    {
        return static_cast<KeyedListTestEntry*>(list->entryWidget(key));
    }
    QScrollBar* bar() const { return list->verticalScrollBar(); }
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            test::processPendingEvents();
    }

    std::unique_ptr<KeyedLazyList> list;
    std::set<QString> built;
};

TEST(KeyedLazyList, BuildsWhatShowsAndKeepsWhatWasBuilt)
{
    KeyedListFixture few(20);
    KeyedListFixture many(2000);
    EXPECT_EQ(few.built, many.built);
    EXPECT_EQ(many.list->builtCount(), 4);
    EXPECT_EQ(many.bar()->maximum(), 2000 * 50 - 200);
    // The column is 300 wide, in the middle of the list's view.
    EXPECT_EQ(many.entry("e0")->geometry(), QRect((many.list->viewport()->width() - 300) / 2, 0, 300, 50));

    many.bar()->setValue(50 * 1000);
    QApplication::processEvents();
    ASSERT_NE(many.entry("e1000"), nullptr);
    EXPECT_EQ(many.entry("e1000")->y(), 0);
    // Scrolled away, the first entries stay built, only out of sight.
    ASSERT_NE(many.entry("e0"), nullptr);
    EXPECT_FALSE(many.entry("e0")->isVisible());
    EXPECT_EQ(many.list->builtCount(), 8);
}

TEST(KeyedLazyList, NewEntriesKeepTheWidgetsOfKeysListedBefore)
{
    KeyedListFixture list(3);
    const QPointer<QWidget> first = list.entry("e0");
    const QPointer<QWidget> gone = list.entry("e1");
    std::vector<KeyedLazyList::Entry> next = list.entriesOf(1, 50, 50);
    next.push_back({QStringLiteral("new"), [] { return new KeyedListTestEntry(30); }, 30});
    next.push_back({QStringLiteral("e0"), [] { return new KeyedListTestEntry(99); }, 99}); // repeated: dropped
    list.list->setEntries(std::move(next));
    list.settle();
    EXPECT_EQ(list.list->keys(), (QStringList{"e0", "new"}));
    EXPECT_EQ(list.entry("e0"), first.data());
    EXPECT_EQ(first->height(), 50);
    EXPECT_TRUE(gone.isNull()) << "an entry that left is deleted";
    EXPECT_EQ(list.list->entryTop("new"), 50);
    EXPECT_EQ(list.list->entryTop("missing"), -1);
}

TEST(KeyedLazyList, MeasuresAnEntryAgainWhenItsSizeChanges)
{
    KeyedListFixture list(10, 50, 50, 20);
    EXPECT_EQ(list.entry("e0")->y(), 20);
    list.entry("e1")->grow(120);
    list.settle();
    EXPECT_EQ(list.entry("e1")->height(), 120);
    EXPECT_EQ(list.entry("e2")->y(), 20 + 170);
    EXPECT_EQ(list.list->contentHeight(), 20 + 10 * 50 + 70);
    EXPECT_EQ(list.list->entryTop("e2"), 20 + 170);
}

TEST(KeyedLazyList, KeepsTheViewInPlaceAndStaysAtItsEnd)
{
    // Entries are twice as tall as estimated.
    KeyedListFixture list(40, 100, 50);
    list.bar()->setValue(1000);
    list.settle();
    // What begins above the view and was measured on the way in keeps what
    // follows in place: the entry at the top stays at the top.
    const QString top = [&] {
        for (const QString& key : list.list->keys())
            if (list.entry(key) && list.entry(key)->isVisible())
                return key;
        return QString();
    }();
    ASSERT_FALSE(top.isEmpty());
    const int topY = list.entry(top)->y();
    list.entry(top)->grow(300);
    list.settle();
    EXPECT_EQ(list.entry(top)->y(), topY);

    list.bar()->setValue(list.bar()->maximum());
    list.settle();
    EXPECT_EQ(list.bar()->value(), list.bar()->maximum());
    // At its end the list follows an entry that grows and entries that come.
    const QString last = QStringLiteral("e39");
    ASSERT_NE(list.entry(last), nullptr);
    list.entry(last)->grow(400);
    list.settle();
    EXPECT_EQ(list.bar()->value(), list.bar()->maximum());
    std::vector<KeyedLazyList::Entry> more = list.entriesOf(40, 100, 50);
    for (auto& extra : list.entriesOf(3, 100, 50, "x"))
        more.push_back(std::move(extra));
    list.list->setEntries(std::move(more));
    list.settle();
    EXPECT_EQ(list.bar()->value(), list.bar()->maximum());
    ASSERT_NE(list.entry("x2"), nullptr);
    EXPECT_TRUE(list.entry("x2")->isVisible());
}

} // namespace
} // namespace mofan
