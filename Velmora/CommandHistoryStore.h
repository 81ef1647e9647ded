#pragma once

#include "CommandHistory.h"
#include "SequenceIndex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The command-history lines by client sequence number. A line stays where it was first stored
// until the store is cleared (the history window's data source points at it); a line stored again
// under its number is replaced in place, a line is changed only through Change. Lines sit in blocks of a
// fixed count, each allocated once. Cleared or gone, the store hands its blocks over to the row
// references still reading them (InterfaceView::RecordsLetGo).
class CommandHistoryStore
{
public:
    CommandHistoryStore() = default;
    CommandHistoryStore(const CommandHistoryStore& other);
    CommandHistoryStore(CommandHistoryStore&&) noexcept = default;
    CommandHistoryStore& operator=(CommandHistoryStore other) noexcept;
    ~CommandHistoryStore();

    // The line of the number; null when none is stored.
    const CommandHistory* Find(int32_t sequence) const;
    // The line of the number to be changed in place, after the data windows' snapshots still to
    // read it have copied it; null when none is stored.
    CommandHistory* Change(int32_t sequence);
    // Stores the row under its own number.
    void Set(CommandHistory&& row);
    void Set(const CommandHistory& row) { Set(CommandHistory(row)); }

    // Calls visit with every line, in ascending number.
    template <class Visit> void ForEach(Visit&& visit) const
    {
        for (const auto& entry : mIndex)
            visit(Line(entry.mValue));
    }

    std::size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    void clear();

private:
    static constexpr std::size_t kBlockLines = 1024;

    const CommandHistory& Line(uint32_t place) const
    {
        return mBlocks[place / kBlockLines][place % kBlockLines];
    }

    SequenceIndex<uint32_t> mIndex;                   // number to place in storing order
    std::vector<std::vector<CommandHistory>> mBlocks; // each reserved to kBlockLines, never grown past it
    std::size_t mCount = 0;
};
