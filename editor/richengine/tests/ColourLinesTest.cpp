// The colours held line by line: random edits and paints against a model that keeps one colour
// for every unit, as character formats do.
#include "editor/richengine/FxColourLines.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using kq::qnt::FxColourLines;

// Tests line-wise colour spans against a plain model that stores a colour for each unit. A long
// random run applies the same paint or replacement to both, then expands the spans with unitsOf
// and compares. The expansion also checks that the spans themselves are well formed. A second test
// feeds in removals that do not fit and expects the content to stay as it was. The value here
// marks a unit without colour and lies outside the colours 0 to 3 that the random run paints.
constexpr int kNone = -1;

// One entry per unit of each line: its colour, or kNone.
using Model = std::vector<std::vector<int>>;

// Besides expanding the spans it checks their rules: none is empty, they run in ascending order
// without overlap, and none passes the end of its line.
Model unitsOf(const FxColourLines& lines) {
    Model out;
    for (int i = 0; i < lines.LineCount(); ++i) {
        std::vector<int> units(static_cast<std::size_t>(lines.LineLength(i)), kNone);
        int end = 0;
        for (const auto& span : lines.LineSpans(i)) {
            EXPECT_GT(span.length, 0) << "line " << i;
            EXPECT_GE(span.start, end) << "line " << i << ": spans overlap or go backwards";
            end = span.start + span.length;
            // The second bound keeps a span that is too long from writing outside the vector; the
            // check after the loop then reports it.
            for (int u = span.start; u < end && u < lines.LineLength(i); ++u)
                units[static_cast<std::size_t>(u)] = static_cast<int>(span.colour);
        }
        EXPECT_LE(end, lines.LineLength(i)) << "line " << i;
        out.push_back(units);
    }
    return out;
}

// The same change on the unit model, text flattened with -2 for each break.
void replace(Model& model, int line, int column, const std::vector<int>& removed,
             const std::vector<int>& inserted) {
    std::vector<int> flat;
    std::vector<std::size_t> starts;
    for (const auto& l : model) {
        starts.push_back(flat.size());
        flat.insert(flat.end(), l.begin(), l.end());
        flat.push_back(-2);
    }
    // Breaks stand between lines, so the one added after the last line is taken off again.
    flat.pop_back();
    const std::size_t at = starts[static_cast<std::size_t>(line)] + static_cast<std::size_t>(column);
    // The pieces of removed are separated by breaks, which count as one element each: {2, 1}
    // covers 2 + 1 units and 1 break, so 4 elements.
    std::size_t count = removed.size() - 1;
    for (int n : removed)
        count += static_cast<std::size_t>(n);
    int colour = kNone;
    // Inserted text takes the colour of the unit to its left on the same line. At column 0 it
    // takes that of the first unit left after the removal, unless that is a break or the end, in
    // which case it has no colour.
    if (column > 0)
        colour = flat[at - 1];
    else if (at + count < flat.size() && flat[at + count] != -2)
        colour = flat[at + count];
    std::vector<int> in;
    // A break goes before each piece but the first, so {4, 3} becomes 4 units, a break and 3
    // units.
    for (std::size_t i = 0; i < inserted.size(); ++i) {
        if (i > 0)
            in.push_back(-2);
        in.insert(in.end(), static_cast<std::size_t>(inserted[i]), colour);
    }
    flat.erase(flat.begin() + static_cast<std::ptrdiff_t>(at), flat.begin() + static_cast<std::ptrdiff_t>(at + count));
    flat.insert(flat.begin() + static_cast<std::ptrdiff_t>(at), in.begin(), in.end());
    // Starts from one empty line, so a model whose text was all removed still has a line, as a
    // fresh FxColourLines does.
    model.assign(1, {});
    for (int u : flat) {
        if (u == -2)
            model.emplace_back();
        else
            model.back().push_back(u);
    }
}

// Comparing after every step ties a failure to the one edit that caused it, instead of to the sum
// of 4000.
TEST(ColourLinesTest, EditsAndPaintsKeepEveryUnitsColourAsCharacterFormatsWould) {
    // The fixed seed makes each run repeat the same edits, so a reported step number can be
    // reached again.
    std::mt19937 random(20261217);
    // Draws from 0 to n inclusive, so columns at the very end of a line and empty ranges occur
    // too.
    auto pick = [&](int n) { return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n + 1)); };
    FxColourLines lines;
    Model model(1);
    for (int step = 0; step < 4000; ++step) {
        const int line = pick(lines.LineCount() - 1);
        if (random() % 3 == 0) {
            const int from = pick(lines.LineLength(line));
            const int to = from + pick(lines.LineLength(line) - from);
            const int colour = static_cast<int>(random() % 4);
            lines.Paint(line, from, to, static_cast<kq::COLORREF>(colour));
            for (int u = from; u < to; ++u)
                model[static_cast<std::size_t>(line)][static_cast<std::size_t>(u)] = colour;
        } else {
            // Remove up to two breaks' worth of text from a random column, put in up to three pieces.
            const int column = pick(lines.LineLength(line));
            std::vector<int> removed;
            // A removal can cross only as many breaks as there are lines below the chosen one.
            const int breaks = std::min(pick(2), lines.LineCount() - 1 - line);
            if (breaks == 0) {
                removed.push_back(pick(lines.LineLength(line) - column));
            } else {
                // A removal across breaks has to take the whole rest of its first line and all of
                // the lines in between. Only the last piece may stop anywhere.
                removed.push_back(lines.LineLength(line) - column);
                for (int b = 1; b < breaks; ++b)
                    removed.push_back(lines.LineLength(line + b));
                removed.push_back(pick(lines.LineLength(line + breaks)));
            }
            // One to three pieces of 0 to 6 units, so an edit adds up to two lines and may insert
            // nothing at all.
            std::vector<int> inserted(static_cast<std::size_t>(1 + pick(2)));
            for (int& n : inserted)
                n = pick(6);
            ASSERT_TRUE(lines.Replace(line, column, removed, inserted)) << "step " << step;
            replace(model, line, column, removed, inserted);
        }
        ASSERT_EQ(unitsOf(lines), model) << "step " << step;
    }
    // Guards the test itself: with too few lines, removals across breaks would hardly have been
    // tried.
    EXPECT_GT(lines.LineCount(), 5) << "the edits should have made lines";
}

TEST(ColourLinesTest, ARemovalThatDoesNotFitTheLinesChangesNothing) {
    FxColourLines lines;
    ASSERT_TRUE(lines.Replace(0, 0, {0}, {4, 3})); // "abcd" / "efg"
    // Units 1 and 2 of "abcd" get a colour, so a rejected call that disturbed the spans would show
    // in the comparison.
    lines.Paint(0, 1, 3, 7);
    const Model before = unitsOf(lines);
    struct Case {
        int line, column;
        std::vector<int> removed;
    };
    // Each case breaks one rule. In the first, column 3 plus 2 units reaches 5 on a line of 4; in
    // the second, 3 units remain after column 1 but the first piece names 2.
    for (const Case& c : std::vector<Case>{{0, 3, {2}},       // past the line's end
                                           {0, 1, {2, 1}},    // the first piece is not the rest of the line
                                           {1, 0, {3, 0}},    // past the last line
                                           {0, 5, {0}},       // column past the end
                                           {-1, 0, {0}}}) {
        EXPECT_FALSE(lines.Replace(c.line, c.column, c.removed, {1})) << c.line << ":" << c.column;
        EXPECT_EQ(unitsOf(lines), before);
    }
}

} // namespace
