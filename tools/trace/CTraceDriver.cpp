// SPDX-License-Identifier: MIT
#include "CTraceDriver.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <limits>
#include <ostream>

#include "CBoardGeometry.h"
#include "CIniProfile.h"
#include "CTraceLine.h"
#include "resource.h"

namespace {

// Reads a script's byte string: the single word "-" stands for no bytes, and anything else must be
// an even number of hex digits, each pair becoming one byte, so "4F6B" gives the two bytes 0x4F
// and 0x6B while "" and "4F6" are refused.
bool ParseHex(const std::string& word, std::string& bytes)
{
    // Cleared first so the result never appends to bytes left over from an earlier call.
    bytes.clear();
    if (word == "-")
        return true;
    if (word.empty() || word.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < word.size(); i += 2) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(word.data() + i, word.data() + i + 2, value, 16);
        // The end check refuses a pair whose second character is not a hex digit: for "4z"
        // from_chars stops after "4", so end falls one short.
        if (ec != std::errc() || end != word.data() + i + 2)
            return false;
        bytes += static_cast<char>(value);
    }
    return true;
}

// Writes bytes the way ParseHex reads them, upper-case and two digits per byte, with "-" for none;
// bytes 0x4F 0x0A give "4F0A", so names round-trip through the script.
std::string ToHex(const std::string& bytes)
{
    if (bytes.empty())
        return "-";
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char b : bytes) {
        // The high nibble comes first.
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

// Plain decimal: an optional '-' (where allowed) and digits only, in range.
template <typename T>
bool ParseNumber(const std::string& word, T& value)
{
    // Refuses '+' and, for unsigned types, '-'. from_chars skips no spaces and reports overflow as
    // an error, so " 5" and a value past the type's range both fail.
    if (word.empty() || word[0] == '+')
        return false;
    if (word[0] == '-' && !std::numeric_limits<T>::is_signed)
        return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, 10);
    // Requiring end to reach the word's end refuses trailing text, as in "12x".
    return ec == std::errc() && end == word.data() + word.size();
}

// Cell numbers run from 1 to kCells inclusive, not from 0.
bool IsCell(std::int32_t n)
{
    return n >= 1 && n <= CBoardGeometry::kCells;
}

bool IsBlankLine(const std::string& line)
{
    // An empty line, or one of spaces and tabs alone, counts as blank.
    return line.find_first_not_of(" \t") == std::string::npos;
}

// Splits at every single space, so "cell  3 4" gives "cell", "", "3" and "4"; the empty words are
// left for Execute to refuse. The result always holds at least one word, and tabs do not separate
// words.
std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = line.find(' ', start);
        // When no space is left, blank is npos and substr takes the rest of the line.
        words.push_back(line.substr(start, blank - start));
        if (blank == std::string::npos)
            return words;
        start = blank + 1;
    }
}

}  // namespace

CTraceDriver::CTraceDriver(std::ostream& out) : m_out(out)
{
    // The controller runs on this driver's own clock and recorder, so scripts set the time with
    // ticks and see the timer through the recorder.
    m_controller.SetClock(m_clock);
    m_controller.SetRecorder(&m_recorder);
    m_controller.Open();
    // Until a script names a settings file the list lives in memory alone.
    m_controller.Session().UseProfile(nullptr);
}

CTraceDriver::~CTraceDriver() = default;

int CTraceDriver::Run(std::istream& in, std::ostream& err)
{
    std::string line;
    // The comma operator runs WaitForLine before each read, while getline alone decides whether
    // the loop goes on. number counts every line read, blank and comment lines included, so errors
    // name the line as it stands in the script.
    for (long number = 1; WaitForLine(in), std::getline(in, line); ++number) {
        // Drops the carriage return that CRLF scripts leave on each line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A comment needs '#' in the first column; an indented one splits into a leading empty
        // word and is refused.
        if (IsBlankLine(line) || line[0] == '#')
            continue;
        if (!Execute(SplitWords(line))) {
            // Flushed first so that, on a shared terminal, the replies already given appear before
            // the error.
            m_out.flush();
            err << "orvo-trace: line " << number << ": malformed or unknown command: " << line
                << '\n';
            return 2;
        }
    }
    return 0;
}

