// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CHeroList.h"
#include "HeroCode.h"
#include "CMemoryProfile.h"
#include "CScriptedAnswers.h"
#include "CTraceLine.h"

namespace {

// Records every prompt call in order as text, so tests can compare the exact sequence of sound,
// dialog and report.
class CScriptedPrompt : public CHeroPrompt {
public:
    CScriptedAnswers answers;
    std::vector<std::string> events;

    void PlayEffect(std::uint16_t id) override { events.push_back(CTraceLine::Effect(id)); }
    // Logs the name the list offers before the scripted answer replaces it; in the tests that
    // script no answer, the offered name is the one that ends up in the list.
    bool AskName(std::string& name) override
    {
        events.push_back(CTraceLine::Ask() + ' ' + name);
        return answers.Answer(name);
    }
    void ReportSaveFailure(CProfileError why) override
    {
        events.push_back("save failed " + std::to_string(static_cast<int>(why)));
    }
    void ReportUnsavedLanded() override { events.push_back("landed"); }
};


std::vector<std::string> Names(const CHeroList& list)
{
    std::vector<std::string> names;
    for (const auto& record : list.Records())
        names.push_back(record->GetName());
    return names;
}

class HeroListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.SetProfile(&profile);
        list.SetPrompt(&prompt);
    }
    // Writes a code straight into the TOPTEN section under key HeroN, bypassing the list.
    void Store(int key, const std::string& code) { profile.values[{"TOPTEN", "Hero" + std::to_string(key)}] = code; }
    // Ten entries with 50, 49, ... 41 balls.
    void StoreFullList()
    {
        for (int i = 0; i < 10; ++i)
            Store(i, CodeOf("p" + std::to_string(i), 50 - i, 1000));
        list.Load();
    }

    CMemoryProfile profile;
    CScriptedPrompt prompt;
    CHeroList list;
};

}  // namespace

// Hero11 is outside the keys read and the empty Hero1 is skipped; "more" beats both 9-ball ties by
// score, and tieA stays above tieB because key 2 comes before key 5.
TEST_F(HeroListTest, LoadOrdersByBallsThenScoreAndKeepsKeyOrderForTies)
{
    Store(0, CodeOf("low", 5, 25));
    Store(2, CodeOf("tieA", 9, 50));
    Store(3, CodeOf("best", 20, 10));
    Store(5, CodeOf("tieB", 9, 50));
    Store(7, CodeOf("more", 9, 60));
    Store(11, CodeOf("ignored", 99, 99));
    profile.values[{"TOPTEN", "Hero1"}] = "";
    list.Load();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"best", "more", "tieA", "tieB", "low"}));
}

// Ten entries are stored, then two are damaged: a lower-cased code no longer decodes, and
// "NOTACODE" never did, so 8 remain.
TEST_F(HeroListTest, DamagedEntriesAreDroppedSilently)
{
    for (int i = 0; i < 10; ++i)
        Store(i, CodeOf("n" + std::to_string(i), i, i));
    std::string lower = profile.values[{"TOPTEN", "Hero3"}];
    for (auto& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    Store(3, lower);
    Store(4, "NOTACODE");
    list.Load();
    EXPECT_EQ(list.GetCount(), 8);
}

// With fewer than ten entries even a 0-ball result enters; ranking below "old", it is saved under
// Hero1.
TEST_F(HeroListTest, ShortListTakesEveryResultAndSavesIt)
{
    Store(0, CodeOf("old", 10, 100));
    list.Load();
    prompt.answers.AddName("");
    EXPECT_TRUE(list.TryEnter(0, 0));
    // The sound is played before the name is asked; the dialog is offered the name "Orvo".
    EXPECT_EQ(prompt.events, (std::vector<std::string>{"effect 137", "ask Orvo"}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"old", ""}));
    EXPECT_EQ(profile.GetString("TOPTEN", "Hero1", ""), CodeOf("", 0, 0));
}

// Entries hold 50 down to 41 balls; 41 only ties the last entry, so it misses despite its score,
// and no sound or dialog happens.
TEST_F(HeroListTest, FullListComparesBallsOnly)
{
    StoreFullList();
    EXPECT_FALSE(list.TryEnter(41, 99999));
    EXPECT_TRUE(prompt.events.empty()) << "no sound and no dialog for a result that misses";

    // 42 balls pushes out the 41-ball entry and the new record is written to the last key, Hero9.
    EXPECT_TRUE(list.TryEnter(42, 0));
    EXPECT_EQ(list.GetCount(), 10);
    EXPECT_EQ(Names(list).back(), "Orvo") << "42 balls beats 41 whatever the scores";
    EXPECT_EQ(profile.GetString("TOPTEN", "Hero9", ""), CodeOf("Orvo", 42, 0));
}

