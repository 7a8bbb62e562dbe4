// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CIniText.h"
#include "CProfileEdit.h"

// Why the file could not be read or written, in terms the player can act on.
enum class CProfileError {
    None,
    NoPermission,  // the folder or the file may not be read or written
    ReadOnly,      // the file or the file system is read-only
    DiskFull,
    NotAFile,      // a folder, a pipe or a device stands at the path
    Damaged,       // the file is too big to be a settings file
    Unstorable,    // an edit holds text the file cannot carry
    TooBig,        // the edits would make the file too big to be read again
    Busy,          // another program kept the file locked too long
    Unreadable,    // the file is there but could not be read just now
    NoPlace,       // there is nowhere to keep a settings file
    LockUnusable,  // the lock file beside it cannot be used or replaced
    Utf16,         // the file is UTF-16 text, which is left as it is
    Other,
};

// What a locked update decides from the file as it stands: the edits to
// make, or nothing to write nothing.
using CProfileDecision = std::function<std::optional<std::vector<CProfileEdit>>(const CIniText&)>;

// The settings file as the game sees it, on every system the same bytes
// read the same way (CIniText). Reads never fail: a missing or unreadable
// file, section or key gives the default, and GetReadError tells which. Writes
// change the file in one step, all edits of a batch or none, under a lock
// that every game sharing the file takes, whichever system it runs on.
class CProfile {
public:
    virtual ~CProfile() = default;

    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& def) const;
    // Optional sign and the leading decimal digits of the value, wrapping
    // modulo 2^32 beyond 32 bits; no digits read as 0, a missing or empty
    // value as def.
    int GetInt(const std::string& section, const std::string& key, int def) const;
    // The file's text as it stands now; empty when it cannot be read.
    const CIniText& Text() const { return Current().text; }
    // What GetString reads from such a text.
    static std::string ValueIn(const CIniText& text, const std::string& section,
                               const std::string& key, const std::string& def);
    // None when the file was read or is not there yet; otherwise why it
    // reads as empty now.
    CProfileError GetReadError() const { return Current().error; }
    // A bigger file is damaged, not settings, on every system: it reads as
    // empty and no write replaces it (Write fails with Damaged).
    bool IsOversized() const { return GetReadError() == CProfileError::Damaged; }

    // Takes the lock (waiting LOCK_WAIT_MS at most), reads the file afresh,
    // asks decide what to change in it and writes that before letting go.
    // None when the edits were written or there was nothing to write;
    // otherwise why the file, untouched, could not be read or written.
    [[nodiscard]] CProfileError Update(const CProfileDecision& decide) { return LockedUpdate(decide); }
    [[nodiscard]] CProfileError Write(const std::vector<CProfileEdit>& edits)
    {
        return Update([&](const CIniText&) { return edits; });
    }
    [[nodiscard]] CProfileError WriteString(const std::string& section, const std::string& key,
                                            const std::string& value)
    {
        return Write({CProfileEdit{section, key, value}});
    }
    [[nodiscard]] CProfileError WriteInt(const std::string& section, const std::string& key, int value)
    {
        return Write({CProfileEdit{section, key, std::to_string(value)}});
    }
    // Where the file is, in UTF-8, as the player would look for it; empty
    // for a file that has no place.
    virtual std::string Path() const { return std::string(); }

    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;
    // Byte limit of a value as read: longer values are cut, on both systems.
    static constexpr std::size_t MAX_VALUE_BYTES = 4095;
    // The longest a save waits for another writer: long enough for any
    // save of a settings file, short enough that the window does not seem
    // to hang.
    static constexpr unsigned LOCK_WAIT_MS = 1000;

protected:
    struct SReading {
        CIniText text;
        CProfileError error = CProfileError::None;
    };
    // The reading of a file's bytes: a UTF-16 file (which Notepad may save,
    // with its byte-order mark) is not read as bytes, and never written.
    static SReading ReadingOf(std::string bytes);
    // The file as it stands now (kept while it stays the same file).
    virtual const SReading& Current() const = 0;
    // Update's work on the system: lock, read, decide, write.
    virtual CProfileError LockedUpdate(const CProfileDecision& decide) = 0;

    // The common middle of every LockedUpdate: the edits decided from the
    // text read under the lock applied to it, checked, in out; None with out
    // empty when nothing needs writing.
    static CProfileError Edit(const std::string& text, const CProfileDecision& decide,
                              const std::string& newLine, std::optional<std::string>& out);
};

// The settings of a game whose file has no place at all: nothing to read,
// and every save fails with NoPlace, so that the player is told.
class CNoProfile final : public CProfile {
protected:
    const SReading& Current() const override { return m_empty; }
    CProfileError LockedUpdate(const CProfileDecision&) override { return CProfileError::NoPlace; }

private:
    SReading m_empty;
};