bool CTraceDriver::Execute(const std::vector<std::string>& words)
{
    // Refuses empty words, which come from leading, trailing or doubled spaces.
    for (const std::string& word : words)
        if (word.empty())
            return false;
    // words[0] always exists, since SplitWords returns at least one word.
    const std::string& command = words[0];
    const std::size_t argc = words.size() - 1;

    // Each command must match both its name and its argument count; anything else falls through to
    // the final false.
    if (command == "ticks" && argc == 1)
        return ParseNumber(words[1], m_clock.m_nTicks);
    if (command == "sound" && argc == 1) {
        if (words[1] != "on" && words[1] != "off")
            return false;
        Game().SetSound(words[1] == "on");
        return true;
    }
    if (command == "marks" && argc == 1) {
        if (words[1] != "on" && words[1] != "off")
            return false;
        m_controller.Session().SetMarks(words[1] == "on");
        return true;
    }
    if (command == "zoom" && argc == 1) {
        // Only a single digit from 0 to kMaxZoom is taken.
        if (words[1].size() != 1 || words[1][0] < '0' || words[1][0] > '0' + CGameSession::kMaxZoom)
            return false;
        m_controller.Session().SetZoom(words[1][0] - '0');
        return true;
    }
    if (command == "new" && argc == 0) {
        m_controller.OnCommand(ID_GAME_NEW);
        return true;
    }
    if ((command == "click" || command == "rclick") && argc == 2) {
        std::int32_t x = 0, y = 0;
        if (!ParseNumber(words[1], x) || !ParseNumber(words[2], y))
            return false;
        // A point of the client area, wherever it lies: off the squares
        // a click only takes the focus frame away.
        std::int32_t row = 0, col = 0;
        // rclick still needs two valid numbers, though it does not use them.
        if (command == "rclick")
            m_controller.OnRightClickClient();
        else if (CBoardGeometry::CellAt(x, y, row, col))
            m_controller.OnClickCell(row, col);
        else
            m_controller.OnClickCell(0, 0);
        return true;
    }
    if (command == "key" && argc == 1) {
        static const struct {
            const char* pName;
            CKey key;
        } kKeys[] = {
            {"left", CKey::Left},   {"right", CKey::Right}, {"up", CKey::Up},
            {"down", CKey::Down},   {"space", CKey::Space}, {"enter", CKey::Enter},
            {"backspace", CKey::Backspace}, {"delete", CKey::Delete},
        };
        for (const auto& k : kKeys) {
            if (words[1] == k.pName) {
                m_controller.OnKey(k.key);
                return true;
            }
        }
        // An unknown key name makes the line malformed.
        return false;
    }
    if (command == "focus" && argc == 0) {
        const CGameSession& session = m_controller.Session();
        if (session.IsFocusShown())
            Line("focus " + std::to_string(session.FocusRow()) + " " +
                 std::to_string(session.FocusCol()));
        else
            Line("focus none");
        return true;
    }
    if (command == "cell" && argc == 2) {
        // A click in the middle of a cell, so that scripts need no pixels.
        std::int32_t row = 0, col = 0;
        // Both numbers must be cell numbers in 1..kCells, unlike click, which takes any point.
        if (!ParseNumber(words[1], row) || !ParseNumber(words[2], col) || !IsCell(row) ||
            !IsCell(col))
            return false;
        m_controller.OnClickCell(row, col);
        return true;
    }
    if (command == "blink" && argc == 0) {
        // With no timer running, blink succeeds and does nothing.
        if (m_recorder.IsTimerRunning())
            m_controller.OnBlinkTimer();
        return true;
    }
    if (command == "name" && argc == 1) {
        std::string bytes;
        if (!ParseHex(words[1], bytes))
            return false;
        // Queued until AnswerNameFromScript takes it; "-" queues an empty name.
        m_answers.AddName(bytes);
        return true;
    }
    if (command == "cancel" && argc == 0) {
        m_answers.AddCancel();
        return true;
    }
    if (command == "profile" && argc == 1) {
        // The driver owns the profile and the session gets only its pointer, which stays valid
        // until the next profile command replaces it.
        m_pProfile = std::make_unique<CIniProfile>(words[1]);
        m_controller.Session().UseProfile(m_pProfile.get());
        return true;
    }
    if (command == "repaint" && argc == 0) {
        m_controller.Paint();
        return true;
    }
    if (command == "snapshot" && argc == 1) {
        // Each snapshot paints into a new window of its own, not the one ClientWindow keeps.
        CClientWindow window;
        CDC dc = window.GetDC();
        m_controller.PaintAsShown(dc);
        window.ReleaseDC(dc);
        // Following the system is 1x here: no screen is asked.
        const int nZoom = std::max(1, m_controller.Session().Zoom());
        // A failed write is only reported, and the script carries on.
        if (!window.Surface().WritePpm(words[1], nZoom))
            std::cerr << "orvo-trace: cannot write " << words[1] << '\n';
        return true;
    }
    if (command == "heroes" && argc == 0) {
        PrintHeroes();
        return true;
    }
    if (command == "said" && argc == 0) {
        const std::string& outcome = m_controller.Reader().Outcome();
        Line("said " + (outcome.empty() ? std::string("-") : outcome));
        return true;
    }
    if (command == "told" && argc == 0) {
        PrintNotices();
        return true;
    }
    if (command == "state" && argc == 0) {
        PrintState();
        return true;
    }
    if (command == "encode" && argc == 3) {
        CHeroRecord record;
        std::string name;
        std::int32_t balls = 0, score = 0;
        if (!ParseHex(words[1], name) || !ParseNumber(words[2], balls) ||
            !ParseNumber(words[3], score))
            return false;
        record.SetName(name);
        record.SetBalls(balls);
        record.SetScore(score);
        record.Encode();
        Line("code " + record.GetCode());
        return true;
    }
    if (command == "decode" && argc == 1) {
        CHeroRecord record;
        record.SetCode(words[1]);
        // A code that does not decode prints "refused", and the command still succeeds.
        if (record.Decode())
            Line("decoded " + ToHex(record.GetName()) + ' ' + std::to_string(record.GetBalls()) +
                 ' ' + std::to_string(record.GetScore()));
        else
            Line("refused");
        return true;
    }
    return false;
}

