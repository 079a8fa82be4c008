/*
 * Exercises the session that runs command lines against the phasor table and keeps their text in a
 * log. A typed line is added to the log and then run, while an opened log is stored whole and its
 * lines are replayed with a hook after each. The replay runs in one go through OpenLog, or step by
 * step from BeginOpenLog until ReplayDone. Both ways share the table, the log, the confirm
 * callback that is asked before clearing, and the number of the failing line.
 */
#include "model/session.h"
#include "text/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fazorys {
namespace {

TEST(Session, TypedLinesAreLoggedBeforeTheyRun)
{
    Session session;
    session.RunTypedLine("U1 3 4");
    // The line is already in the log when its number fails to read, so the text below still shows
    // it.
    EXPECT_THROW(session.RunTypedLine("U2 x 1"), ConversionError);
    EXPECT_EQ(session.log().Text(), "U1 3 4\r\nU2 x 1\r\n");
    // No confirm callback is set here, and the clearing goes ahead as if the answer were yes.
    session.RunTypedLine("c");
    EXPECT_EQ(session.log().Text(), "") << "the C line goes with the rest of the log";
}

TEST(Session, TypedLinePastTheCapacityIsNeitherLoggedNorRun)
{
    Session session;
    // The capacity counts bytes, including the two of each line break, and may be reached exactly:
    // 18 held plus "U2" and its break is 22 and refused, while an empty line makes 20 and fits.
    session.setLogCapacity(20);
    session.RunTypedLine("U1 3 4");   // 8 bytes with the break
    session.RunTypedLine("I1 1 1 k"); // 18
    EXPECT_THROW(session.RunTypedLine("U2"), CapacityError) << "22 bytes would not fit";
    EXPECT_EQ(session.log().Text(), "U1 3 4\r\nI1 1 1 k\r\n");
    // FindVector gives 0 for a name that is not in the table; slots are numbered from 1.
    EXPECT_EQ(session.table().FindVector("U2"), 0);
    session.RunTypedLine(""); // exactly 20
    EXPECT_EQ(session.log().Text().size(), 20u);
    EXPECT_THROW(session.RunTypedLine(""), CapacityError);

    // A log without its last break gets one in front of the new line.
    Session open;
    open.OpenLog("U1 3 4", {}, false);
    // The open log holds 6 bytes without a final break. "U2" would need 6 + 2 + 2 = 10 and is
    // refused; "k" needs 6 + 2 + 1 = 9 and fits. The added line gets no break of its own, since
    // the log had none at its end.
    open.setLogCapacity(9);
    EXPECT_THROW(open.RunTypedLine("U2"), CapacityError) << "the break in front of it counts";
    open.RunTypedLine("k");
    EXPECT_EQ(open.log().Text(), "U1 3 4\r\nk");
}

TEST(Session, OpenReplaysEveryLineWithAHookAfterEach)
{
    Session session;
    // Something for the open to clear away: if it stayed, Ux would not land in slot 3.
    session.RunTypedLine("I9 1 1");
    int repaints = 0;
    session.OpenLog("U1 3 4 k\r\nU2 10 60 b\r\ns Ux U1 U2\r\nI1 -2 0 k\r\n", [&] { ++repaints; });
    // The final break does not count as a fifth, empty line.
    EXPECT_EQ(repaints, 4);
    EXPECT_EQ(session.failedLine(), 0u);
    EXPECT_EQ(session.log().LineCount(), 4u);
    EXPECT_EQ(session.table().FindVector("Ux"), 3);
    EXPECT_EQ(session.table()[4].name, "I1");
    EXPECT_EQ(session.table()[5].active, 0);
}

// A "no" spares the table but not the log. I9 keeps slot 1 and U1 goes to slot 2, while the log
// holds just the opened text.
TEST(Session, OpenAnsweredNoAddsToTheCurrentPhasors)
{
    Session session;
    session.setConfirm([] { return false; });
    session.RunTypedLine("I9 1 1");
    session.OpenLog("U1 3 4\r\n", {});
    EXPECT_EQ(session.table()[1].name, "I9");
    EXPECT_EQ(session.table()[1].active, 1);
    EXPECT_EQ(session.table()[2].name, "U1");
    EXPECT_EQ(session.log().Text(), "U1 3 4\r\n");
}

TEST(Session, ReplayStopsAtTheFailingLine)
{
    Session session;
    int repaints = 0;
    EXPECT_THROW(session.OpenLog("U1 1 1\r\nU2 1,5 1\r\nU3 1 1\r\n", [&] { ++repaints; }), ConversionError);
    EXPECT_EQ(session.failedLine(), 2u);
    EXPECT_EQ(repaints, 1) << "the failing line is not drawn";
    EXPECT_EQ(session.table()[3].active, 0);
    // The log took the whole text before the replay began, so the lines that were not reached are
    // still in it.
    EXPECT_EQ(session.log().LineCount(), 3u);
}

// An exception from the hook ends the replay like one from the line itself, and is reported under
// the number of the line just run.
TEST(Session, ReplayStopsWhenTheHookFails)
{
    Session session;
    int calls = 0;
    const auto hook = [&] {
        if (++calls == 2)
            throw ZeroDivideError();
    };
    EXPECT_THROW(session.OpenLog("U1 1 1\r\nU2 1 1\r\nU3 1 1\r\n", hook), ZeroDivideError);
    EXPECT_EQ(session.failedLine(), 2u);
    EXPECT_EQ(session.table()[2].active, 1) << "the line ran before its repaint failed";
    EXPECT_EQ(session.table()[3].active, 0);
}

// The C line empties the log in the middle of the replay, so the remaining lines have to be added
// again one by one. That is why "U3 3 3" gains a break that the opened text did not have.
TEST(Session, AfterACLineTheRestGoesOnAsIfTyped)
{
    Session session;
    int questions = 0;
    session.setConfirm([&] {
        ++questions;
        return true;
    });
    session.OpenLog("U1 1 1\r\nc\r\nU2 2 2\r\nU3 3 3", {});
    // One question for the opening itself and one for the "c" line.
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(session.table()[1].name, "U2");
    EXPECT_EQ(session.table()[2].name, "U3");
    EXPECT_EQ(session.log().Text(), "U2 2 2\r\nU3 3 3\r\n");
}

TEST(Session, OpeningAtStartUpDoesNotAsk)
{
    Session session;
    bool asked = false;
    session.setConfirm([&] { return asked = true; });
    // The last argument turns the opening question off.
    session.OpenLog("U1 1 1", {}, false);
    EXPECT_FALSE(asked);
    EXPECT_EQ(session.table()[1].active, 1);
}

TEST(Session, HugeLogsReplayWholly)
{
    // A million lines: every one runs and is drawn once, and the log keeps
    // them all.
    std::string million;
    for (int i = 0; i < 500000; ++i)
        million += "U1 1 1\r\nk U1\r\n";
    Session session;
    std::size_t repaints = 0;
    session.OpenLog(million, [&] { ++repaints; });
    EXPECT_EQ(repaints, 1000000u);
    EXPECT_EQ(session.log().LineCount(), 1000000u);
    EXPECT_EQ(session.table()[1].active, 0);
    EXPECT_EQ(session.table()[2].active, 0) << "k frees the slot each time";

    // One line of 10 MB: a number of ten million digits reads, a word of ten
    // million letters fails on that line and quotes it whole.
    const std::string digits(10'000'000, '3');
    // The same session is opened again, which clears the earlier table.
    session.OpenLog("U1 0." + digits + " 0." + digits + "\r\nU2 2 2", {});
    EXPECT_DOUBLE_EQ(session.table()[1].re, 1.0 / 3);
    EXPECT_EQ(session.table()[2].name, "U2");

    const std::string word(10'000'000, 'x');
    // Caught by hand because the message is compared in full, including the ten-million-letter
    // word.
    try {
        session.OpenLog("U1 " + word + " 1", {});
        ADD_FAILURE() << "a word of letters read as a number";
    } catch (const ConversionError &e) {
        EXPECT_EQ(std::string(e.what()), "'" + word + "' is not a valid floating point value");
    }
    EXPECT_EQ(session.failedLine(), 1u);
    EXPECT_EQ(session.table()[1].active, 0);
}

TEST(Session, SteppedReplayAsksEachCLineWithItsOwnAnswer)
{
    // A front end that asks asynchronously answers each question before
    // the step that asks it; the result is that of OpenLog with those answers.
    const std::string text = "U1 3 4\r\nc\r\nU2 1 1\r\n C x\r\nI1 1 1\r\n";
    Session stepped;
    // Answers for the two C lines in the text: "c" is refused and U1 stays, " C x" is accepted and
    // clears. Using at() makes an unexpected extra question throw.
    std::vector<bool> answers = {false, true};
    std::size_t asked = 0;
    stepped.setConfirm([&] { return answers.at(asked++); });
    stepped.RunTypedLine("I9 1 1");
    // Put in after the typed line, which asks nothing, so that the opening question takes the
    // first answer.
    answers.insert(answers.begin(), true); // the opening "c"
    stepped.BeginOpenLog(text);
    std::vector<std::string> asking;
    int repaints = 0;
    while (!stepped.ReplayDone()) {
        // Has to be looked at before the step, because the step moves on to the next line.
        if (stepped.LineAsksToClear(stepped.NextReplayLine()))
            asking.emplace_back(stepped.NextReplayLine());
        stepped.StepReplay([&] { ++repaints; });
    }
    EXPECT_EQ(asking, (std::vector<std::string>{"c", " C x"}));
    EXPECT_EQ(asked, 3u);
    // The C lines are drawn too, whether or not they cleared.
    EXPECT_EQ(repaints, 5);

    Session whole;
    std::vector<bool> same = {true, false, true};
    std::size_t i = 0;
    whole.setConfirm([&] { return same.at(i++); });
    whole.RunTypedLine("I9 1 1");
    whole.OpenLog(text, {});
    EXPECT_EQ(stepped.table(), whole.table());
    EXPECT_EQ(stepped.log().Text(), whole.log().Text());
}

TEST(Session, TheReplaysCopyIsGivenBackWhenItEnds)
{
    // The replay reads its own copy of the text and a line index over it;
    // however the replay ends, that memory is given back and the log alone
    // holds the text.
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "U1 1 1\r\nk U1\r\n";
    Session session;
    session.BeginOpenLog(text, false);
    session.StepReplay({});
    // Guards the zero checks below: a measure that always gave zero would pass them.
    EXPECT_GE(session.replayHeldBytes(), text.size()) << "the measure sees the copy while it is read";

    const auto stepToEnd = [&] {
        while (!session.ReplayDone())
            session.StepReplay({});
    };
    // The endings run in this order on one session. The first finishes the replay begun above; the
    // others start their own. The failing line sits between two copies of the text, so much is
    // still unread when the replay stops.
    const std::vector<std::pair<const char *, std::function<void()>>> endings = {
        {"stepped to its last line", stepToEnd},
        {"opened whole", [&] { session.OpenLog(text, {}); }},
        {"ended early", [&] { session.BeginOpenLog(text, false); session.StepReplay({}); session.EndReplay(); }},
        {"stopped at a failing line",
         [&] { EXPECT_THROW(session.OpenLog(text + "U2 x 1\r\n" + text, {}), ConversionError); }},
    };
    for (const auto &[how, end] : endings) {
        end();
        EXPECT_EQ(session.replayHeldBytes(), 0u) << how;
        // Giving back the replay's copy must not take the log's text with it.
        EXPECT_GE(session.log().Text().size(), text.size()) << how;
    }
}

TEST(Session, SteppedReplayEndsAtItsFailingLine)
{
    Session session;
    session.BeginOpenLog("U1 3 4\r\nU2 x 1\r\nU3 1 1\r\n", false);
    session.StepReplay({});
    EXPECT_THROW(session.StepReplay({}), ConversionError);
    EXPECT_EQ(session.failedLine(), 2u);
    EXPECT_TRUE(session.ReplayDone()) << "nothing after the failing line runs";
    EXPECT_EQ(session.table().FindVector("U3"), 0);
}

TEST(Session, OnlyTheCommandCAsks)
{
    Session session;
    // Fills the table, for which FirstFreeSlot gives 0. Had one of the questions below cleared it,
    // a slot would be free at the end.
    for (int k = 0; k < 20; ++k)
        session.RunTypedLine("U" + std::to_string(k) + " 1 1");
    // The first letter after leading blanks decides, in either case, so "clear" and "Cx 1 2" count
    // as C too. A "c" further along the line does not.
    for (const char *line : {"c", "C", "  c  ", "clear", "Cx 1 2"})
        EXPECT_TRUE(session.LineAsksToClear(line)) << line;
    for (const char *line : {"", "   ", "U1 3 4", "k c", "s c U1 U2", "I c 1", "x c"})
        EXPECT_FALSE(session.LineAsksToClear(line)) << line;
    EXPECT_EQ(session.table().FirstFreeSlot(), 0) << "asking changes nothing";
}

} // namespace
} // namespace fazorys
