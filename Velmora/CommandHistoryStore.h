#pragma once

#include "CommandHistory.h"
#include "SequenceIndex.h"

#include <cstddef>
#include <cstdint>
#include <deque>

// The command-history lines by client sequence number. A line stays where it was first stored
// until the store is cleared (the history window's data source points at it); a line stored again
// under its number is replaced in place.
class CommandHistoryStore
{
public:
    // The line of the number; null when none is stored.
    CommandHistory* Find(int32_t sequence);
    const CommandHistory* Find(int32_t sequence) const;
    // Stores the row under its own number.
    void Set(CommandHistory row);

    // Calls visit with every line, in ascending number.
    template <class Visit> void ForEach(Visit&& visit) const
    {
        for (const auto& entry : mIndex)
            visit(static_cast<const CommandHistory&>(mLines[entry.mValue]));
    }

    std::size_t size() const { return mLines.size(); }
    bool empty() const { return mLines.empty(); }
    void clear();

private:
    SequenceIndex<uint32_t> mIndex; // number to place in mLines
    std::deque<CommandHistory> mLines;
};
