/*
 * Defines the instrument system record from its header's field list.
 */
#include "InstrumentSystem.h"

M_BUSINESS_RECORD_DEFINE(InstrumentSystem, BaseBusiness, INSTRUMENTSYSTEM_FIELDS)
