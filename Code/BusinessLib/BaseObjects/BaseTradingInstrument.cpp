/*
 * Expands the tagged field list into walks, equality, and name and tag tables closed by an end
 * entry.
 */
#include "BaseTradingInstrument.h"

M_BUSINESS_RECORD_TAGGED_DEFINE(BaseTradingInstrument, BaseBusiness, BASETRADINGINSTRUMENT_FIELDS,
                                M_RECORD_TABLE_END)
