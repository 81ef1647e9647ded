/*
 * Checks the bookkeeping of a socket set with plain integers as handles: duplicates, the highest
 * handle, the capacity limit and the active copy that Get prepares for IsActive.
 */
#include "MSocketSet.h"
#include "MEventSocketSelect.h"

#include <gtest/gtest.h>

namespace
{
MEventSocketSelect& NoSelector()
{
    static MEventSocketSelect selector(nullptr, false, 0, 0);
    return selector;
}
} // namespace

TEST(MSocketSet, RegisterOnceAndHighestHandle)
{
    MSocketSet set(NoSelector(), true);
    set.Register(5);
    set.Register(5);
    EXPECT_EQ(set.GetCount(), 1);
    set.Register(9);
    set.Register(7);
    EXPECT_EQ(set.GetHighest(), 9);
    // Removing a handle that was never registered changes nothing.
    set.Unregister(4);
    EXPECT_EQ(set.GetCount(), 3);
    set.Unregister(9);
    // The highest handle has to be found again among those left, here 5 and 7.
    EXPECT_EQ(set.GetHighest(), 7);
    set.Unregister(7);
    EXPECT_EQ(set.GetHighest(), 5);
    EXPECT_EQ(set.GetRegistered().fd_count, 1u);
    EXPECT_EQ(set.GetRegistered().fd_array[0], 5);
}

TEST(MSocketSet, CapacityAndActiveCopy)
{
    MSocketSet set(NoSelector(), true);
    for (int handle = 1; handle <= 70; ++handle)
        set.Register(handle);
    // Handles 65 to 70 find the set full and are dropped.
    EXPECT_EQ(set.GetCount(), 64);
    MFdSet* active = set.Get();
    EXPECT_EQ(active->fd_count, 64u);
    EXPECT_TRUE(set.IsActive(64));
    EXPECT_FALSE(set.IsActive(65));
}
