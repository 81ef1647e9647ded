/*
 * Defines ReferentialInstrument's record from the header's field list, with M_RECORD_TABLE_END
 * closing it.
 */
#include "ReferentialInstrument.h"

M_DERIVED_RECORD_DEFINE(ReferentialInstrument, BaseTradingInstrument, REFERENTIALINSTRUMENT_FIELDS,
                        M_RECORD_TABLE_END)
