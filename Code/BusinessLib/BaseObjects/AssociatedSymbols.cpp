/*
 * Expands the two-symbol field list into walks, equality and attribute table.
 */
#include "AssociatedSymbols.h"

M_BUSINESS_RECORD_DEFINE(AssociatedSymbols, BaseBusiness, ASSOCIATEDSYMBOLS_FIELDS)
