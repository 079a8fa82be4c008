#include "model/undo_history.h"

#include "model/session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace fazorys {
namespace {

// A log of about `bytes` bytes that leaves U1 at (seed, 0): logs of
// different seeds differ from their first line.
std::string LogOf(int seed, std::size_t bytes)
{
    const std::string u1 = "U1 " + std::to_string(seed) + " ";
    std::string text;
    for (int k = 0; text.size() < bytes; ++k)
        text += u1 + std::to_string(k % 7 + 1) + "\r\nk U1\r\n";
    return text + u1 + "0\r\n";
}

// A session whose steps go to a history, as the window and the page drive it.
class UndoHistoryTest : public testing::Test
{
protected:
    explicit UndoHistoryTest(std::size_t budget = UndoHistory::kDefaultByteBudget)
        : history(session.log(), budget)
    {
        session.setLogDiscarded([this](std::string text) { history.LogDiscarded(std::move(text)); });
        history.Settle(Now());
    }

    UndoState Now() const
    {
        UndoState state;
        state.table = session.table();
        state.gridStepText = gridStepText;
        state.grid = grid;
        state.values = values;
        return state;
    }

    void Record(const std::function<void()> &change, int mergeId = UndoHistory::kNoMerge)
    {
        ASSERT_TRUE(history.Begin(Now()));
        change();
        history.Finish(mergeId, Now());
    }
    void Type(const std::string &line)
    {
        Record([&] { session.RunTypedLine(line); });
    }
    void Open(const std::string &text)
    {
        Record([&] { session.OpenLog(text, {}); });
    }
    bool Undo()
    {
        const auto state = history.Undo();
        if (state)
            session.table() = state->table;
        return state.has_value();
    }
    bool Redo()
    {
        const auto state = history.Redo();
        if (state)
            session.table() = state->table;
        return state.has_value();
    }
    const std::string &Log() const { return session.log().Text(); }

    Session session;
    UndoHistory history;
    std::string gridStepText = "40";
    bool grid = false;
    PhasorValues values = PhasorValues::Peak;
};

TEST_F(UndoHistoryTest, UndoAndRedoBringBackTheLogAcrossClearAndOpen)
{
    Type("U1 3 4");
    Type("U2 1 1");
    Type("c"); // cleared: the line goes with the rest
    EXPECT_EQ(Log(), "");
    Type("I1 1 0");
    Open("U5 1 1\r\n");
    EXPECT_EQ(history.size(), 5u);

    ASSERT_TRUE(Undo());
    EXPECT_EQ(Log(), "I1 1 0\r\n");
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Log(), "U1 3 4\r\nU2 1 1\r\n");
    EXPECT_EQ(session.table()[2].name, "U2");
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(session.table()[2].active, 0);
    ASSERT_TRUE(Redo());
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Log(), "U5 1 1\r\n");
    EXPECT_FALSE(Redo());

    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Log(), "U1 3 4\r\n");
    Type("U3 2 2"); // after an undo the log goes on from the text brought back, the undone steps dropped
    EXPECT_EQ(Log(), "U1 3 4\r\nU3 2 2\r\n");
    EXPECT_EQ(history.size(), 2u);
    EXPECT_FALSE(Redo());
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Log(), "");
    EXPECT_FALSE(Undo());
}

TEST_F(UndoHistoryTest, OnlyAChangeMakesAStepAndKeystrokesInOneBoxMerge)
{
    const std::string log = LogOf(1, 1000);
    Open(log);
    Open(log); // the same log and the same phasors again: nothing changed
    EXPECT_EQ(history.size(), 1u);

    grid = true; // the check box has moved when its handler runs
    Record([] {});
    values = PhasorValues::Rms; // and so has a radio item
    Record([] {});
    gridStepText = "2";
    Record([] {}, 1);
    gridStepText = "25";
    Record([] {}, 1);
    EXPECT_EQ(history.size(), 4u) << "the two keystrokes are one step";
    EXPECT_EQ(history.Undo()->gridStepText, "40");
    EXPECT_EQ(history.Undo()->values, PhasorValues::Peak) << "the values settled before the choice";
    const auto beforeGrid = history.Undo();
    EXPECT_FALSE(beforeGrid->grid) << "the state settled before the click";
    EXPECT_EQ(Log(), log);
}

