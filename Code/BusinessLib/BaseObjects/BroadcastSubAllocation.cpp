/*
 * Expands both sub-allocation field lists into the record's out-of-line definitions.
 */
#include "BroadcastSubAllocation.h"

M_BUSINESS_RECORD_DESCRIBED_DEFINE(BroadcastSubAllocation, BaseBusiness, BROADCASTSUBALLOCATION_FIELDS,
                                   BROADCASTSUBALLOCATION_UNWALKED)