TEST_F(HeroListTest, EqualResultGoesBelowTheOlderOne)
{
    Store(0, CodeOf("first", 30, 300));
    list.Load();
    prompt.answers.AddName("second");
    ASSERT_TRUE(list.TryEnter(30, 300));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"first", "second"}));
}

// Cancelling the name still plays the sound first, but leaves both the list and the profile
// untouched, with no write at all.
TEST_F(HeroListTest, CancelChangesNothingAfterTheFanfare)
{
    Store(0, CodeOf("only", 3, 9));
    list.Load();
    const auto before = profile.values;
    prompt.answers.AddCancel();
    EXPECT_FALSE(list.TryEnter(50, 50));
    EXPECT_EQ(prompt.events.front(), "effect 137");
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(profile.values, before);
    EXPECT_EQ(profile.writes, 0);
}

// Five good entries plus the new one make six, so keys Hero0 to Hero5 are written and Hero6 to
// Hero9 must be removed.
TEST_F(HeroListTest, SaveRemovesKeysBeyondTheList)
{
    // Damaged Hero0..Hero4 and good Hero5..Hero9: five load. After the next
    // entry the file must hold exactly those six, not the old five twice.
    for (int i = 0; i < 10; ++i)
        Store(i, i < 5 ? "BAD" : CodeOf("g" + std::to_string(i), 20 - i, 0));
    list.Load();
    ASSERT_EQ(list.GetCount(), 5);
    ASSERT_TRUE(list.TryEnter(1, 1));
    EXPECT_EQ(profile.writes, 1) << "the whole list goes out in one write";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(profile.values.count({"TOPTEN", "Hero" + std::to_string(i)}), i < 6 ? 1u : 0u)
            << i;
    CHeroList reloaded;
    reloaded.SetProfile(&profile);
    reloaded.Load();
    EXPECT_EQ(Names(reloaded), Names(list));
}

// A loaded code is stored again unchanged, so extra trailing characters survive a later save.
TEST_F(HeroListTest, CodesReadFromTheFileAreWrittenBackAsRead)
{
    // Extra characters after the 28th and non-zero filler bytes are kept.
    const std::string odd = CodeOf("abc", 5, 25) + "XYZ";
    Store(0, odd);
    list.Load();
    ASSERT_EQ(list.GetCount(), 1);
    ASSERT_TRUE(list.TryEnter(1, 1));
    EXPECT_EQ(profile.GetString("TOPTEN", "Hero0", ""), odd);
}

// Each result beats the last, so g10 ends on top, g0 is pushed out by the eleventh entry and g1 is
// left at the bottom.
TEST_F(HeroListTest, EleventhEntryPushesOutTheLast)
{
    for (int i = 0; i < 11; ++i) {
        prompt.answers.AddName("g" + std::to_string(i));
        ASSERT_TRUE(list.TryEnter(i + 1, 0));
    }
    EXPECT_EQ(list.GetCount(), 10);
    EXPECT_EQ(Names(list).front(), "g10");
    EXPECT_EQ(Names(list).back(), "g1");
}

// With no profile set, Load finds nothing, and the entry is still made and asked for.
TEST_F(HeroListTest, WithoutAProfileTheListLivesInMemory)
{
    CHeroList bare;
    bare.SetPrompt(&prompt);
    bare.Load();
    EXPECT_TRUE(bare.TryEnter(3, 9));
    EXPECT_EQ(bare.GetCount(), 1);
    EXPECT_EQ(prompt.events, (std::vector<std::string>{"effect 137", "ask Orvo"}));
}

// A lost entry is not passed off as recorded: the player hears why, after
// the name and before the game goes on; the entry stays for this run.
TEST_F(HeroListTest, FailedSaveIsReportedWithItsReason)
{
    // A profile whose writes fail with DiskFull; its reason must reach the prompt after the name
    // dialog.
    CMemoryProfile full;
    full.failWrites = true;
    full.failure = CProfileError::DiskFull;
    list.SetProfile(&full);
    EXPECT_TRUE(list.TryEnter(3, 9));
    EXPECT_EQ(prompt.events,
              (std::vector<std::string>{
                  "effect 137", "ask Orvo",
                  "save failed " + std::to_string(static_cast<int>(CProfileError::DiskFull))}));
    EXPECT_EQ(list.GetCount(), 1);

    // Once a working profile is set, the next entry reports no failure.
    prompt.events.clear();
    list.SetProfile(&profile);
    EXPECT_TRUE(list.TryEnter(3, 9));
    EXPECT_EQ(prompt.events, (std::vector<std::string>{"effect 137", "ask Orvo"}));
}

