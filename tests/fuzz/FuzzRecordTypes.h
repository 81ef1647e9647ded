/*
 * Keeps one ordered list of record types as a macro that applies another macro to each of them.
 * FuzzRecords.cpp expands it into a table of round-trip functions and picks one by the input's
 * first byte; MakeSeeds.cpp expands it into one seed per record, with the position as that first
 * byte. Both take their numbering from the order here, so a seed reaches the record it was written
 * for only while the order stays the same.
 */
#pragma once
// The records of the wire message format that the records target reads, in the order of the
// input's first byte.

#include "Agreement.h"
#include "AllocationKey.h"
#include "BroadcastSubAllocation.h"
#include "BroadcastTradeAllocation.h"
#include "BroadcastTradeAllocationClearing.h"
#include "BroadcastTradeAllocationGroupPriceUpdate.h"
#include "BroadcastTradeAllocationKill.h"
#include "BroadcastTradeAllocationPriceUpdate.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "ClearingMessages.h"
#include "Firm.h"
#include "RecordCommands.h"

// X must be a macro of one argument that brings its own separator or block, as the list puts
// nothing between entries. Positions count from 0 to 15 and the reader takes the byte modulo 16,
// so 18 selects position 2, Firm. An entry put in the middle moves all later ones, and with them
// the meaning of stored seeds.
#define FUZZ_RECORD_TYPES(X)                                                                                 \
    X(OrboMsgHeader)                                                                                         \
    X(ClearingXR)                                                                                            \
    X(Firm)                                                                                                  \
    X(Agreement)                                                                                             \
    X(AllocationKey)                                                                                         \
    X(BroadcastTradeAllocation)                                                                              \
    X(BroadcastSubAllocation)                                                                                \
    X(BroadcastTradeAllocationUpdate)                                                                        \
    X(BroadcastTradeAllocationClearing)                                                                      \
    X(BroadcastTradeAllocationKill)                                                                          \
    X(BroadcastTradeAllocationPriceUpdate)                                                                   \
    X(BroadcastTradeAllocationGroupPriceUpdate)                                                              \
    X(CommandUpdateAgreement)                                                                                \
    X(CommandDeleteAgreement)                                                                                \
    X(CommandUpdateAllocationKey)                                                                            \
    X(CommandDeleteAllocationKey)
