/*
 * Computes the equal, deleted and inserted parts that turn one text into another, and tidies such
 * a list for reading. diffMainSeq trims what both ends share and passes the middle to diffCompute,
 * which tries cheap cases first and ends in diffBisect. Split problems go back through
 * diffMainSeq, and each level tidies its joined result with diffCleanupMerge. One deadline is
 * handed down unchanged, so all levels share the same time budget. The semantic clean-up is a
 * separate step for callers, except that line mode runs it on its line diff.
 */
#include "platform/diff/diff_engine.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace mofan {

namespace {

// The diff runs on two kinds of sequence: UTF-16 text, and lines encoded as
// one char32_t each (line mode). Everything but the line encoding and the
// semantic clean-up is written once for both.
template <class Ch>
using DiffSeq = std::basic_string<Ch>;
// The recursion passes views, so cutting a text into pieces copies nothing; the texts behind them
// must outlive the whole run.
template <class Ch>
using DiffSeqView = std::basic_string_view<Ch>;

// One step of the result. It owns its text, because the clean-ups join and cut parts freely.
template <class Ch>
struct SeqPart {
    DiffOperation op;
    DiffSeq<Ch> text;
};
template <class Ch>
using SeqParts = std::vector<SeqPart<Ch>>;

using TextParts = SeqParts<char16_t>;

// Places of a half-match seed looked at before the deadline counts; up to
// here the search is the reference's.
constexpr int kDiffHalfMatchFreeLooks = 64;

// Limits of one run, passed by reference through all levels. The deadline is a point in time, not
// a duration, so nested calls do not start a new allowance.
struct DiffRunSettings {
    DiffEngine::Deadline deadline;
    bool halfMatch; // on only with a positive time-out
};

// Counts the equal units at the front, at most the shorter length: "abcd" and "abxy" give 2.
template <class Ch>
std::size_t diffCommonPrefix(DiffSeqView<Ch> a, DiffSeqView<Ch> b)
{
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The same count from the back. On untrimmed texts it can overlap the common prefix: "aa" and
// "aaa" have both a prefix and a suffix of 2.
template <class Ch>
std::size_t diffCommonSuffix(DiffSeqView<Ch> a, DiffSeqView<Ch> b)
{
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[a.size() - 1 - i] == b[b.size() - 1 - i])
        ++i;
    return i;
}

// The first place of pattern in text at or after from, with glibc's memmem
// (the two-way search: linear even for repetitive text, where a plain search
// of a long pattern takes quadratic time). A hit between two code units is
// passed over.
template <class Ch>
std::size_t diffFind(DiffSeqView<Ch> text, DiffSeqView<Ch> pattern, std::size_t from = 0)
{
    if (from > text.size())
        return DiffSeqView<Ch>::npos;
    // An empty pattern is found right at from, even when from is the end of the text.
    if (pattern.empty())
        return from;
    const char* base = reinterpret_cast<const char*>(text.data());
    // From here on positions and lengths are in bytes, as memmem knows nothing of units.
    const std::size_t end = text.size() * sizeof(Ch);
    const std::size_t needle = pattern.size() * sizeof(Ch);
    std::size_t at = from * sizeof(Ch);
    while (at + needle <= end) {
        const void* hit = memmem(base + at, end - at, pattern.data(), needle);
        if (!hit)
            return DiffSeqView<Ch>::npos;
        const std::size_t offset = std::size_t(static_cast<const char*>(hit) - base);
        // A hit must start on a unit. On a little-endian machine U+0100 U+0001 is stored as 00 01
        // 01 00, so a search for U+0101 (01 01) hits at byte 1, across two units; the search goes
        // on from byte 2.
        if (offset % sizeof(Ch) == 0)
            return offset / sizeof(Ch);
        at = offset + 1;
    }
    return DiffSeqView<Ch>::npos;
}

// The length of the longest suffix of a that is a prefix of b.
std::size_t diffCommonOverlap(DiffSeqView<char16_t> a, DiffSeqView<char16_t> b)
{
    if (a.empty() || b.empty())
        return 0;
    // An overlap cannot be longer than the shorter text, so just the tail of a and the head of b
    // matter.
    if (a.size() > b.size())
        a = a.substr(a.size() - b.size());
    else if (a.size() < b.size())
        b = b.substr(0, a.size());
    const std::size_t length = std::min(a.size(), b.size());
    // Besides being quick, this keeps the loop below in range: a match of the full length would
    // mean equal texts, so size never grows past the length there.
    if (a == b)
        return length;
    // Grow a candidate suffix of a for as long as b holds it somewhere.
    std::size_t best = 0;
    std::size_t size = 1;
    while (true) {
        // If the last size units of a first occur in b at found, a longer overlap must have at
        // least found units before them, so the sizes between are skipped. For "xyab" and "abzz",
        // "b" is found at 1, size becomes 2 and "ab" matches; "yab" is not found, so the answer is
        // 2.
        const auto pattern = a.substr(a.size() - size);
        const std::size_t found = diffFind<char16_t>(b, pattern);
        if (found == std::u16string_view::npos)
            return best;
        size += found;
        if (found == 0 || a.substr(a.size() - size) == b.substr(0, size)) {
            best = size;
            ++size;
        }
    }
}

template <class Ch>
bool diffEndsWith(DiffSeqView<Ch> text, DiffSeqView<Ch> suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

template <class Ch>
bool diffStartsWith(DiffSeqView<Ch> text, DiffSeqView<Ch> prefix)
{
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// Declared ahead because the bisection, line mode and diffCompute below all call back into it.
template <class Ch>
SeqParts<Ch> diffMainSeq(DiffSeqView<Ch> a, DiffSeqView<Ch> b, bool checkLines, const DiffRunSettings& run);

// Merges neighbouring parts of one operation, factors common prefixes and
// suffixes out of edit runs, and shifts single edits over an equality when
// that removes it.
template <class Ch>
void diffCleanupMerge(SeqParts<Ch>& diffs)
{
    // Edits are handled when the next equality is reached; this empty one makes sure that a run of
    // edits at the end is handled too.
    diffs.push_back({DiffOperation::equal, {}}); // sentinel
    std::size_t pointer = 0;
    std::size_t countDelete = 0;
    std::size_t countInsert = 0;
    DiffSeq<Ch> textDelete;
    DiffSeq<Ch> textInsert;
    while (pointer < diffs.size()) {
        switch (diffs[pointer].op) {
        case DiffOperation::insert:
            ++countInsert;
            textInsert += diffs[pointer].text;
            ++pointer;
            break;
        case DiffOperation::delete_:
            ++countDelete;
            textDelete += diffs[pointer].text;
            ++pointer;
            break;
        case DiffOperation::equal:
            // A lone edit has nothing to be merged with. Two or more are replaced by at most one
            // deletion and one insertion, whatever order they came in.
            if (countDelete + countInsert > 1) {
                if (countDelete != 0 && countInsert != 0) {
                    // What both texts start with is no edit. Deleting "ab" and inserting "ac" at
                    // the start of the list becomes equal "a", delete "b", insert "c".
                    std::size_t common = diffCommonPrefix<Ch>(textInsert, textDelete);
                    if (common != 0) {
                        // The index just before the run. The counts cover each edit since the last
                        // equality, so this is that equality, or -1 when the run opens the list.
                        const std::ptrdiff_t before = std::ptrdiff_t(pointer - countDelete - countInsert) - 1;
                        if (before >= 0 && diffs[std::size_t(before)].op == DiffOperation::equal) {
                            diffs[std::size_t(before)].text += textInsert.substr(0, common);
                        } else {
                            diffs.insert(diffs.begin(), {DiffOperation::equal, textInsert.substr(0, common)});
                            // The new part at the front moves the rest up by one, so pointer moves
                            // too and stays on the same equality.
                            ++pointer;
                        }
                        textInsert.erase(0, common);
                        textDelete.erase(0, common);
                    }
                    common = diffCommonSuffix<Ch>(textInsert, textDelete);
                    if (common != 0) {
                        // The shared tail goes to the front of the following equality. When that
                        // is the sentinel, it turns into a real part and is kept at the end.
                        diffs[pointer].text = textInsert.substr(textInsert.size() - common) + diffs[pointer].text;
                        textInsert.resize(textInsert.size() - common);
                        textDelete.resize(textDelete.size() - common);
                    }
                }
                const std::size_t first = pointer - countDelete - countInsert;
                diffs.erase(diffs.begin() + std::ptrdiff_t(first), diffs.begin() + std::ptrdiff_t(pointer));
                std::size_t added = 0;
                // Empty texts are dropped, and the deletion goes before the insertion; the overlap
                // step of diffCleanupSemantic looks for pairs in just this order.
                if (!textDelete.empty())
                    diffs.insert(diffs.begin() + std::ptrdiff_t(first + added++), {DiffOperation::delete_, textDelete});
                if (!textInsert.empty())
                    diffs.insert(diffs.begin() + std::ptrdiff_t(first + added++), {DiffOperation::insert, textInsert});
                // first + added is the index of the equality that ended the run; one more steps
                // past it.
                pointer = first + added + 1;
            } else if (pointer != 0 && diffs[pointer - 1].op == DiffOperation::equal) {
                // Two equalities in a row become one. pointer stays, since the erase has moved the
                // next part into its place.
                diffs[pointer - 1].text += diffs[pointer].text;
                diffs.erase(diffs.begin() + std::ptrdiff_t(pointer));
            } else {
                ++pointer;
            }
            countDelete = 0;
            countInsert = 0;
            textDelete.clear();
            textInsert.clear();
            break;
        }
    }
    // Removes the sentinel, unless it has taken over a shared tail.
    if (diffs.back().text.empty())
        diffs.pop_back();

    // A single edit between two equalities that can slide over one of them:
    // A<ins>BA</ins>C becomes <ins>AB</ins>AC.
    bool changes = false;
    pointer = 1;
    while (pointer + 1 < diffs.size()) {
        if (diffs[pointer - 1].op == DiffOperation::equal && diffs[pointer + 1].op == DiffOperation::equal) {
            const DiffSeq<Ch> previous = diffs[pointer - 1].text;
            const DiffSeq<Ch> next = diffs[pointer + 1].text;
            DiffSeq<Ch>& edit = diffs[pointer].text;
            if (diffEndsWith<Ch>(edit, previous)) {
                // An empty equality needs no shifting of text and is just removed.
                if (!previous.empty()) {
                    edit = previous + edit.substr(0, edit.size() - previous.size());
                    diffs[pointer + 1].text = previous + next;
                }
                diffs.erase(diffs.begin() + std::ptrdiff_t(pointer - 1));
                changes = true;
            } else if (diffStartsWith<Ch>(edit, next)) {
                // The mirror case: equal "c", insert "ab", equal "a" becomes equal "ca", insert
                // "ba". Both spell "caba", with one part less.
                diffs[pointer - 1].text += next;
                edit = edit.substr(next.size()) + next;
                diffs.erase(diffs.begin() + std::ptrdiff_t(pointer + 1));
                changes = true;
            }
        }
        ++pointer;
    }
    // A removed equality can leave edits side by side that now merge, so the whole pass runs
    // again.
    if (changes)
        diffCleanupMerge(diffs);
}

// Diffs what lies before the meeting point (x, y) and what lies after it, and joins the lists.
// Parts of one kind may touch at the seam; the merge in the calling diffMainSeq joins them.
template <class Ch>
SeqParts<Ch> diffBisectSplit(DiffSeqView<Ch> a, DiffSeqView<Ch> b, std::size_t x, std::size_t y,
                             const DiffRunSettings& run)
{
    SeqParts<Ch> diffs = diffMainSeq<Ch>(a.substr(0, x), b.substr(0, y), false, run);
    SeqParts<Ch> second = diffMainSeq<Ch>(a.substr(x), b.substr(y), false, run);
    diffs.insert(diffs.end(), std::make_move_iterator(second.begin()), std::make_move_iterator(second.end()));
    return diffs;
}

// Myers' O(ND) diff from both ends at once: finds the middle snake, splits
// there and diffs the halves. Past the deadline it gives up on this stretch.
template <class Ch>
SeqParts<Ch> diffBisect(DiffSeqView<Ch> a, DiffSeqView<Ch> b, const DiffRunSettings& run)
{
    const std::ptrdiff_t aLength = std::ptrdiff_t(a.size());
    const std::ptrdiff_t bLength = std::ptrdiff_t(b.size());
    const std::ptrdiff_t maxD = (aLength + bLength + 1) / 2;
    const std::ptrdiff_t vOffset = maxD;
    const std::ptrdiff_t vLength = 2 * maxD;
    // v1 holds, for each diagonal k = x - y, the furthest x the forward path has reached, stored
    // at vOffset + k because k can be negative; -1 marks a diagonal not reached yet. v2 is the
    // same for the reverse path, with x counted from the end of a.
    std::vector<std::ptrdiff_t> v1(std::size_t(vLength), -1);
    // Gives round 0 its start at x = 0. The index needs maxD of at least 2: with one unit on each
    // side, maxD would be 1 and index 2 would lie past the 2 entries. diffCompute therefore deals
    // with empty texts and single units before it comes here.
    v1[std::size_t(vOffset + 1)] = 0;
    std::vector<std::ptrdiff_t> v2 = v1;
    const std::ptrdiff_t delta = aLength - bLength;
    // With an odd delta the forward path meets the reverse one, else the
    // reverse path meets the forward one.
    const bool front = delta % 2 != 0;
    std::ptrdiff_t k1start = 0;
    std::ptrdiff_t k1end = 0;
    std::ptrdiff_t k2start = 0;
    std::ptrdiff_t k2end = 0;
    // Each round lets both paths make one more edit, so edits are tried in order of cost and the
    // first meeting ends the search.
    for (std::ptrdiff_t d = 0; d < maxD; ++d) {
        // The clock is read once per round, which keeps its cost small beside the work on the
        // diagonals.
        if (std::chrono::steady_clock::now() > run.deadline)
            break;
        // After d edits just every second diagonal can be reached, hence the step of 2. k1start
        // and k1end leave out diagonals that have run off the graph.
        for (std::ptrdiff_t k1 = -d + k1start; k1 < d + 1 - k1end; k1 += 2) {
            const std::ptrdiff_t k1Offset = vOffset + k1;
            std::ptrdiff_t x1;
            // Reaches this diagonal from whichever neighbour got further: from k + 1 by inserting
            // a unit of b, where x stays, or from k - 1 by deleting a unit of a, where x grows by
            // 1.
            if (k1 == -d || (k1 != d && v1[std::size_t(k1Offset - 1)] < v1[std::size_t(k1Offset + 1)]))
                x1 = v1[std::size_t(k1Offset + 1)];
            else
                x1 = v1[std::size_t(k1Offset - 1)] + 1;
            std::ptrdiff_t y1 = x1 - k1;
            // Equal units cost no edit, so the path follows them as far as they go.
            while (x1 < aLength && y1 < bLength && a[std::size_t(x1)] == b[std::size_t(y1)]) {
                ++x1;
                ++y1;
            }
            v1[std::size_t(k1Offset)] = x1;
            if (x1 > aLength) {
                k1end += 2; // ran off the right of the graph
            } else if (y1 > bLength) {
                k1start += 2; // ran off the bottom
            } else if (front) {
                // Forward diagonal k1 is reverse diagonal delta - k1: with lengths 5 and 2, delta
                // is 3 and k1 = 1 faces k2 = 2.
                const std::ptrdiff_t k2Offset = vOffset + delta - k1;
                if (k2Offset >= 0 && k2Offset < vLength && v2[std::size_t(k2Offset)] != -1) {
                    // Turns the reverse path's distance from the end into a position from the
                    // start. Once the forward path is level with it or past it, the two have met.
                    const std::ptrdiff_t x2 = aLength - v2[std::size_t(k2Offset)];
                    if (x1 >= x2)
                        return diffBisectSplit<Ch>(a, b, std::size_t(x1), std::size_t(y1), run);
                }
            }
        }
        // The same round from the other end: the texts are read backwards, and x2 and y2 count the
        // units already used up from the back.
        for (std::ptrdiff_t k2 = -d + k2start; k2 < d + 1 - k2end; k2 += 2) {
            const std::ptrdiff_t k2Offset = vOffset + k2;
            std::ptrdiff_t x2;
            if (k2 == -d || (k2 != d && v2[std::size_t(k2Offset - 1)] < v2[std::size_t(k2Offset + 1)]))
                x2 = v2[std::size_t(k2Offset + 1)];
            else
                x2 = v2[std::size_t(k2Offset - 1)] + 1;
            std::ptrdiff_t y2 = x2 - k2;
            while (x2 < aLength && y2 < bLength
                   && a[std::size_t(aLength - x2 - 1)] == b[std::size_t(bLength - y2 - 1)]) {
                ++x2;
                ++y2;
            }
            v2[std::size_t(k2Offset)] = x2;
            if (x2 > aLength) {
                k2end += 2;
            } else if (y2 > bLength) {
                k2start += 2;
            } else if (!front) {
                const std::ptrdiff_t k1Offset = vOffset + delta - k2;
                if (k1Offset >= 0 && k1Offset < vLength && v1[std::size_t(k1Offset)] != -1) {
                    const std::ptrdiff_t x1 = v1[std::size_t(k1Offset)];
                    // Recovers y from y = x - k, where k is k1Offset - vOffset, so the split point
                    // is in forward coordinates here as well.
                    const std::ptrdiff_t y1 = vOffset + x1 - k1Offset;
                    if (x1 >= aLength - x2)
                        return diffBisectSplit<Ch>(a, b, std::size_t(x1), std::size_t(y1), run);
                }
            }
        }
    }
    // Out of time, or no common part at all.
    return {{DiffOperation::delete_, DiffSeq<Ch>(a)}, {DiffOperation::insert, DiffSeq<Ch>(b)}};
}

// A shared stretch and the pieces left before and after it in both texts. The pieces are views
// into the caller's texts; common is a copy that moves on into the result.
template <class Ch>
struct HalfMatch {
    DiffSeqView<Ch> aFirst;
    DiffSeqView<Ch> aSecond;
    DiffSeqView<Ch> bFirst;
    DiffSeqView<Ch> bSecond;
    DiffSeq<Ch> common;
};

// Whether a quarter-long seed of longText starting at i occurs in shortText
// and grows there into a common stretch at least half as long as longText.
template <class Ch>
std::optional<HalfMatch<Ch>> diffHalfMatchAt(DiffSeqView<Ch> longText, DiffSeqView<Ch> shortText, std::size_t i,
                                             const DiffRunSettings& run)
{
    // The caller requires at least 4 units in longText, so the seed has at least one; an empty
    // seed would be found at every place.
    const DiffSeqView<Ch> seed = longText.substr(i, longText.size() / 4);
    std::optional<HalfMatch<Ch>> best;
    std::size_t bestLength = 0;
    std::size_t j = diffFind<Ch>(shortText, seed);
    int looks = 0;
    while (j != DiffSeqView<Ch>::npos) {
        // Periodic text holds the seed at every period, each look costing a
        // pass over the text: past the first few, the deadline ends the search.
        if (++looks > kDiffHalfMatchFreeLooks && std::chrono::steady_clock::now() > run.deadline)
            break;
        // Grows the hit both ways. The prefix count starts at the seed itself and so includes it;
        // the suffix count covers what lies before it.
        const std::size_t prefixLength = diffCommonPrefix<Ch>(longText.substr(i), shortText.substr(j));
        const std::size_t suffixLength = diffCommonSuffix<Ch>(longText.substr(0, i), shortText.substr(0, j));
        // Just a strictly longer stretch replaces the best one, so the first of equal length
        // stays.
        if (bestLength < suffixLength + prefixLength) {
            bestLength = suffixLength + prefixLength;
            best = HalfMatch<Ch> {longText.substr(0, i - suffixLength), longText.substr(i + prefixLength),
                                  shortText.substr(0, j - suffixLength), shortText.substr(j + prefixLength),
                                  DiffSeq<Ch>(shortText.substr(j - suffixLength, suffixLength + prefixLength))};
        }
        // Going on one unit further, not one seed further, also finds hits that overlap.
        j = diffFind<Ch>(shortText, seed, j + 1);
    }
    if (best && bestLength * 2 >= longText.size())
        return best;
    return std::nullopt;
}

// A common stretch at least half as long as the longer text splits the
// problem in two. Fast, but the result need not be minimal.
template <class Ch>
std::optional<HalfMatch<Ch>> diffHalfMatch(DiffSeqView<Ch> a, DiffSeqView<Ch> b, const DiffRunSettings& run)
{
    if (!run.halfMatch)
        return std::nullopt;
    // With equal lengths b takes the role of the longer text; the swap at the end relies on the
    // same flag.
    const bool aLonger = a.size() > b.size();
    const DiffSeqView<Ch> longText = aLonger ? a : b;
    const DiffSeqView<Ch> shortText = aLonger ? b : a;
    // A shorter text under half the longer one's length cannot hold a stretch of half that length.
    if (longText.size() < 4 || shortText.size() * 2 < longText.size())
        return std::nullopt;
    // Seeds from the second and from the third quarter.
    auto hm1 = diffHalfMatchAt<Ch>(longText, shortText, (longText.size() + 3) / 4, run);
    // For 10 units the seeds are 2 long and start at 3 and 5. A run of 5 units, the least that
    // counts, covers one of them wherever it lies.
    auto hm2 = diffHalfMatchAt<Ch>(longText, shortText, (longText.size() + 1) / 2, run);
    // The longer of the two stretches wins; with equal lengths it is the one from the later seed.
    std::optional<HalfMatch<Ch>> hm;
    if (!hm1 && !hm2)
        return std::nullopt;
    if (!hm2)
        hm = std::move(hm1);
    else if (!hm1)
        hm = std::move(hm2);
    else
        hm = hm1->common.size() > hm2->common.size() ? std::move(hm1) : std::move(hm2);
    if (aLonger)
        return hm;
    // The pieces were named by long and short text; with b the longer one they are swapped back to
    // a and b.
    return HalfMatch<Ch> {hm->bFirst, hm->bSecond, hm->aFirst, hm->aSecond, std::move(hm->common)};
}

void diffCleanupSemantic(TextParts& diffs);

// Long texts: diff their lines as units first, then diff each replaced
// stretch again character by character.
TextParts diffLineMode(DiffSeqView<char16_t> a, DiffSeqView<char16_t> b, const DiffRunSettings& run)
{
    // Each distinct line (with its "\n") becomes one unit, numbered from 1.
    std::vector<DiffSeqView<char16_t>> lineArray {DiffSeqView<char16_t> {}};
    // Shared by both texts, so the same line gets the same number in each: "p\nq\np\n" becomes 1,
    // 2, 1. Keys and array entries are views into a and b, which stay alive throughout.
    std::unordered_map<DiffSeqView<char16_t>, char32_t> lineIndex;
    const auto encodeLines = [&](DiffSeqView<char16_t> text) {
        DiffSeq<char32_t> units;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find(u'\n', start);
            // A last line without a line break runs to the end of the text. In "x\ny" the second
            // line starts at 2, end becomes 2, and the line is "y".
            if (end == DiffSeqView<char16_t>::npos)
                end = text.size() - 1;
            const DiffSeqView<char16_t> line = text.substr(start, end + 1 - start);
            const auto [it, inserted] = lineIndex.try_emplace(line, char32_t(lineArray.size()));
            if (inserted)
                lineArray.push_back(line);
            units.push_back(it->second);
            start = end + 1;
        }
        return units;
    };
    const DiffSeq<char32_t> aLines = encodeLines(a);
    const DiffSeq<char32_t> bLines = encodeLines(b);

    const SeqParts<char32_t> lineDiffs = diffMainSeq<char32_t>(aLines, bLines, false, run);
    TextParts diffs;
    diffs.reserve(lineDiffs.size() + 1);
    for (const auto& part : lineDiffs) {
        DiffSeq<char16_t> text;
        // Turns the numbers back into text; the empty first entry of lineArray is there so that
        // number 1 is index 1.
        for (const char32_t unit : part.text)
            text += lineArray[unit];
        diffs.push_back({part.op, std::move(text)});
    }
    // Small equalities between larger changes, such as a lone blank line, are folded into the
    // edits first, so the second diff gets whole stretches and not scraps.
    diffCleanupSemantic(diffs);

    diffs.push_back({DiffOperation::equal, {}}); // sentinel
    std::size_t pointer = 0;
    std::size_t countDelete = 0;
    std::size_t countInsert = 0;
    DiffSeq<char16_t> textDelete;
    DiffSeq<char16_t> textInsert;
    while (pointer < diffs.size()) {
        switch (diffs[pointer].op) {
        case DiffOperation::insert:
            ++countInsert;
            textInsert += diffs[pointer].text;
            break;
        case DiffOperation::delete_:
            ++countDelete;
            textDelete += diffs[pointer].text;
            break;
        case DiffOperation::equal:
            // Just a stretch with both sides is diffed again; a pure deletion or insertion has
            // nothing to be compared with.
            if (countDelete >= 1 && countInsert >= 1) {
                // Line checking is off, so this second diff goes by characters and does not come
                // back into line mode.
                TextParts sub = diffMainSeq<char16_t>(textDelete, textInsert, false, run);
                const std::size_t first = pointer - countDelete - countInsert;
                diffs.erase(diffs.begin() + std::ptrdiff_t(first), diffs.begin() + std::ptrdiff_t(pointer));
                diffs.insert(diffs.begin() + std::ptrdiff_t(first), std::make_move_iterator(sub.begin()),
                             std::make_move_iterator(sub.end()));
                // Puts pointer on the equality that ended the stretch; the increment after the
                // switch then steps past it.
                pointer = first + sub.size();
            }
            countDelete = 0;
            countInsert = 0;
            textDelete.clear();
            textInsert.clear();
            break;
        }
        ++pointer;
    }
    // Nothing in this loop adds text to the sentinel, so it is still empty and can be dropped
    // without a check.
    diffs.pop_back();
    return diffs;
}

// Expects texts already trimmed by diffMainSeq: they differ, and while both have units, their
// first units differ and so do their last. The cases run from cheap to costly, and the order
// matters, as the later ones rely on the earlier ones having been ruled out.
template <class Ch>
SeqParts<Ch> diffCompute(DiffSeqView<Ch> a, DiffSeqView<Ch> b, bool checkLines, const DiffRunSettings& run)
{
    if (a.empty())
        return {{DiffOperation::insert, DiffSeq<Ch>(b)}};
    if (b.empty())
        return {{DiffOperation::delete_, DiffSeq<Ch>(a)}};

    const bool aLonger = a.size() > b.size();
    const DiffSeqView<Ch> longText = aLonger ? a : b;
    const DiffSeqView<Ch> shortText = aLonger ? b : a;
    // Thanks to the trimming, text is left over on both sides of a hit: "b" against "abc" gives
    // insert "a", equal "b", insert "c". Texts of equal length cannot hit, because they differ.
    if (const std::size_t i = diffFind<Ch>(longText, shortText); i != DiffSeqView<Ch>::npos) {
        // The shorter text inside the longer one.
        const DiffOperation op = aLonger ? DiffOperation::delete_ : DiffOperation::insert;
        return {{op, DiffSeq<Ch>(longText.substr(0, i))},
                {DiffOperation::equal, DiffSeq<Ch>(shortText)},
                {op, DiffSeq<Ch>(longText.substr(i + shortText.size()))}};
    }
    if (shortText.size() == 1) // a single unit not in the other text
        return {{DiffOperation::delete_, DiffSeq<Ch>(a)}, {DiffOperation::insert, DiffSeq<Ch>(b)}};

    if (auto hm = diffHalfMatch<Ch>(a, b, run)) {
        // The pieces around the shared stretch are separate problems. They keep checkLines, since
        // each may still be long enough for line mode.
        SeqParts<Ch> diffs = diffMainSeq<Ch>(hm->aFirst, hm->bFirst, checkLines, run);
        SeqParts<Ch> second = diffMainSeq<Ch>(hm->aSecond, hm->bSecond, checkLines, run);
        diffs.push_back({DiffOperation::equal, std::move(hm->common)});
        diffs.insert(diffs.end(), std::make_move_iterator(second.begin()), std::make_move_iterator(second.end()));
        return diffs;
    }
    // Line mode exists for text alone; the check at compile time also keeps the line sequences
    // from being split into lines again. It takes more than 100 units on both sides to pay for the
    // extra pass.
    if constexpr (std::is_same_v<Ch, char16_t>) {
        if (checkLines && a.size() > 100 && b.size() > 100)
            return diffLineMode(a, b, run);
    }
    return diffBisect<Ch>(a, b, run);
}

// The entry of each level of the recursion. Trimming both ends first shrinks the costly middle:
// "The cat" and "The hat" share "The " and "at", which leaves "c" against "h".
template <class Ch>
SeqParts<Ch> diffMainSeq(DiffSeqView<Ch> a, DiffSeqView<Ch> b, bool checkLines, const DiffRunSettings& run)
{
    if (a == b) {
        // Two empty texts give an empty list, not one empty equality.
        if (a.empty())
            return {};
        return {{DiffOperation::equal, DiffSeq<Ch>(a)}};
    }
    const std::size_t prefixLength = diffCommonPrefix<Ch>(a, b);
    const DiffSeqView<Ch> prefix = a.substr(0, prefixLength);
    a.remove_prefix(prefixLength);
    b.remove_prefix(prefixLength);
    // Measured after the prefix is gone, so the two cannot claim the same units: for "aa" and
    // "aaa" the prefix takes 2, a is then empty and the suffix is 0.
    const std::size_t suffixLength = diffCommonSuffix<Ch>(a, b);
    const DiffSeqView<Ch> suffix = a.substr(a.size() - suffixLength);
    a.remove_suffix(suffixLength);
    b.remove_suffix(suffixLength);

    SeqParts<Ch> diffs = diffCompute<Ch>(a, b, checkLines, run);
    if (!prefix.empty())
        diffs.insert(diffs.begin(), {DiffOperation::equal, DiffSeq<Ch>(prefix)});
    if (!suffix.empty())
        diffs.push_back({DiffOperation::equal, DiffSeq<Ch>(suffix)});
    // Joins parts of one kind that touch where the trimmed ends or the halves of a split meet.
    diffCleanupMerge<Ch>(diffs);
    return diffs;
}

// Python's str.isspace() over one code unit: the bidirectional classes WS, B
// and S and the space separators.
bool diffIsSpace(char16_t c)
{
    if ((c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20))
        return true;
    switch (c) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

// Judges one code unit at a time, so each half of a surrogate pair counts as neither a letter nor
// a number.
bool diffIsAlphaNumeric(char16_t c)
{
    return QChar(c).isLetterOrNumber();
}

// Two endings are enough here: a text ending in "\r\n\r\n" also ends in "\n\r\n". At the start of
// a text the leading "\r" matters, so diffStartsWithBlankLine needs four forms.
bool diffEndsWithBlankLine(DiffSeqView<char16_t> text)
{
    return diffEndsWith<char16_t>(text, u"\n\n") || diffEndsWith<char16_t>(text, u"\n\r\n");
}

bool diffStartsWithBlankLine(DiffSeqView<char16_t> text)
{
    for (const auto start : {u"\n\n", u"\n\r\n", u"\r\n\n", u"\r\n\r\n"})
        if (diffStartsWith<char16_t>(text, start))
            return true;
    return false;
}

// How well a boundary between one and two falls: 6 at an end of the text, 5
// at a blank line, 4 at a line break, 3 after the end of a sentence, 2 at
// white space, 1 at other punctuation, 0 inside a word.
int diffBoundaryScore(DiffSeqView<char16_t> one, DiffSeqView<char16_t> two)
{
    if (one.empty() || two.empty())
        return 6;
    // Both sides have at least one unit from here on, so reading the last and the first is valid.
    const char16_t char1 = one.back();
    const char16_t char2 = two.front();
    const bool nonAlphaNumeric1 = !diffIsAlphaNumeric(char1);
    const bool nonAlphaNumeric2 = !diffIsAlphaNumeric(char2);
    const bool whitespace1 = nonAlphaNumeric1 && diffIsSpace(char1);
    const bool whitespace2 = nonAlphaNumeric2 && diffIsSpace(char2);
    const bool lineBreak1 = whitespace1 && (char1 == u'\r' || char1 == u'\n');
    const bool lineBreak2 = whitespace2 && (char2 == u'\r' || char2 == u'\n');
    const bool blankLine1 = lineBreak1 && diffEndsWithBlankLine(one);
    const bool blankLine2 = lineBreak2 && diffStartsWithBlankLine(two);
    if (blankLine1 || blankLine2)
        return 5;
    if (lineBreak1 || lineBreak2)
        return 4;
    // The end of a sentence is punctuation followed by white space: "cat." before " It" scores 3,
    // while "The " before "cat" falls through to 2.
    if (nonAlphaNumeric1 && !whitespace1 && whitespace2)
        return 3;
    if (whitespace1 || whitespace2)
        return 2;
    if (nonAlphaNumeric1 || nonAlphaNumeric2)
        return 1;
    return 0;
}

// Slides each single edit between two equalities to the best boundary:
// The c<ins>at c</ins>ame. becomes The <ins>cat </ins>came.
void diffCleanupSemanticLossless(TextParts& diffs)
{
    std::size_t pointer = 1;
    while (pointer + 1 < diffs.size()) {
        if (diffs[pointer - 1].op == DiffOperation::equal && diffs[pointer + 1].op == DiffOperation::equal) {
            std::u16string equality1 = diffs[pointer - 1].text;
            std::u16string edit = diffs[pointer].text;
            std::u16string equality2 = diffs[pointer + 1].text;

            // First as far left as it goes.
            if (const std::size_t offset = diffCommonSuffix<char16_t>(equality1, edit); offset != 0) {
                const std::u16string common = edit.substr(edit.size() - offset);
                // The shared units move from the end of the first equality round the edit to the
                // front of the second: "The c", "at c", "ame." becomes "The ", "cat ", "came.".
                equality1.resize(equality1.size() - offset);
                edit = common + edit.substr(0, edit.size() - offset);
                equality2 = common + equality2;
            }
            // Then one unit at a time to the right, keeping the best fit.
            std::u16string bestEquality1 = equality1;
            std::u16string bestEdit = edit;
            std::u16string bestEquality2 = equality2;
            // Adds the scores of the edit's two ends. "The ", "cat ", "came." gets 2 + 2 = 4,
            // while one unit to the right "The c", "at c", "ame." gets 0, so the first place stays
            // the best.
            int bestScore = diffBoundaryScore(equality1, edit) + diffBoundaryScore(edit, equality2);
            std::size_t editStart = 0; // edit is edit.substr(editStart) + moved units
            std::size_t equality2Start = 0;
            while (editStart < edit.size() && equality2Start < equality2.size()
                   && edit[editStart] == equality2[equality2Start]) {
                // The edit moves right by handing its first unit to the equality before it and
                // taking an equal one from the equality after it. Just the start indexes advance,
                // so nothing is erased from the front of a string.
                equality1 += edit[editStart];
                edit.push_back(equality2[equality2Start]);
                ++editStart;
                ++equality2Start;
                const std::u16string_view editNow = std::u16string_view(edit).substr(editStart);
                const std::u16string_view equality2Now = std::u16string_view(equality2).substr(equality2Start);
                const int score = diffBoundaryScore(equality1, editNow) + diffBoundaryScore(editNow, equality2Now);
                // >= prefers trailing to leading white space in an edit.
                if (score >= bestScore) {
                    bestScore = score;
                    bestEquality1 = equality1;
                    bestEdit = editNow;
                    bestEquality2 = equality2Now;
                }
            }

            // An unchanged first equality means that the best place is the present one, and
            // nothing needs writing.
            if (diffs[pointer - 1].text != bestEquality1) {
                if (!bestEquality1.empty()) {
                    diffs[pointer - 1].text = std::move(bestEquality1);
                } else {
                    diffs.erase(diffs.begin() + std::ptrdiff_t(pointer - 1));
                    // The edit has moved down into the erased place, and pointer follows it, as
                    // the next lines write through it.
                    --pointer;
                }
                diffs[pointer].text = std::move(bestEdit);
                if (!bestEquality2.empty()) {
                    diffs[pointer + 1].text = std::move(bestEquality2);
                } else {
                    diffs.erase(diffs.begin() + std::ptrdiff_t(pointer + 1));
                    // Together with the increment below, this looks at the same place again, now
                    // with a new neighbour after it.
                    --pointer;
                }
            }
        }
        ++pointer;
    }
}

// Makes a diff easier to read, at the price of a longer one, in three passes: drop equalities that
// are small beside the edits around them, slide the remaining edits to better boundaries, and turn
// overlaps of a deletion and an insertion into equalities.
void diffCleanupSemantic(TextParts& diffs)
{
    bool changes = false;
    std::vector<std::ptrdiff_t> equalities; // indices of equalities, innermost last
    std::size_t lastEqualityLength = 0;     // of diffs[equalities.back()], 0 after a reset
    std::ptrdiff_t pointer = 0;
    std::size_t insertions1 = 0; // units changed before the last equality
    std::size_t deletions1 = 0;
    std::size_t insertions2 = 0; // and after it
    std::size_t deletions2 = 0;
    while (pointer < std::ptrdiff_t(diffs.size())) {
        SeqPart<char16_t>& part = diffs[std::size_t(pointer)];
        if (part.op == DiffOperation::equal) {
            equalities.push_back(pointer);
            // What was counted after the previous equality now lies before this one, and the count
            // after it starts anew.
            insertions1 = insertions2;
            deletions1 = deletions2;
            insertions2 = 0;
            deletions2 = 0;
            lastEqualityLength = part.text.size();
        } else {
            if (part.op == DiffOperation::insert)
                insertions2 += part.text.size();
            else
                deletions2 += part.text.size();
            // An equality no longer than the edits on both sides of it goes.
            if (lastEqualityLength != 0 && lastEqualityLength <= std::max(insertions1, deletions1)
                && lastEqualityLength <= std::max(insertions2, deletions2)) {
                const std::size_t at = std::size_t(equalities.back());
                std::u16string text = diffs[at].text;
                // The equality becomes a deletion and an insertion of the same text. Delete "ab",
                // equal "c", delete "de" ends up, after the merge below, as delete "abcde", insert
                // "c".
                diffs.insert(diffs.begin() + std::ptrdiff_t(at), {DiffOperation::delete_, std::move(text)});
                diffs[at + 1].op = DiffOperation::insert;
                equalities.pop_back();
                // The equality before it needs another look.
                if (!equalities.empty())
                    equalities.pop_back();
                // Goes back to the equality now on top of the stack, or to the start of the list,
                // since the larger edit may make earlier equalities droppable. The increment below
                // turns -1 into 0.
                pointer = equalities.empty() ? -1 : equalities.back();
                insertions1 = deletions1 = insertions2 = deletions2 = 0;
                // Zero switches the test off until another equality has been passed.
                lastEqualityLength = 0;
                changes = true;
            }
        }
        ++pointer;
    }
    // Brings the split equalities together with the edits beside them, so that the passes below
    // see single deletions and insertions.
    if (changes)
        diffCleanupMerge<char16_t>(diffs);
    diffCleanupSemanticLossless(diffs);

    // An overlap of a deletion and the insertion after it, as long as half of
    // either, becomes an equality: <del>abcxxx</del><ins>xxxdef</ins> gives
    // <del>abc</del>xxx<ins>def</ins>; <del>xxxabc</del><ins>defxxx</ins>
    // gives <ins>def</ins>xxx<del>abc</del>.
    std::size_t at = 1;
    while (at < diffs.size()) {
        if (diffs[at - 1].op == DiffOperation::delete_ && diffs[at].op == DiffOperation::insert) {
            const std::u16string deletion = diffs[at - 1].text;
            const std::u16string insertion = diffs[at].text;
            const std::size_t overlap1 = diffCommonOverlap(deletion, insertion);
            const std::size_t overlap2 = diffCommonOverlap(insertion, deletion);
            // With equal overlaps the deletion stays in front.
            if (overlap1 >= overlap2) {
                // The overlap must reach half of at least one side: "abcxxx" and "xxxdef" share 3,
                // and 3 * 2 >= 6 holds.
                if (overlap1 * 2 >= deletion.size() || overlap1 * 2 >= insertion.size()) {
                    diffs.insert(diffs.begin() + std::ptrdiff_t(at), {DiffOperation::equal, insertion.substr(0, overlap1)});
                    diffs[at - 1].text = deletion.substr(0, deletion.size() - overlap1);
                    diffs[at + 1].text = insertion.substr(overlap1);
                    // Counts the new part in, so that the steps below land after this pair.
                    ++at;
                }
            } else if (overlap2 * 2 >= deletion.size() || overlap2 * 2 >= insertion.size()) {
                diffs.insert(diffs.begin() + std::ptrdiff_t(at), {DiffOperation::equal, deletion.substr(0, overlap2)});
                // Here the overlap is the end of the insertion and the start of the deletion, so
                // the two trade places around it.
                diffs[at - 1] = {DiffOperation::insert, insertion.substr(0, insertion.size() - overlap2)};
                diffs[at + 1] = {DiffOperation::delete_, deletion.substr(overlap2)};
                ++at;
            }
            ++at;
        }
        ++at;
    }
}

// Borrows the string's own buffer, so the QString must stay alive and unchanged while the view is
// in use.
DiffSeqView<char16_t> diffViewOf(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

QList<DiffPart> diffPartsOf(const TextParts& parts)
{
    QList<DiffPart> out;
    out.reserve(qsizetype(parts.size()));
    for (const auto& part : parts)
        out.push_back({part.op, QString::fromStdU16String(part.text)});
    return out;
}

} // namespace

DiffEngine::DiffEngine(double timeoutSeconds)
    : timeoutSeconds_(timeoutSeconds)
{
}

// One engine with a limit of one second, created at the first call and shared by all callers.
const DiffEngine& DiffEngine::shared()
{
    static const DiffEngine engine(1.0);
    return engine;
}

// Turns the time-out into a fixed point in time for the whole run. Zero or less means no limit, as
// no clock reading comes after Deadline::max().
QList<DiffPart> DiffEngine::diffMain(const QString& a, const QString& b, bool checkLines) const
{
    const Deadline deadline = timeoutSeconds_ <= 0
        ? Deadline::max()
        : std::chrono::steady_clock::now()
            + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(timeoutSeconds_));
    return diffMain(a, b, checkLines, deadline);
}

QList<DiffPart> DiffEngine::diffMain(const QString& a, const QString& b, bool checkLines, Deadline deadline) const
{
    // The deadline comes from the caller, but the half-match shortcut still depends on the
    // engine's own time-out: an engine made with 0 skips it even under a finite deadline.
    const DiffRunSettings run {deadline, timeoutSeconds_ > 0};
    return diffPartsOf(diffMainSeq<char16_t>(diffViewOf(a), diffViewOf(b), checkLines, run));
}

// Works on a copy in the internal form and then replaces the caller's list, so the number of parts
// may change.
void DiffEngine::cleanupSemantic(QList<DiffPart>& parts) const
{
    TextParts diffs;
    diffs.reserve(std::size_t(parts.size()));
    for (const DiffPart& part : parts)
        diffs.push_back({part.operation, part.text.toStdU16String()});
    diffCleanupSemantic(diffs);
    parts = diffPartsOf(diffs);
}

} // namespace mofan
