#pragma once
// An instrument group of the trading system: its name and state, the system rules, CPU and day
// schedule it is attached to, its underlying, trading limits, defaults for its instruments and
// the day offsets of its declaration, notice, tender and last-trading dates. It has no default
// constructor.

#include "DrexBaseObjects.h"
#include "MBool.h"
#include "MChar.h"
#include "MEFloat.h"
#include "MFloat.h"
#include "MRPString.h"
#include "MZString.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"
#include "TrdReferenceTypes.h"
#include "TrdValueTypes.h"
#include "TypeTradingPrice.h"

#include "TrdGroupFields.h"

class TrdGroup : public TrdBaseObject
{
public:
    M_TRD_RECORD_DECLARE(TrdGroup, TRDGROUP_FIELDS)
};
