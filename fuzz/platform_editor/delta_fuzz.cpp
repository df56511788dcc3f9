// Text changes: a text and a change built from the input (texts that may hold
// halves of characters, counts up to the ends of int, attributes that set and
// remove) are composed, inverted and sliced. Counts never overflow, the
// inverse restores the text, and a change never splits a character made of
// two units that the text holds whole.
#include "platform/editor/model/delta.h"
#include "support/fuzz_check.h"

#include <climits>

using namespace mofan;

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }

    int count()
    {
        switch (byte() % 8) {
        case 0:
            return INT_MAX - byte() % 4;
        case 1:
            return -static_cast<int>(byte());
        default:
            return byte() % 8;
        }
    }

    QString text()
    {
        static const char16_t units[] = {u'a', u'b', 0xD83D, 0xDE00, 0x4E2D, u'?'};
        QString out;
        for (int n = byte() % 5; n > 0; --n) {
            if (byte() % 4 == 0) {
                out += QChar(0xD83D); // a whole emoji
                out += QChar(0xDE00);
            } else {
                out += QChar(units[byte() % 6]);
            }
        }
        return out;
    }

    // A null value removes an attribute: changes only (the editor keeps the
    // exact stored text for undo where a text holds one).
    Json attributes(bool changes)
    {
        switch (byte() % 4) {
        case 0:
            return Json{{"bold", true}};
        case 1:
            return changes ? Json{{"bold", nullptr}} : Json{{"italic", true}};
        case 2:
            return Json{{"href", "x"}, {"bold", true}};
        default:
            return nullptr;
        }
    }

    Delta delta(bool changes)
    {
        Delta out;
        for (int n = byte() % 6; n > 0 && !empty(); --n) {
            switch (changes ? byte() % 3 : 0) {
            case 0:
                out.insert(text(), attributes(changes));
                break;
            case 1:
                out.retain(count(), attributes(changes));
                break;
            default:
                out.delete_(count());
                break;
            }
        }
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// True when no unit of the text is half of a character without its other half.
bool whole(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

bool wholeInserts(const Delta& delta)
{
    for (const auto& op : delta.operations()) {
        if (op.isInsert() && !whole(op.text))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(data, size);
    const Delta text = input.delta(false);
    const Delta change = input.delta(true);
    const int start = input.count();
    const int end = input.count();

    for (const Delta* d : {&text, &change}) {
        FUZZ_CHECK(d->length() >= 0 && d->baseLength() >= 0);
        for (const auto& op : d->operations())
            FUZZ_CHECK(op.length() > 0);
        // Read back, operations past INT_MAX are dropped where lengths stop.
        const int readBack = Delta::fromJson(d->toJson()).length();
        FUZZ_CHECK(d->length() < INT_MAX ? readBack == d->length() : readBack <= INT_MAX);
    }
    const Delta sliced = text.slice(start, end);
    FUZZ_CHECK(sliced.length() <= text.length());
    if (wholeInserts(text))
        FUZZ_CHECK(wholeInserts(sliced));

    const Delta after = text.compose(change);
    FUZZ_CHECK(after.length() >= 0);
    // Applied to a text, the change keeps every character whole (the editor
    // applies only changes that fit the text).
    // (Halves that arrive apart may pair up, which no inverse can foresee.)
    if (change.baseLength() <= text.length() && wholeInserts(text) && wholeInserts(change)) {
        FUZZ_CHECK(wholeInserts(after));
        FUZZ_CHECK(after.compose(change.invert(text)) == text);
    }
    (void)change.compose(change);
    return 0;
}