void CTraceDriver::WaitForLine(std::istream& in)
{
    // Whoever drives us line by line reads our answer before it writes the
    // next command; a script that is already waiting needs no write per line.
    if (in.rdbuf()->in_avail() <= 0)
        m_out.flush();
}

void CTraceDriver::Line(const std::string& text)
{
    m_out << text << '\n';
}

void CTraceDriver::PrintState()
{
    std::string next;
    // Three next values, indices 0 to 2.
    for (int i = 0; i < 3; ++i)
        next += ' ' + std::to_string(Game().Next(i));
    Line("count " + std::to_string(Game().Count()) + " balls " + std::to_string(Game().Balls()) +
         " score " + std::to_string(Game().Score()) + " next" + next);
    if (Game().IsSelected())
        Line("selected " + std::to_string(Game().SelRow()) + ' ' +
             std::to_string(Game().SelCol()) + " shown " + (Game().IsShown() ? "1" : "0"));
    else
        Line("selected none");
    // Nine rows of nine cells, 1-based, each value's digits run together after the row number, as
    // in "row 1 000120000".
    for (int r = 1; r <= 9; ++r) {
        std::string row = "row " + std::to_string(r) + ' ';
        for (int c = 1; c <= 9; ++c)
            row += std::to_string(Game().Cell(r, c));
        Line(row);
    }
}

void CTraceDriver::PrintHeroes()
{
    Line("heroes " + std::to_string(Heroes().GetCount()));
    int i = 1;
    // Heroes are numbered from 1, names in hex so that any byte prints.
    for (const auto& record : Heroes().Records())
        Line("hero " + std::to_string(i++) + ' ' + ToHex(record->GetName()) + ' ' +
             std::to_string(record->GetBalls()) + ' ' + std::to_string(record->GetScore()) + ' ' +
             record->GetCode());
}

void CTraceDriver::PrintNotices()
{
    // Each notice prints as a header with its kind and line count, then one "line" entry per line;
    // "a\n\nb" gives "told information 3", "line a", "line", "line b", and a trailing newline adds
    // an empty last line.
    for (const CNotice& notice : m_notices) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = notice.text.find('\n', start);
            lines.push_back(notice.text.substr(start, end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        Line(std::string("told ") +
             (notice.kind == NoticeKind::Warning ? "warning " : "information ") +
             std::to_string(lines.size()));
        for (const std::string& line : lines)
            Line(line.empty() ? std::string("line") : "line " + line);
    }
    // Cleared so each notice is told once.
    m_notices.clear();
}

CClientWindow& CTraceDriver::ClientWindow()
{
    // Made on first use and kept after that.
    if (!m_pWindow)
        m_pWindow = std::make_unique<CClientWindow>();
    return *m_pWindow;
}

CAppWindow* CTraceDriver::CreateMainWindow(CAppInput& input)
{
    static_cast<void>(input);
    // The driver serves as the main window itself; the input is not kept.
    return this;
}

void CTraceDriver::ShowNotice(NoticeKind kind, const std::string& caption, const std::string& text)
{
    static_cast<void>(caption);
    // The caption is dropped; told reports only kind and text.
    m_notices.push_back({kind, text});
}

bool CTraceDriver::AskName(std::string& name)
{
    // Every answer comes from the script, before a dialog would be asked.
    static_cast<void>(name);
    return false;
}

CAppShell::ScriptedAnswer CTraceDriver::AnswerNameFromScript(std::string& name)
{
    // The ask line marks in the output the point where a name was asked for.
    Line(CTraceLine::Ask());
    // Ok when the queue gives a name, Cancel otherwise.
    return m_answers.Answer(name) ? ScriptedAnswer::Ok : ScriptedAnswer::Cancel;
}

// The dialogs that only show what the player reads are not part of a script.
void CTraceDriver::ShowHeroBoard(const CHeroList& heroes)
{
    static_cast<void>(heroes);
}

void CTraceDriver::ShowRules(const std::string& text)
{
    static_cast<void>(text);
}

void CTraceDriver::ShowAbout() {}

void CTraceDriver::StartBlinkTimer(unsigned nIntervalMs)
{
    // The script ticks the timer with `blink`.
    static_cast<void>(nIntervalMs);
}

// The menu is not part of a script.
void CTraceDriver::SetItemChecked(unsigned nId, bool bOn)
{
    static_cast<void>(nId);
    static_cast<void>(bOn);
}

void CTraceDriver::SetItemEnabled(unsigned nId, bool bEnabled)
{
    static_cast<void>(nId);
    static_cast<void>(bEnabled);
}