TEST_F(UndoHistoryTest, NoStepInsideAnotherOrWhileRestoring)
{
    ASSERT_TRUE(history.Begin(Now()));
    EXPECT_FALSE(history.Begin(Now()));
    EXPECT_FALSE(history.Undo()) << "no undo in the middle of a step";
    session.RunTypedLine("U1 1 1");
    history.Finish(UndoHistory::kNoMerge, Now());
    history.setRestoring(true);
    EXPECT_FALSE(history.Begin(Now()));
    history.setRestoring(false);
    EXPECT_EQ(history.size(), 1u);
}

TEST_F(UndoHistoryTest, StepsBeyondTheLimitDropTheOldest)
{
    for (std::size_t i = 0; i < UndoHistory::kStepLimit + 5; ++i)
        Type(i % 2 == 0 ? "U1 " + std::to_string(i) + " 0" : "k U1");
    EXPECT_EQ(history.size(), UndoHistory::kStepLimit);
    while (Undo()) { }
    EXPECT_EQ(session.log().LineCount(), 5u);
}

TEST_F(UndoHistoryTest, AnOpenedTextIsHeldOnceByTheStepsAroundIt)
{
    const std::size_t n = 100000;
    const std::string a = LogOf(1, n), b = LogOf(2, n), c = LogOf(3, n);
    Open(a);
    Open(b);
    Open(c);
    ASSERT_EQ(history.size(), 3u);
    const std::size_t texts = a.size() + b.size() + c.size();
    EXPECT_GE(history.bytes(), texts);
    EXPECT_LT(history.bytes(), texts + n / 2) << "each text once, not as the text after one open and before the next";

    // Lines typed after an open: the next open holds the opened text once and
    // the lines after it; reopening the file shares it too.
    Type("U2 5 5");
    Type("U3 6 6");
    const std::size_t withLines = history.bytes();
    Open(c);
    EXPECT_LT(history.bytes(), withLines + n / 2) << "c is held once";
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Log(), c + "U2 5 5\r\nU3 6 6\r\n");
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Log(), c);

    // Every step still brings back the text before it, shared or not.
    for (const std::string &before : {c + "U2 5 5\r\nU3 6 6\r\n", c + "U2 5 5\r\n", c, b, a, std::string()}) {
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Log(), before);
    }
    EXPECT_FALSE(Undo());
}

// The budget: repeated opens of different logs keep the history within it,
// the oldest steps dropped, and every step kept still undoes.
class UndoBudgetTest : public UndoHistoryTest
{
protected:
    static constexpr std::size_t kLogBytes = 50000;
    static constexpr std::size_t kBudget = 7 * kLogBytes / 2; // two opens of such logs, not three
    UndoBudgetTest()
        : UndoHistoryTest(kBudget)
    {
    }
};

TEST_F(UndoBudgetTest, RepeatedOpensStayWithinTheBudget)
{
    std::vector<std::string> logs;
    for (int i = 0; i < 20; ++i) {
        logs.push_back(LogOf(i + 1, kLogBytes));
        Open(logs.back());
        EXPECT_LE(history.bytes(), kBudget) << "after open " << i + 1;
    }
    ASSERT_GE(history.size(), 1u);
    ASSERT_LT(history.size(), 20u);
    // Undo walks back over every step kept, each bringing back its log.
    for (std::size_t i = 0; i < history.size(); ++i) {
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Log(), logs[logs.size() - 2 - i]);
        EXPECT_EQ(session.table()[1].re, static_cast<double>(logs.size() - 1 - i));
    }
    EXPECT_FALSE(Undo());
    while (Redo()) { }
    EXPECT_EQ(Log(), logs.back());
}

TEST_F(UndoBudgetTest, TheLastOpenUndoesWhenItAloneExceedsTheBudget)
{
    const std::string small = LogOf(1, 100);
    const std::string large = LogOf(2, 4 * kLogBytes);
    Open(small);
    Type("U2 1 1");
    Open(large);
    EXPECT_EQ(history.size(), 1u) << "only the open is kept";
    EXPECT_GT(history.bytes(), kBudget);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Log(), small + "U2 1 1\r\n");
    EXPECT_FALSE(Undo());
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Log(), large);
    Type("U3 1 1");
    EXPECT_EQ(history.size(), 1u) << "once a newer step comes, the open past the budget goes";
}

} // namespace
} // namespace fazorys