// An entry whose save failed stays pending until a save works, whichever
// way the next save comes: another game's end that ranks, one that does
// not, one whose name is cancelled, or a save of anything else.
TEST_F(HeroListTest, AnEntryThatCouldNotBeSavedGoesWithTheNextSaveThatWorks)
{
    // nInFile 8 leaves room for the next result after the pending entry, so the name is asked;
    // with 9 the list is full and a 0-ball result misses without asking; with 0 only SaveUnsaved
    // runs.
    const struct {
        const char* name;
        int nInFile;  // entries the file holds beside the pending one
        std::function<void(CHeroList&, CScriptedPrompt&)> next;
    } cases[] = {
        {"a result that ranks", 8, [](CHeroList& l, CScriptedPrompt&) { l.TryEnter(2, 4); }},
        {"a name cancelled", 8,
         [](CHeroList& l, CScriptedPrompt& p) {
             p.answers.AddCancel();
             l.TryEnter(2, 4);
         }},
        {"a result that does not rank", 9,
         [](CHeroList& l, CScriptedPrompt&) {
             // With the pending entry the list is full: no balls miss it.
             l.TryEnter(0, 0);
         }},
        {"another save", 0,
         [](CHeroList& l, CScriptedPrompt&) {
             EXPECT_EQ(l.SaveUnsaved(), CProfileError::None);
         }},
    };
    for (const auto& c : cases) {
        CMemoryProfile file;
        for (int i = 0; i < c.nInFile; ++i)
            file.values[{"TOPTEN", CHeroList::KeyOf(i)}] = CodeOf("p" + std::to_string(i), 20 + i, 1);
        CScriptedPrompt ask;
        CHeroList heroes;
        heroes.SetProfile(&file);
        heroes.SetPrompt(&ask);
        // The first save finds the file locked by another game.
        file.failWrites = true;
        file.failure = CProfileError::Busy;
        ask.answers.AddName("first");
        ASSERT_TRUE(heroes.TryEnter(9, 30)) << c.name;
        EXPECT_TRUE(heroes.HasUnsaved()) << c.name;
        EXPECT_EQ(file.writes, 0) << c.name;

        file.failWrites = false;
        // Counts the dialogs before the next action so only those it causes are compared.
        const auto asked = std::count_if(ask.events.begin(), ask.events.end(),
                                         [](const std::string& e) { return e.rfind("ask", 0) == 0; });
        c.next(heroes, ask);
        // The name is asked exactly where the result ranks.
        EXPECT_EQ(std::count_if(ask.events.begin(), ask.events.end(),
                                [](const std::string& e) { return e.rfind("ask", 0) == 0; }) - asked,
                  c.nInFile == 8 ? 1 : 0)
            << c.name;
        EXPECT_FALSE(heroes.HasUnsaved()) << c.name;
        bool bFound = false;
        // Decodes every stored code to find the pending 9-ball, 30-point entry, whatever key it
        // landed under.
        for (const auto& [key, code] : file.values) {
            CHeroRecord record;
            record.SetCode(code);
            bFound = bFound || (record.Decode() && record.GetBalls() == 9 && record.GetScore() == 30);
        }
        EXPECT_TRUE(bFound) << c.name << ": the pending entry is not in the file";
        // Told once, when it landed.
        EXPECT_EQ(std::count(ask.events.begin(), ask.events.end(), "landed"), 1) << c.name;
    }
}

// When SaveUnsaved fails again it returns the profile's reason, keeps the entry pending and
// reports no landing.
TEST_F(HeroListTest, APendingEntryThatStillCannotBeSavedStaysPendingWithTheReason)
{
    CMemoryProfile locked;
    locked.failWrites = true;
    locked.failure = CProfileError::Busy;
    list.SetProfile(&locked);
    ASSERT_TRUE(list.TryEnter(9, 30));
    EXPECT_EQ(list.SaveUnsaved(), CProfileError::Busy);
    EXPECT_TRUE(list.HasUnsaved());
    EXPECT_EQ(std::count(prompt.events.begin(), prompt.events.end(), "landed"), 0);
}
