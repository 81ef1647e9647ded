/*
 * Defines the instrument class record from its header's field list.
 */
#include "InstrumentClass.h"

M_BUSINESS_RECORD_DEFINE(InstrumentClass, BaseBusiness, INSTRUMENTCLASS_FIELDS)
