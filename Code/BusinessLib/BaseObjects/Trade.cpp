/*
 * Expands the out-of-class part of Trade from its field list.
 */
#include "Trade.h"

M_BUSINESS_RECORD_DEFINE(Trade, BaseBusiness, TRADE_FIELDS)
