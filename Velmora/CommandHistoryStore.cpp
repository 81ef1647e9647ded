/*
 * Keeps lines in storing order inside fixed blocks, while mIndex maps each sequence number to a
 * running place. Changes to a stored line go through Change, which tells InterfaceView before the
 * line is written.
 */
#include "CommandHistoryStore.h"

#include "InterfaceView.h"

#include <utility>

CommandHistoryStore::CommandHistoryStore(const CommandHistoryStore& other)
{
    // Copied blocks would be sized to their lines: the copy stores every line anew.
    other.ForEach([this](const CommandHistory& line) { Set(line); });
}

CommandHistoryStore& CommandHistoryStore::operator=(CommandHistoryStore other) noexcept
{
    // The argument is already a copy or a moved store, so the old blocks leave with it and reach
    // HandOverRecords in its destructor.
    std::swap(mIndex, other.mIndex);
    std::swap(mBlocks, other.mBlocks);
    std::swap(mCount, other.mCount);
    return *this;
}

CommandHistory* CommandHistoryStore::Change(int32_t sequence)
{
    const uint32_t* place = mIndex.Find(sequence);
    if (place == nullptr)
        return nullptr;
    auto* line = const_cast<CommandHistory*>(&Line(*place));
    InterfaceView::RecordChanging(line);
    return line;
}

const CommandHistory* CommandHistoryStore::Find(int32_t sequence) const
{
    const uint32_t* place = mIndex.Find(sequence);
    return place == nullptr ? nullptr : &Line(*place);
}

void CommandHistoryStore::Set(CommandHistory&& row)
{
    // Read before the row is moved from, since the index entry still needs the number.
    const int32_t sequence = row.SequenceNumber.Get();
    if (CommandHistory* line = Change(sequence))
    {
        *line = std::move(row);
        return;
    }
    if (mBlocks.empty() || mBlocks.back().size() == kBlockLines)
    {
        mBlocks.emplace_back();
        mBlocks.back().reserve(kBlockLines);
    }
    mBlocks.back().push_back(std::move(row));
    try
    {
        // The place is the count before this line: the 1025th line gets 1024, which is block 1,
        // slot 0.
        mIndex.TryEmplace(sequence, static_cast<uint32_t>(mCount));
    }
    catch (...)
    {
        // Without this, the next line would sit one slot past its indexed place.
        mBlocks.back().pop_back();
        throw;
    }
    ++mCount;
}

CommandHistoryStore::~CommandHistoryStore()
{
    InterfaceView::HandOverRecords(mBlocks);
}

void CommandHistoryStore::clear()
{
    mIndex.clear();
    InterfaceView::HandOverRecords(mBlocks);
    mBlocks.clear();
    mCount = 0;
}
