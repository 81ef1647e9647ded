/*
 * Expands the billing trade's field list into walks, equality and attribute table.
 */
#include "BillingTrade.h"

M_BUSINESS_RECORD_DEFINE(BillingTrade, BaseBusiness, BILLINGTRADE_FIELDS)
