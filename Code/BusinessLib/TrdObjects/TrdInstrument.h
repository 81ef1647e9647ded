#pragma once
// A tradable instrument, series or strategy of the trading system: ISIN and symbols, status
// and authorization, quantity and price limits, strategy legs and weights, strike and option
// data, dates, circuit-breaker thresholds, block volumes and spread multipliers, and notional,
// coupon, payment, reset and forward-rate data. It has no default constructor.

#include "DrexBaseObjects.h"
#include "MBaseObjects.h"
#include "MBool.h"
#include "MChar.h"
#include "MEFloat.h"
#include "MFloat.h"
#include "MRPString.h"
#include "MStringInt.h"
#include "MXToY.h"
#include "MZString.h"
#include "RowFieldInstances.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"
#include "TrdFirmName.h"
#include "TrdReferenceTypes.h"
#include "TrdValueTypes.h"
#include "TypeTradingPrice.h"

#include "TrdInstrumentFields.h"

class TrdInstrument : public TrdBaseObject
{
public:
    M_TRD_RECORD_DECLARE(TrdInstrument, TRDINSTRUMENT_FIELDS)
};

// Class model of each instrument type, by its code character: 91 entries ('\0' to 'Z'),
// the default All for every code without an entry and for every code beyond the table (a
// negative char included). Built on first use.
using TrdInstType2ClassModel = MXToY<TypeDrexInstrumentType, TypeClassModel>;
const TrdInstType2ClassModel& DrexInstType2ClassModel();
