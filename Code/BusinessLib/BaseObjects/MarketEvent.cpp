/*
 * Expands the header's MARKETEVENT_FIELDS list into MarketEvent's out-of-line record definitions.
 */
#include "MarketEvent.h"

M_BUSINESS_RECORD_OBJECT_ONLY_DEFINE(MarketEvent, BaseBusiness, MARKETEVENT_FIELDS)
