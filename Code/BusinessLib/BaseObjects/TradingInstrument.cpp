/*
 * Expands the out-of-class part of TradingInstrument for its own added fields.
 */
#include "TradingInstrument.h"

M_DERIVED_RECORD_DEFINE(TradingInstrument, BaseTradingInstrument, TRADINGINSTRUMENT_FIELDS,
                        M_RECORD_NO_TABLE_END)
