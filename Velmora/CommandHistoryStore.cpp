#include "CommandHistoryStore.h"

#include <utility>

CommandHistory* CommandHistoryStore::Find(int32_t sequence)
{
    const uint32_t* place = mIndex.Find(sequence);
    return place == nullptr ? nullptr : &mLines[*place];
}

const CommandHistory* CommandHistoryStore::Find(int32_t sequence) const
{
    const uint32_t* place = mIndex.Find(sequence);
    return place == nullptr ? nullptr : &mLines[*place];
}

void CommandHistoryStore::Set(CommandHistory row)
{
    const int32_t sequence = row.SequenceNumber.Get();
    if (CommandHistory* line = Find(sequence))
    {
        *line = std::move(row);
        return;
    }
    mLines.push_back(std::move(row));
    try
    {
        mIndex.TryEmplace(sequence, static_cast<uint32_t>(mLines.size() - 1));
    }
    catch (...)
    {
        mLines.pop_back();
        throw;
    }
}

void CommandHistoryStore::clear()
{
    mIndex.clear();
    mLines.clear();
}
